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
import sys
from a11y import find, programs, wait_for
def rows():
    for app in programs():
        table = find(app, lambda a: a.getRoleName() == 'table')
        if table and table.queryTable().nRows >= 4:
            grid = table.queryTable()
            # Column 0 of each row.
            return [grid.getAccessibleAt(r, 0).name.replace("\n", " / ") for r in range(grid.nRows)]
    return None
found = wait_for(rows)
if found is None:
    sys.exit(1)
print("\n".join(found))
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
