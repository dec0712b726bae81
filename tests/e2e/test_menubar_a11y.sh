#!/usr/bin/env bash
# A main window made anew after its close box closed the first one (the user opened a menu
# before) shows assistive technology the same three menus as the first.
source "$(dirname "$0")/own_bus.sh" "$@"
source "$(dirname "$0")/lib.sh"

cat > "$TMP/menus.py" <<'PY'
import sys
from a11y import find, programs, wait_for
names = []
def menus():
    global names
    for app in programs():
        bar = find(app, lambda a: a.getRoleName() == 'menu bar')
        if bar:
            names = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
            if names == ['File', 'Edit', 'Help']:
                return names
    return None
if wait_for(menus) is None:
    print(' '.join(n or '?' for n in names))
    sys.exit(1)
print(' '.join(names))
PY

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$VEMMIT" & PID=$!
wait_for 'window_shown "Quembravolt Vemmit"' 30 || fail "main window not shown"
# The window manager comes second and takes the window over as it starts: on a loaded machine a
# window mapped while openbox is busy starting can stay unshown.
start_wm
MENUS=$(/usr/bin/python3 "$TMP/menus.py") || fail "first window's menus: $MENUS"

# The program's windows on screen: the main window, and a menu while one is open.
windows() { xdotool search --onlyvisible --class '^vemmit$' 2>/dev/null | wc -l; }
activate_window "Quembravolt Vemmit"
[ "$(windows)" = 1 ] || fail "$(windows) windows before the menu opened"
xdotool key alt+f
wait_for '[ "$(windows)" = 2 ]' 30 || fail "Alt+F did not open the File menu"
xdotool key Escape
wait_for '[ "$(windows)" = 1 ]' 30 || fail "Escape did not close the File menu"

activate_window "Quembravolt Vemmit"
xdotool key alt+F4
wait_for '! window_shown "Quembravolt Vemmit"' 30 || fail "the close box did not close the main window"
kill -0 "$PID" 2>/dev/null || fail "closing the window ended the program"

timeout 30 "$VEMMIT" || fail "second launch did not reopen (exit code $?)"
MENUS=$(/usr/bin/python3 "$TMP/menus.py") || fail "remade window's menus: $MENUS"

kill -TERM $PID; wait $PID || fail "exit code $?"
echo "e2e menu bar accessibility: all passed"
