#!/usr/bin/env bash
# Another program (an sqlite3 process) holds the database while the user deletes and refreshes:
# each failure is shown in an error box, the row stays, nothing is left pending, the file is whole.
source "$(dirname "$0")/lib.sh"

PREFS="$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs"
mkdir -p "$(dirname "$PREFS")"
seed_events "
  ($(secs 2027-01-05), 'Dentist', '', 'Miscellaneous', -1, 0),
  ($(secs 2027-03-01), 'Trip', '', 'Miscellaneous', -1, 0);"
printf 'X=100\nY=100\nW=450\nH=364\nShowOnStart=True\nAutoStart=False\nIdx=0\nFuturePast=0\nFilter=0\nBadge=False\nBadgeDays=2\nSound=Blow\nConfirmDeletes=False\n' > "$PREFS"

"$VEMMIT" & PID=$!
trap 'kill ${HOLDER:-} 2>/dev/null || true; cleanup' EXIT
wait_for 'window_shown "Quembravolt Vemmit"' 30 || fail "main window not shown"
# The window manager comes second and takes the window over as it starts: on a loaded machine a
# window mapped while openbox is busy starting can stay unshown.
start_wm
activate_window "Quembravolt Vemmit"

# The other program's statements arrive on its standard input, which stays open meanwhile.
mkfifo "$TMP/holder"
hold() {
  sqlite3 "$DB" < "$TMP/holder" > /dev/null 2>&1 & HOLDER=$!
  exec 5> "$TMP/holder"
  rm -f "$TMP/held"
  echo "$1" >&5
  # The shell runs this only once the statements above have taken their lock.
  echo ".shell touch '$TMP/held'" >&5
  wait_for '[ -e "$TMP/held" ]' 30 || fail "the other program did not take the file"
}
release() { echo "ROLLBACK;" >&5; exec 5>&-; wait $HOLDER; HOLDER=; }
boxes() { xdotool search --onlyvisible --name "Quembravolt Vemmit" 2>/dev/null | wc -l; }
writable() { sqlite3 "$DB" "BEGIN IMMEDIATE; ROLLBACK;" 2>/dev/null; }

# A reader: the delete's commit cannot happen. The error box comes once the lock has been waited for.
hold "BEGIN; SELECT count(*) FROM Dates;"
activate_window "Quembravolt Vemmit"
xdotool key ctrl+d
wait_for '[ "$(boxes)" -ge 2 ]' 30 || fail "no error box for the failed delete"
xdotool key Return
wait_for '[ "$(boxes)" -eq 1 ]' 30 || fail "error box did not close"
writable || fail "the failed delete left a change pending"
release
[ "$(sqlite3 "$DB" 'select count(*) from Dates')" = "2" ] || fail "an event was deleted"

# A writer: the refresh cannot read; it says so and keeps the list.
hold "BEGIN EXCLUSIVE;"
activate_window "Quembravolt Vemmit"
xdotool key ctrl+r
wait_for '[ "$(boxes)" -ge 2 ]' 30 || fail "no error box for the failed refresh"
xdotool key Return
release

# The file free again, the row still selected is deleted for good.
wait_for '[ "$(boxes)" -eq 1 ]' 30 || fail "error box did not close"
activate_window "Quembravolt Vemmit"
xdotool key ctrl+d
wait_for '[ "$(sqlite3 "$DB" "select count(*) from Dates")" = "1" ]' 30 || fail "the delete did not reach the file"
[ "$(sqlite3 "$DB" 'select Description from Dates')" = "Trip" ] || fail "the wrong event was deleted"
[ "$(sqlite3 "$DB" 'pragma integrity_check')" = "ok" ] || fail "integrity check"
echo "e2e list under a locked file: all passed"
