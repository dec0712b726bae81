#!/usr/bin/env bash
# Only one copy runs for the data: two starts racing (every other round after a copy killed with
# -9), starts from other runtime folders, and with the socket's place taken by a folder or its
# folder open to others. A second start that the running copy cannot hear says so in a box and
# ends, also beside a stopped copy, and a lock that cannot be opened is named. A runtime folder
# that is not the user's own keeps no start from running.
source "$(dirname "$0")/own_bus.sh" "$@"
source "$(dirname "$0")/lib.sh"

DATA="$XDG_DATA_HOME/Quembravolt"
mkdir -p "$DATA"
FOLDER="$XDG_RUNTIME_DIR/vemmit-$(id -u)"
SOCKET="$FOLDER/instance-$(printf %s "$(realpath "$DATA")" | sha256sum | cut -c1-16)"
LOCK="$DATA/.vemmit.lock"
# Hidden at launch: a round needs no window of the copy that runs.
mkdir -p "$XDG_CONFIG_HOME/Quembravolt"
printf '%s\n' X=-1 Y=-1 W=450 H=364 ShowOnStart=False AutoStart=True Idx=-1 FuturePast=0 Filter=0 \
  Badge=True BadgeDays=2 Sound=Blow ConfirmDeletes=True > "$XDG_CONFIG_HOME/Quembravolt/vemmit.prefs"

alive() { kill -0 "$1" 2>/dev/null; }
stop() { local p; for p in "$@"; do kill -TERM "$p" 2>/dev/null || true; done; for p in "$@"; do wait "$p" 2>/dev/null || true; done; }

# The processes of this test that hold the database open.
holders() {
  local p n=0
  for p in $(pgrep -f -x "$VEMMIT" || true); do
    ls -l /proc/$p/fd 2>/dev/null | grep -qF "$DB" && n=$((n + 1))
  done
  echo $n
}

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
  # A start that waited in vain for a copy still setting up shows a box but holds no data.
  if [ "$(holders)" -gt 1 ]; then BOTH=$((BOTH + 1)); fi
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

# Starts from a terminal or session with another runtime folder, or none, reach the copy that runs.
"$VEMMIT" & PID=$!
wait_for entry_published 30 || fail "runtime folders: the first copy never came up"
mkdir -m 700 "$TMP/runtime2"
for runtime in "$TMP/runtime2" ""; do
  if [ -n "$runtime" ]; then XDG_RUNTIME_DIR="$runtime" "$VEMMIT" & B=$!; else env -u XDG_RUNTIME_DIR "$VEMMIT" & B=$!; fi
  wait_for '! alive $B' 15 || { stop $B; fail "runtime folder '${runtime:-none}': the second start runs beside the first"; }
  set +e; wait $B; code=$?; set -e
  [ "$code" = 0 ] || fail "runtime folder '${runtime:-none}': the second start ended with $code"
  wait_for 'window_shown "^Quembravolt Vemmit"' 10 || fail "runtime folder '${runtime:-none}': no window came up"
done
alive $PID || fail "runtime folders: the first copy ended"
[ "$(holders)" = 1 ] || fail "runtime folders: $(holders) copies hold the database"

# A stopped copy takes no connection: a dozen starts beside it each say so within a few seconds.
kill -STOP $PID
STARTS=()
for _ in $(seq 12); do "$VEMMIT" & STARTS+=($!); done
for b in "${STARTS[@]}"; do
  wait_for "xdotool search --onlyvisible --pid $b --name '^Quembravolt Vemmit\$' >/dev/null 2>&1" 20 \
    || { kill -CONT $PID; fail "a start beside a stopped copy waits for ever ($(cat /proc/$b/wchan 2>/dev/null))"; }
done
kill -9 "${STARTS[@]}"; wait "${STARTS[@]}" 2>/dev/null || true
kill -CONT $PID
stop $PID; PID=

# Another user's runtime folder (as `su` leaves it), and a shared one where another user made our
# names first: the program starts all the same. Only root can be another user here.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  OTHER="$(mktemp -d)"; SHARED="$(mktemp -d)"; ROOTS="$(mktemp -d)"
  chmod 1777 "$SHARED"; mkdir "$SHARED/vemmit-23456"; touch "$SHARED/vemmit-23456.lock"
  mkdir -p "$OTHER/data" "$OTHER/config" "$OTHER/cache"; chown -R 23456:23456 "$OTHER"
  for runtime in "$ROOTS" "$SHARED"; do
    setpriv --reuid=23456 --regid=23456 --clear-groups -- env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen \
      HOME="$OTHER" XDG_DATA_HOME="$OTHER/data" XDG_CONFIG_HOME="$OTHER/config" XDG_CACHE_HOME="$OTHER/cache" \
      XDG_RUNTIME_DIR="$runtime" "$VEMMIT" >"$TMP/other.log" 2>&1 & PID=$!
    wait_for 'ls -l /proc/$PID/fd 2>/dev/null | grep -qF "Quembravolt Vemmit.db"' 30 \
      || { cat "$TMP/other.log" >&2; fail "another user's start with runtime folder $runtime never opened its data"; }
    stop $PID; PID=
  done
  rm -rf "$OTHER" "$SHARED" "$ROOTS"
fi

for fault in folder open; do
  rm -rf "$FOLDER"; mkdir -m 700 "$FOLDER"
  if [ $fault = folder ]; then mkdir "$SOCKET"; else chmod 755 "$FOLDER"; fi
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
