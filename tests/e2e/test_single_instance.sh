#!/usr/bin/env bash
# Only one copy runs: two starts racing (every other round after a copy killed with -9), and with
# the socket's place taken by a folder or its folder open to others. A second start that the
# running copy cannot hear says so in a box and ends, and a lock that cannot be opened is named.
source "$(dirname "$0")/own_bus.sh" "$@"
source "$(dirname "$0")/lib.sh"

FOLDER="$XDG_RUNTIME_DIR/vemmit-$(id -u)"
LOCK="$FOLDER.lock"
# Hidden at launch: a round needs no window of the copy that runs.
mkdir -p "$XDG_CONFIG_HOME/Quembravolt"
printf '%s\n' X=-1 Y=-1 W=450 H=364 ShowOnStart=False AutoStart=True Idx=-1 FuturePast=0 Filter=0 \
  Badge=True BadgeDays=2 Sound=Blow ConfirmDeletes=True > "$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs"

alive() { kill -0 "$1" 2>/dev/null; }
stop() { local p; for p in "$@"; do kill -TERM "$p" 2>/dev/null || true; done; for p in "$@"; do wait "$p" 2>/dev/null || true; done; }

ROUNDS=${VEMMIT_RACE_ROUNDS:-24}
BOTH=0
for round in $(seq "$ROUNDS"); do
  if (( round % 2 == 0 )); then
    "$VEMMIT" & K=$!
    wait_for entry_published 30 || fail "round $round: the copy to kill never came up"
    kill -9 $K; wait $K 2>/dev/null || true
  fi
  "$VEMMIT" & A=$!
  sleep "$(printf '0.%03d' $((RANDOM % 31)))"
  "$VEMMIT" & B=$!
  # The later start asks the first to reopen and ends; give it the few seconds it may wait.
  wait_for '! alive $A || ! alive $B' 10 || true
  sleep 0.3
  if alive $A && alive $B; then BOTH=$((BOTH + 1)); fi
  stop $A $B
done
[ "$BOTH" = 0 ] || fail "both copies ran in $BOTH of $ROUNDS rounds"

# The box the second start shows: answered with Return, it ends that start with exit code 1.
answer_box() {
  local box
  wait_for 'box=$(xdotool search --onlyvisible --pid '"$1"' --name "^Quembravolt Vemmit$" 2>/dev/null | head -n1) && [ -n "$box" ]' 30 \
    || fail "$2: no message from the start that could not run"
  xdotool windowfocus --sync "$box" key Return
  set +e; timeout 30 tail --pid="$1" -f /dev/null; wait "$1"; local code=$?; set -e
  [ "$code" = 1 ] || fail "$2: exit code $code after the message"
}

for fault in folder open; do
  rm -rf "$FOLDER"; mkdir -m 700 "$FOLDER"
  if [ $fault = folder ]; then mkdir "$FOLDER/instance"; else chmod 755 "$FOLDER"; fi
  "$VEMMIT" & PID=$!
  wait_for entry_published 30 || fail "$fault: the first copy never came up"
  "$VEMMIT" & B=$!
  answer_box $B "$fault"
  alive $PID || fail "$fault: the first copy ended"
  stop $PID; PID=
done
chmod 700 "$FOLDER"

# A folder where the lock file goes: the start names it and does not run.
rm -rf "$FOLDER" "$LOCK"; mkdir "$LOCK"
"$VEMMIT" & B=$!
answer_box $B "lock"
echo "e2e single instance: all passed"
