#!/usr/bin/env bash
# An alert sound really reaches the audio server: played into a PulseAudio null sink and recorded
# from its monitor. A missing sound beeps instead and plays nothing. A server that comes up after
# the first sound, or is restarted, is reached by the next sound. Skips (exit code 77) where
# no PulseAudio server can be started; under CI, which has every tool, that is a failure.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() {
  case "${CI:-}" in ""|0|false) echo "SKIP: $*"; exit 77 ;; esac
  fail "$* (under CI every tool that scripts/install-deps.sh names must be there)"
}

HELPER="$(dirname "$(realpath "$1")")/vemmit_playsound"
[ -x "$HELPER" ] || fail "$HELPER not built"
for tool in pulseaudio pactl parec sox; do
  command -v "$tool" >/dev/null || skip "$tool not installed"
done

TMP="$(mktemp -d)"
export XDG_RUNTIME_DIR="$TMP/runtime" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data" HOME="$TMP"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen
unset PULSE_SERVER

cleanup() {
  [ -n "${REC_PID:-}" ] && kill "$REC_PID" 2>/dev/null || true
  [ -n "${PLAYER_PID:-}" ] && kill "$PLAYER_PID" 2>/dev/null || true
  pulseaudio --kill 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# Waits up to $2 seconds for the command in $1 to succeed.
wait_for() {
  local i
  for i in $(seq $(( ${2:-30} * 10 ))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

start_server() {
  if ! pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
         --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" 2>"$TMP/pulse.log"; then
    skip "pulseaudio could not start: $(cat "$TMP/pulse.log")"
  fi
  wait_for 'pactl info >/dev/null 2>&1' 30 || skip "pulseaudio did not answer: $(cat "$TMP/pulse.log")"
}

# One process plays a sound for each line it is given, as the program does for each alert.
coproc PLAYER { exec "$HELPER" -; }
PLAYER_PID=$PLAYER_PID
# Plays $1 in that process; leaves "played" or "beeped" in ANSWER.
play_in_player() {
  echo "$1 100" >&"${PLAYER[1]}"
  ANSWER=
  while IFS= read -r -t 30 line <&"${PLAYER[0]}"; do
    case "$line" in played|beeped) ANSWER=$line; return 0 ;; esac
  done
  fail "the player did not answer for $1"
}

# No server yet (a login where the program starts first): the sound beeps.
play_in_player Submarine
[ "$ANSWER" = beeped ] || fail "without a server: $ANSWER"
start_server

# Bytes of 16-bit mono samples at 44.1 kHz recorded so far.
recorded() { stat -c %s "$TMP/rec.raw"; }
# Records the null sink while the command $1 plays; leaves the recording's peak amplitude and
# rough frequency in PEAK and FREQ.
record_while() {
  parec -d nullsink.monitor --format=s16le --channels=1 --rate=44100 >"$TMP/rec.raw" & REC_PID=$!
  # Recording: samples (silence) arrive.
  wait_for '[ "$(recorded)" -gt 8820 ]' 30 || fail "nothing recorded from the null sink"
  eval "$1"
  # The helper has ended with its sound: the recording takes in what is still on its way once
  # another 0.2 s of samples has come after it.
  local end; end=$(recorded)
  wait_for '[ "$(recorded)" -gt $((end + 17640)) ]' 30 || fail "the recording stopped"
  kill "$REC_PID"; wait "$REC_PID" 2>/dev/null || true; REC_PID=
  local stat; stat=$(sox -t raw -e signed-integer -b 16 -c 1 -r 44100 "$TMP/rec.raw" -n stat 2>&1)
  PEAK=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stat")
  FREQ=$(awk '/^Rough +frequency/ {print $3}' <<<"$stat")
}
# Records the null sink while the helper plays $1 at volume $2 in a process of its own; leaves
# the helper's exit code in CODE, its output in OUT, and PEAK and FREQ.
record() {
  NAME=$1 VOLUME=$2
  record_while 'set +e; OUT=$(timeout 30 "$HELPER" "$NAME" "$VOLUME"); CODE=$?; set -e'
}

# The server has come up since: the same process's next sound reaches it.
record_while 'play_in_player Submarine'
[ "$ANSWER" = played ] || fail "after the server came up: $ANSWER"
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.2) }' || fail "after the server came up: peak $PEAK, nothing arrived"

# The server goes away for longer than the output waits for it by itself, and comes back.
pulseaudio --kill
wait_for '! pactl info >/dev/null 2>&1' 30 || fail "pulseaudio did not end"
play_in_player Submarine
[ "$ANSWER" = beeped ] || fail "with the server gone: $ANSWER"
sleep 4
start_server
record_while 'play_in_player Submarine'
[ "$ANSWER" = played ] || fail "after a restart: $ANSWER"
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.2) }' || fail "after a restart: peak $PEAK, nothing arrived"

# A quick restart, between two sounds.
pulseaudio --kill
wait_for '! pactl info >/dev/null 2>&1' 30 || fail "pulseaudio did not end"
start_server
record_while 'play_in_player Submarine'
[ "$ANSWER" = played ] || fail "after a quick restart: $ANSWER"
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.2) }' || fail "after a quick restart: peak $PEAK, nothing arrived"
exec {PLAYER[1]}>&-
wait "$PLAYER_PID" || fail "the player ended with $?"
PLAYER_PID=

record Submarine 100
[ "$CODE" = 0 ] || fail "Submarine: exit code $CODE ($OUT)"
ms=$(sed -n 's/^returned after \([0-9]*\) ms$/\1/p' <<<"$OUT")
# A call that waited for the sound would take all of it.
SUBMARINE="$(dirname "$HELPER")/../share/vemmit/Submarine.aiff"
length=$(sox "$SUBMARINE" -n stat 2>&1 | awk '/^Length \(seconds\)/ {printf "%d", $3 * 1000}')
[ -n "$ms" ] && [ "$ms" -lt "$length" ] || fail "PlaySound blocked: $OUT (the sound lasts $length ms)"
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.2) }' || fail "Submarine at 100: peak $PEAK, nothing arrived"
# Compare the tone with the file's own.
want=$(sox "$SUBMARINE" -n stat 2>&1 | awk '/^Rough +frequency/ {print $3}')
awk -v a="$FREQ" -v b="$want" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < b * 0.1) }' \
  || fail "Submarine: recorded $FREQ Hz, file $want Hz"
full=$PEAK

record Submarine 25
[ "$CODE" = 0 ] || fail "Submarine at 25: exit code $CODE"
awk -v p="$PEAK" -v f="$full" 'BEGIN { exit !(p > 0.01 && p < f * 0.5) }' \
  || fail "volume 25 not quieter: peak $PEAK against $full"

record Blow -1
[ "$CODE" = 0 ] || fail "Blow without a volume: exit code $CODE"
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.2) }' || fail "Blow without a volume: peak $PEAK"

record NoSuchSound 100
[ "$CODE" = 3 ] || fail "a missing sound did not beep (exit code $CODE)"
awk -v p="$PEAK" 'BEGIN { exit !(p < 0.01) }' || fail "a missing sound played something: peak $PEAK"

echo "e2e sound: all passed"
