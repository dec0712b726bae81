#!/usr/bin/env bash
# The count of coming events reaches docks and task managers over the session bus: the launch's
# alert pass says it for vemmit.desktop, a dock that asks later gets the same, and turning the
# badge off in the preferences takes it away. The windows name the same desktop entry.
source "$(dirname "$0")/own_bus.sh" "$@"
source "$(dirname "$0")/lib.sh"

# Today is 2026-12-17; with the first-run two badge days, today up to the 19th counts: 3 events.
seed_events "
  ($(secs 2026-12-16), 'Yesterday', '', 'Miscellaneous', 5, 0),
  ($(secs 2026-12-17), 'Due today', '', 'Miscellaneous', 0, 0),
  ($(secs 2026-12-18), 'Tomorrow, alerted', '', 'Miscellaneous', 1, 1),
  ($(secs 2026-12-19), 'In two days', '', 'Miscellaneous', -1, 0),
  ($(secs 2026-12-20), 'In three days', '', 'Miscellaneous', -1, 0);"

# One line per Update seen on the bus: sender, path, then the arguments as gdbus writes them.
cat > "$TMP/watch.py" <<'PY'
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def seen(conn, sender, path, iface, member, params):
    print(sender, path, params.print_(True), flush=True)
bus.signal_subscribe(None, 'com.canonical.Unity.LauncherEntry', 'Update', None, None, 0, seen)
# The bus handles our calls in order: once this answers, the subscription above is in place.
bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'GetId',
              None, None, 0, -1, None)
print('ready', flush=True)
GLib.MainLoop().run()
PY

# Reads and works the program's windows through the accessibility bus.
cat > "$TMP/ui.py" <<'PY'
import sys
from a11y import find, window
mode, title = sys.argv[1], sys.argv[2]
w = window(title)
if mode == 'checkboxes':
    for i in range(w.childCount):
        c = w.getChildAtIndex(i)
        if c.getRoleName() == 'check box':
            print(c.name)
elif mode == 'press':
    target = find(w, lambda a: a.name == sys.argv[3] and a.getRoleName() in ('push button', 'check box'))
    if not target:
        sys.exit('nothing named ' + sys.argv[3])
    target.queryAction().doAction(0)
PY

WATCH_PID=
trap '[ -n "$WATCH_PID" ] && kill "$WATCH_PID" 2>/dev/null; cleanup' EXIT
/usr/bin/python3 "$TMP/watch.py" > "$TMP/bus.log" & WATCH_PID=$!
wait_for 'grep -q "^ready" "$TMP/bus.log"' 30 || fail "bus watcher not ready"
updates() { grep "application://vemmit.desktop" "$TMP/bus.log" || true; }

export FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
faketime '2026-12-17 10:00:00' "$VEMMIT" & FAKETIME_PID=$!
# faketime runs the program as its child (after a child of its own that reads the date): signals
# go to the program itself.
wait_for 'PID=$(pgrep -x -P $FAKETIME_PID vemmit)' 30 || fail "program not started"

# The due event alerts first; the pass gives the badge only once its window is closed.
wait_for 'window_shown "Quembravolt Vemmit - Alert"' 30 || fail "no alert window"
[ -z "$(updates)" ] || fail "count said before the pass ended: $(updates)"
/usr/bin/python3 "$TMP/ui.py" press "Quembravolt Vemmit - Alert" OK || fail "alert window not answered"
wait_for '[ -n "$(updates)" ]' 30 || fail "no Update for application://vemmit.desktop: $(cat "$TMP/bus.log")"
read -r SENDER OBJECT ARGS <<<"$(updates | tail -n1)"
[ "$ARGS" = "('application://vemmit.desktop', {'count': <int64 3>, 'count-visible': <true>})" ] \
  || fail "launch Update: $ARGS"
[ "$(updates | wc -l)" = 1 ] || fail "more than one Update at launch: $(updates)"

# A dock that starts now asks the entry and gets the same state.
query() {
  gdbus call --session --dest "$SENDER" --object-path "$OBJECT" --method com.canonical.Unity.LauncherEntry.Query
}
[ "$(query)" = "$ARGS" ] || fail "Query after launch: $(query)"
# Docks that start later do not ask: they take the bus name com.canonical.Unity, and are told.
cat > "$TMP/dock.py" <<'PY'
from gi.repository import Gio, GLib
loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, 'com.canonical.Unity', 0, None, lambda *a: loop.quit(), None)
loop.run()
PY
/usr/bin/python3 "$TMP/dock.py"
wait_for '[ "$(updates | wc -l)" = 2 ]' 30 || fail "a dock that started later was not told: $(updates)"
[ "$(updates | tail -n1)" = "$SENDER $OBJECT $ARGS" ] || fail "told a later dock: $(updates | tail -n1)"

# The windows belong to vemmit.desktop: docks on X11 match the class with the entry's name.
WID=$(xdotool search --onlyvisible --name '^Quembravolt Vemmit$' | head -n1)
[ -n "$WID" ] || fail "main window not found"
CLASS=$(xprop -id "$WID" WM_CLASS)
[ "$CLASS" = 'WM_CLASS(STRING) = "vemmit", "vemmit"' ] || fail "window class: $CLASS"

# Turning the badge off in the preferences takes the count off the entry.
xdotool windowfocus --sync "$WID" key ctrl+comma
wait_for 'window_shown "^Preferences$"' 30 || fail "no preferences window"
BOXES=$(/usr/bin/python3 "$TMP/ui.py" checkboxes Preferences)
[ "$BOXES" = "Show app window when app starts
Start app when you log in
Display badge on the app icon for events due in
Confirm deletions" ] || fail "preference check boxes: $BOXES"
/usr/bin/python3 "$TMP/ui.py" press Preferences "Display badge on the app icon for events due in" || fail "badge box"
/usr/bin/python3 "$TMP/ui.py" press Preferences OK || fail "OK"
wait_for '[ "$(updates | wc -l)" = 3 ]' 30 || fail "no Update after turning the badge off: $(updates)"
read -r SENDER2 OBJECT2 ARGS <<<"$(updates | tail -n1)"
[ "$SENDER2 $OBJECT2" = "$SENDER $OBJECT" ] || fail "second Update from elsewhere: $SENDER2 $OBJECT2"
[ "$ARGS" = "('application://vemmit.desktop', {'count': <int64 0>, 'count-visible': <false>})" ] \
  || fail "badge off Update: $ARGS"
[ "$(query)" = "$ARGS" ] || fail "Query with the badge off: $(query)"
grep -qx "Badge=False" "$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs" || fail "Badge not stored as False"
# The login item, written by the same OK, is listed under the program's name.
grep -qx "Name=Vemmit" "$XDG_CONFIG_HOME/autostart/vemmit.desktop" || fail "autostart entry's Name"

kill -TERM $PID; wait $FAKETIME_PID || fail "exit code $?"
echo "e2e badge: all passed"
