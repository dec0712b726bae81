#!/usr/bin/env bash
# A main window made anew after its close box closed the first one (the user opened a menu
# before) shows assistive technology the same three menus as the first.
source "$(dirname "$0")/lib.sh"

start_wm

cat > "$TMP/menus.py" <<'PY'
import pyatspi, sys, time
def find(acc, role, depth=0):
    if acc is None or depth > 30:
        return None
    if acc.getRoleName() == role:
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), role, depth + 1)
        if found:
            return found
    return None
names = []
for _ in range(300):
    for app in pyatspi.Registry.getDesktop(0):
        if app and app.name and 'vemmit' in app.name.lower():
            bar = find(app, 'menu bar')
            if bar:
                names = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
                if names == ['File', 'Edit', 'Help']:
                    print(' '.join(names))
                    sys.exit(0)
    time.sleep(0.1)
print(' '.join(n or '?' for n in names))
sys.exit(1)
PY

# Output goes to files: the accessibility bus that the session starts keeps its stdout open.
R=0
dbus-run-session -- sh -c "
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  '$VEMMIT' & P=\$!
  /usr/bin/python3 '$TMP/menus.py' > '$TMP/first.txt' || exit 2
  xdotool key alt+f; sleep 0.3; xdotool key Escape; sleep 0.2
  xdotool search --onlyvisible --name 'Quembravolt Vemmit' windowactivate --sync; xdotool key alt+F4
  for i in \$(seq 50); do xdotool search --onlyvisible --name 'Quembravolt Vemmit' >/dev/null 2>&1 || break; sleep 0.1; done
  xdotool search --onlyvisible --name 'Quembravolt Vemmit' >/dev/null 2>&1 && exit 3
  '$VEMMIT' || exit 4
  /usr/bin/python3 '$TMP/menus.py' > '$TMP/second.txt'; R=\$?
  kill -TERM \$P; wait \$P; exit \$R" >/dev/null 2>&1 || R=$?
case $R in
  0) ;;
  2) fail "first window's menus: $(cat "$TMP/first.txt")" ;;
  3) fail "the close box did not close the main window" ;;
  4) fail "second launch did not reopen" ;;
  *) fail "remade window's menus: $(cat "$TMP/second.txt" 2>/dev/null)" ;;
esac
echo "e2e menu bar accessibility: all passed"
