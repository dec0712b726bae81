# Shared set-up for the end-to-end tests: a private home, an X server, and helpers to wait.
set -euo pipefail

VEMMIT="$(realpath "$1")"
TMP="$(mktemp -d)"
export XDG_DATA_HOME="$TMP/data" XDG_CONFIG_HOME="$TMP/config" XDG_RUNTIME_DIR="$TMP/runtime"
# The accessibility bus keeps its address in the cache folder: one of its own for each test.
export XDG_CACHE_HOME="$TMP/cache"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
# In a sanitized build the program runs under faketime too: faketime preloads its library ahead of
# the sanitizer's runtime, which that runtime refuses unless told the order is meant (the library
# only answers the clock).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
# The scripts' shared helpers (a11y.py).
export PYTHONPATH="$(realpath "$(dirname "${BASH_SOURCE[0]}")")${PYTHONPATH:+:$PYTHONPATH}"

cleanup() {
  # The program writes its settings as it quits: let it finish before its folders go.
  if [ -n "${PID:-}" ] && kill "$PID" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$PID" 2>/dev/null || true
  fi
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT

# Our own X server, on a display picked at random: a number just given up by a server still
# ending (the lowest free ones, which tests side by side would all pick) could have its socket
# taken with it or answered by it. A number in use makes Xvfb give up: then another is tried.
# Xvfb writes the display's number once it accepts clients.
XVFB_PID=
for _ in 1 2 3 4 5; do
  rm -f "$TMP/display"
  Xvfb ":$((RANDOM % 30000 + 1000))" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
    3>"$TMP/display" >"$TMP/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do
    [ -s "$TMP/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$TMP/display" ]; then
    export DISPLAY=":$(head -n1 "$TMP/display")"
    timeout 30 xdpyinfo >/dev/null 2>&1 && break
  fi
  kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
done
if [ -z "$XVFB_PID" ]; then
  echo "FAIL: Xvfb did not start: $(cat "$TMP/xvfb.log" 2>/dev/null)" >&2
  exit 1
fi

DB="$XDG_DATA_HOME/Quembravolt/Quembravolt Vemmit.db"
# A day's local midnight as the program stores it: seconds since 1904, counted without a zone.
secs() { echo "(julianday('$1') - julianday('1904-01-01')) * 86400"; }
# A database with the program's two tables and "Miscellaneous", holding the events given as rows
# of (TotalSecs, Description, Notes, List, Alert, WasAlerted).
seed_events() {
  mkdir -p "$(dirname "$DB")"
  sqlite3 "$DB" "
create table Dates (TotalSecs Double, Description varchar, Notes varchar, List varchar, Alert integer,
                    WasAlerted boolean, ID integer NOT NULL PRIMARY KEY);
create table List (Name varchar, ID integer NOT NULL PRIMARY KEY);
insert into List values ('Miscellaneous', 1);
insert into Dates (TotalSecs, Description, Notes, List, Alert, WasAlerted) values $1"
}

# A window manager, ready before the program maps its next window: a window mapped while
# openbox is still starting can be left unmapped for good. Openbox runs the startup command just
# before it starts handling events (its root window property comes much earlier).
start_wm() {
  openbox --sm-disable --startup "touch '$TMP/wm-ready'" >"$TMP/wm.log" 2>&1 & WM_PID=$!
  wait_for '[ -e "$TMP/wm-ready" ]' 30 || fail "no window manager: $(cat "$TMP/wm.log")"
}

# What a run inside a private session wrote, shown when the test fails.
INNER_LOG="$TMP/inner.log"
fail() {
  echo "FAIL: $*" >&2
  # What was on the screen, and whether the program still ran, tell a slow start from a hang.
  echo "windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')" >&2
  [ -n "${PID:-}" ] && { kill -0 "$PID" 2>/dev/null && echo "program running" >&2 || echo "program gone" >&2; }
  [ -s "$INNER_LOG" ] && { echo "its output:" >&2; cat "$INNER_LOG" >&2; }
  exit 1
}

# Waits up to $2 seconds for the command in $1 to succeed.
wait_for() {
  local i
  for i in $(seq $(( ${2:-10} * 10 ))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

# The program's dock entry answers on the session bus: a launch publishes it once it has shown
# its window or kept it hidden.
entry_published() {
  local name
  for name in $(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
                  --method org.freedesktop.DBus.ListNames 2>/dev/null | grep -o "':[0-9.]*'" | tr -d "'"); do
    gdbus call --session --timeout 5 --dest "$name" --object-path /com/canonical/unity/launcherentry/2349100843 \
      --method com.canonical.Unity.LauncherEntry.Query >/dev/null 2>&1 && return 0
  done
  return 1
}

window_shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Keys go to the active window: waits until the window named exactly $1 is it (a window manager
# that has just taken the window over may still be mapping it or moving the focus).
is_active() {
  local wid
  wid=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || return 1
  [ -n "$wid" ] || return 1
  xdotool windowactivate "$wid" 2>/dev/null || true
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$wid" ]
}
activate_window() { wait_for "is_active '$1'" 30 || fail "window $1 never became active"; }
