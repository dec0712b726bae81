#!/usr/bin/env bash
# Under a window manager, a saved top that would put the title bar above the screen brings it just
# within reach, whether the menu bar alone would be above (Y 0) or only the title bar (Y 20); a
# top that leaves the title bar on the screen is kept, and saved back as it was.
source "$(dirname "$0")/lib.sh"

start_wm
PREFS="$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs"
mkdir -p "$(dirname "$PREFS")"

for y in 0 20 80; do
  printf '%s\n' X=100 Y=$y W=450 H=364 ShowOnStart=True AutoStart=False Idx=-1 FuturePast=0 Filter=0 \
    Badge=False BadgeDays=2 Sound=Blow ConfirmDeletes=True > "$PREFS"
  "$VEMMIT" & PID=$!
  wait_for 'WID=$(xdotool search --onlyvisible --name "^Quembravolt Vemmit$" | head -n1); [ -n "$WID" ]' 30 ||
    fail "Y $y: no main window"
  # The frame's top, title bar included, once the window manager has framed and placed it.
  # The window manager's frame is the window's parent: its top is the content's less the content's
  # place in it.
  frame_top() { xwininfo -id "$WID" | awk '/Absolute upper-left Y/ {a=$4} /Relative upper-left Y/ {r=$4} END {print a-r}'; }
  if [ $y -lt 80 ]; then
    wait_for '[ "$(frame_top)" = 0 ]' 10 || fail "Y $y: frame top $(frame_top), not at the screen's top"
  else
    wait_for '[ -n "$(frame_top)" ] && [ "$(frame_top)" -gt 0 ]' 10 || fail "Y $y: frame top $(frame_top)"
  fi
  kill -TERM $PID; wait $PID || fail "Y $y: exit code $?"
  PID=
  SAVED=$(sed -n 's/^Y=//p' "$PREFS")
  # Kept where it allowed the title bar on the screen; moved down where it did not.
  if [ $y -ge 80 ]; then
    [ "$SAVED" = "$y" ] || fail "Y $y: saved back as $SAVED"
  else
    [ "$SAVED" -gt "$y" ] || fail "Y $y: saved back as $SAVED"
  fi
done
echo "e2e placement: all passed"
