#!/usr/bin/env bash
# An alert sound really reaches the audio server: played into a PulseAudio null sink and recorded
# from its monitor. A missing sound beeps instead and plays nothing. Skips (exit code 77) where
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

if ! pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
       --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" 2>"$TMP/pulse.log"; then
  skip "pulseaudio could not start: $(cat "$TMP/pulse.log")"
fi
wait_for 'pactl info >/dev/null 2>&1' 30 || skip "pulseaudio did not answer: $(cat "$TMP/pulse.log")"

# Bytes of 16-bit mono samples at 44.1 kHz recorded so far.
recorded() { stat -c %s "$TMP/rec.raw"; }
# Records the null sink while the helper plays $1 at volume $2; leaves the helper's exit code in
# CODE, its output in OUT and the recording's peak amplitude and rough frequency in PEAK and FREQ.
record() {
  parec -d nullsink.monitor --format=s16le --channels=1 --rate=44100 >"$TMP/rec.raw" & REC_PID=$!
  # Recording: samples (silence) arrive.
  wait_for '[ "$(recorded)" -gt 8820 ]' 30 || fail "nothing recorded from the null sink"
  set +e; OUT=$(timeout 30 "$HELPER" "$1" "$2"); CODE=$?; set -e
  # The helper has ended with its sound: the recording takes in what is still on its way once
  # another 0.2 s of samples has come after it.
  local end; end=$(recorded)
  wait_for '[ "$(recorded)" -gt $((end + 17640)) ]' 30 || fail "the recording stopped"
  kill "$REC_PID"; wait "$REC_PID" 2>/dev/null || true; REC_PID=
  local stat; stat=$(sox -t raw -e signed-integer -b 16 -c 1 -r 44100 "$TMP/rec.raw" -n stat 2>&1)
  PEAK=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stat")
  FREQ=$(awk '/^Rough +frequency/ {print $3}' <<<"$stat")
}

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
