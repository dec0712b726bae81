#!/usr/bin/env bash
# An alert sound really reaches the audio server: played into a PulseAudio null sink and recorded
# from its monitor. A missing sound beeps instead and plays nothing. Skips where no PulseAudio
# server can be started.
set -euo pipefail

HELPER="$(dirname "$(realpath "$1")")/vemmit_playsound"
[ -x "$HELPER" ] || { echo "FAIL: $HELPER not built" >&2; exit 1; }
for tool in pulseaudio parec sox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 0; }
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

if ! pulseaudio -n --daemonize=yes --exit-idle-time=-1 --use-pid-file=yes \
       --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" 2>/dev/null; then
  echo "SKIP: pulseaudio could not start"; exit 0
fi
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || { echo "SKIP: pulseaudio did not answer"; exit 0; }

fail() { echo "FAIL: $*" >&2; exit 1; }

# Records the null sink while the helper plays $1 at volume $2; leaves the helper's exit code in
# CODE, its output in OUT and the recording's peak amplitude and rough frequency in PEAK and FREQ.
record() {
  parec -d nullsink.monitor --file-format=wav --channels=1 --rate=44100 "$TMP/rec.wav" & REC_PID=$!
  sleep 0.5
  set +e; OUT=$(timeout 20 "$HELPER" "$1" "$2"); CODE=$?; set -e
  sleep 0.5
  kill "$REC_PID"; wait "$REC_PID" 2>/dev/null || true; REC_PID=
  local stat; stat=$(sox "$TMP/rec.wav" -n stat 2>&1)
  PEAK=$(awk '/^Maximum amplitude/ {print $3}' <<<"$stat")
  FREQ=$(awk '/^Rough +frequency/ {print $3}' <<<"$stat")
}

record Submarine 100
[ "$CODE" = 0 ] || fail "Submarine: exit code $CODE ($OUT)"
ms=$(sed -n 's/^returned after \([0-9]*\) ms$/\1/p' <<<"$OUT")
# A call that waited for the sound would take all of its 950 ms; the first call also loads the
# sound libraries, which takes a few hundred ms on a loaded machine.
[ -n "$ms" ] && [ "$ms" -lt 475 ] || fail "PlaySound blocked: $OUT"
awk -v p="$PEAK" 'BEGIN { exit !(p > 0.2) }' || fail "Submarine at 100: peak $PEAK, nothing arrived"
# Compare the tone with the file's own.
want=$(sox "$(dirname "$HELPER")/../share/vemmit/Submarine.aiff" -n stat 2>&1 | awk '/^Rough +frequency/ {print $3}')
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
