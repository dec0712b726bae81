#!/usr/bin/env bash
# First launch makes its files, a second launch reopens the first, SIGTERM ends it cleanly,
# and a file that is not a database is reported and left alone.
source "$(dirname "$0")/own_bus.sh" "$@"
source "$(dirname "$0")/lib.sh"

PREFS="$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs"

"$VEMMIT" & PID=$!
wait_for '[ -f "$PREFS" ] && [ -f "$DB" ]' 30 || fail "first launch made no files"
wait_for 'window_shown "Quembravolt Vemmit"' 30 || fail "main window not shown"
[ "$(cat "$PREFS")" = "$(printf 'X=-1\nY=-1\nW=450\nH=364\nShowOnStart=True\nAutoStart=True\nIdx=-1\nFuturePast=0\nFilter=0\nBadge=True\nBadgeDays=2\nSound=Blow\nConfirmDeletes=True')" ] \
  || fail "first-run preferences: $(cat "$PREFS")"
[ "$(sqlite3 "$DB" 'select Name, ID from List')" = "Miscellaneous|1" ] || fail "categories"
# The window opens at the first-run size (the menu bar sits above its 364 pixels).
SIZE=$(xdotool search --onlyvisible --name "Quembravolt Vemmit" getwindowgeometry | sed -n 's/.*Geometry: //p')
[ "${SIZE%x*}" = 450 ] && [ "${SIZE#*x}" -ge 364 ] || fail "first window size $SIZE"
[ "$(sqlite3 "$DB" 'select count(*) from Dates')" = "0" ] || fail "events"

kill -TERM $PID
wait $PID || fail "SIGTERM exit code $?"

# Hidden at launch, a second launch shows the window of the first and exits 0.
sed -i 's/^ShowOnStart=.*/ShowOnStart=False/' "$PREFS"
"$VEMMIT" & PID=$!
wait_for entry_published 30 || fail "the launch never published its dock entry"
window_shown "Quembravolt Vemmit" && fail "window shown although ShowOnStart is False"
timeout 30 "$VEMMIT" || fail "second launch exit code $?"
wait_for 'window_shown "Quembravolt Vemmit"' 30 || fail "reopen did not show the window"
kill -0 $PID || fail "first copy ended"
[ "$(sqlite3 "$DB" 'select count(*) from List')" = "1" ] || fail "second launch added a category"
kill -TERM $PID; wait $PID || true

# Not a database: the error is shown, the file is unchanged, the exit code says it failed.
rm "$DB"; head -c 4096 /dev/urandom > "$DB"; SUM=$(md5sum < "$DB")
"$VEMMIT" & PID=$!
wait_for 'BOX=$(xdotool search --onlyvisible --name "." 2>/dev/null | head -n1) && [ -n "$BOX" ]' 30 \
  || fail "no error window"
# No window manager here: the box is given the keyboard, then answered.
xdotool windowfocus --sync "$BOX" key Return
set +e; timeout 30 tail --pid=$PID -f /dev/null; wait $PID; CODE=$?; set -e
[ "$CODE" -ne 0 ] || fail "exit code 0 after a fatal database error"
[ "$(md5sum < "$DB")" = "$SUM" ] || fail "the file was changed"
echo "e2e startup: all passed"
