#!/usr/bin/env bash
# With a fixed today, a seeded database is listed in date order with its distance texts, and
# each row reads as it is drawn: the description, then the distance.
source "$(dirname "$0")/lib.sh"

seed_events "
  ($(secs 2026-12-18), 'Dentist', '', 'Miscellaneous', -1, 0),
  ($(secs 2025-12-17), 'Moved house', '', 'Miscellaneous', -1, 0),
  ($(secs 2026-12-17), 'Meeting', '', 'Miscellaneous', -1, 0),
  ($(secs 2027-01-20), 'Trip', '', 'Miscellaneous', -1, 0);"

cat > "$TMP/rows.py" <<'PY'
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
# Patient: a loaded machine takes a while to start the program and its accessibility bus.
for _ in range(300):
    for app in pyatspi.Registry.getDesktop(0):
        if app and app.name and 'vemmit' in app.name.lower():
            table = find(app, 'table')
            if table:
                grid = table.queryTable()
                if grid.nRows >= 4:
                    # Column 0 of each row.
                    print("\n".join(grid.getAccessibleAt(r, 0).name.replace("\n", " / ") for r in range(grid.nRows)))
                    sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY

export FAKETIME_DONT_FAKE_MONOTONIC=1
# Output goes to a file: the accessibility bus that the session starts keeps its stdout open.
dbus-run-session -- sh -c "
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 faketime '2026-12-17 10:00:00' '$VEMMIT' & P=\$!
  /usr/bin/python3 '$TMP/rows.py' > '$TMP/rows.txt'; R=\$?
  kill -TERM \$P; wait \$P; exit \$R" >"$INNER_LOG" 2>&1 || fail "list not readable"
ROWS=$(cat "$TMP/rows.txt")

EXPECTED="Moved house / 1 year 0 days ago
Meeting / Today
Dentist / 1 day 
Trip / 1 month 3 days "
[ "$ROWS" = "$EXPECTED" ] || fail "rows:
$ROWS"
echo "e2e event list: all passed"
