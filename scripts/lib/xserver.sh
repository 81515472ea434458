# The window tests' X server (tests/window/xserver, in the default build) for the benchmarks.
# `start_xserver SCREEN LOG` starts one, waits until it takes clients, and sets DISPLAY
# (exported), `xvfb` (the helper's process: stopping it stops the server) and `xvfb_server`
# (the server's own process, whose CPU is measured).
POMALUNE_XSERVER="${POMALUNE_XSERVER:-build/default/tests/window/xserver}"
start_xserver() {
  local screen=$1 log=$2 line= fifo
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/pomalune-xserver.XXXXXX")
  mkfifo "$fifo"
  "$POMALUNE_XSERVER" "$screen" >"$fifo" 2>>"$log" &
  xvfb=$!
  read -r -t 30 line <"$fifo" || true
  rm -f "$fifo"
  DISPLAY=${line%% *}
  xvfb_server=${line##* }
  export DISPLAY
}
