# Sourced first, as `source own_bus.sh "$@"`, by a test that needs a session bus of its own: runs
# the test again inside a private one. The accessibility bus it starts keeps its output open, so
# the run writes to a file rather than to whoever waits on our output; and it keeps its address
# in the cache folder, so that folder is ours alone too.
if [ -z "${VEMMIT_E2E_OWN_BUS:-}" ]; then
  own="$(mktemp -d)"
  XDG_CACHE_HOME="$own/cache" VEMMIT_E2E_OWN_BUS=1 dbus-run-session -- bash "$0" "$@" >"$own/out" 2>&1
  rc=$?
  cat "$own/out"; rm -rf "$own"; exit $rc
fi
