#!/usr/bin/env bash
# A launch with saved settings: the list opens on the saved category and period in date order,
# the saved row selected; the event due today alerts once and is marked through the program's
# own connection; the dock entry counts the coming events of every category.
source "$(dirname "$0")/own_bus.sh" "$@"
source "$(dirname "$0")/lib.sh"

seed_events "
  ($(secs 2026-12-19), 'Review', '', 'Work', -1, 0),
  ($(secs 2026-12-16), 'Old work', '', 'Work', -1, 0),
  ($(secs 2027-01-20), 'Trip', '', 'Miscellaneous', -1, 0),
  ($(secs 2026-12-17), 'Due today', '', 'Work', 0, 0),
  ($(secs 2026-12-18), 'Call', '', 'Work', -1, 0);
insert into List values ('Work', 2);"
mkdir -p "$XDG_CONFIG_HOME/Quembravolt"
printf '%s\n' X=-1 Y=-1 W=450 H=364 ShowOnStart=True AutoStart=True Idx=1 FuturePast=1 Filter=2 \
  Badge=True BadgeDays=2 Sound=Blow ConfirmDeletes=True > "$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs"

cat > "$TMP/ui.py" <<'PY'
import sys
from gi.repository import Gio, GLib
from a11y import find, window
mode = sys.argv[1]
if mode == 'ok':
    w = window('Quembravolt Vemmit - Alert')
    label = find(w, lambda a: a.getRoleName() == 'label' and a.name == 'Due today')
    button = find(w, lambda a: a.name == 'OK' and a.getRoleName() == 'push button')
    if not label or not button:
        sys.exit('alert window without "Due today" and OK')
    button.queryAction().doAction(0)
elif mode == 'rows':
    grid = find(window('Quembravolt Vemmit'), lambda a: a.getRoleName() == 'table').queryTable()
    for r in range(grid.nRows):
        print(grid.getAccessibleAt(r, 0).name.replace('\n', ' / '))
    print('selected', list(grid.getSelectedRows()))
elif mode == 'count':
    # Whoever answers for the entry's path: the program is the only one there.
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    names = bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus', 'ListNames',
                          None, None, 0, -1, None).unpack()[0]
    for name in names:
        if not name.startswith(':'):
            continue
        try:
            answer = bus.call_sync(name, '/com/canonical/unity/launcherentry/2349100843',
                                   'com.canonical.Unity.LauncherEntry', 'Query', None, None, 0, 2000, None)
        except GLib.Error:
            continue
        print(answer.unpack())
PY

export FAKETIME_DONT_FAKE_MONOTONIC=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
faketime '2026-12-17 10:00:00' "$VEMMIT" & FAKETIME_PID=$!
# faketime runs the program as its child: signals go to the program itself.
wait_for 'PID=$(pgrep -x -P $FAKETIME_PID vemmit)' 30 || fail "program not started"

wait_for 'window_shown "Quembravolt Vemmit - Alert"' 30 || fail "no alert window"
# The window manager comes second and takes the window over as it starts: on a loaded machine a
# window mapped while openbox is busy starting can stay unshown.
start_wm
/usr/bin/python3 "$TMP/ui.py" ok || fail "alert window not answered"
wait_for 'window_shown "^Quembravolt Vemmit$"' 30 || fail "no main window"

ROWS=$(/usr/bin/python3 "$TMP/ui.py" rows) || fail "list not readable"
EXPECTED="Due today / Today
Call / 1 day 
Review / 2 days 
selected [1]"
[ "$ROWS" = "$EXPECTED" ] || fail "rows:
$ROWS"

# Today, the 18th and the 19th, whatever their category; the past and the 20 January not.
wait_for '[ -n "$(/usr/bin/python3 "$TMP/ui.py" count)" ]' 30 || fail "no dock entry on the bus"
COUNT=$(/usr/bin/python3 "$TMP/ui.py" count)
[ "$COUNT" = "('application://vemmit.desktop', {'count': 3, 'count-visible': True})" ] || fail "entry: $COUNT"

# The mark is committed: another connection sees it while the program still runs.
MARKED=$(sqlite3 "$DB" "select Description from Dates where WasAlerted order by ID")
[ "$MARKED" = "Due today" ] || fail "marked: $MARKED"

kill -TERM $PID; wait $FAKETIME_PID || fail "exit code $?"
echo "e2e saved launch: all passed"
