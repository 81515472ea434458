#!/usr/bin/env bash
# windows_cpu.sh DESKTOP_GAME WINE_RUN WINDOWS_GAME OUT: the CPU that the Windows build's game
# takes in play under wine, next to the desktop build's, and prints one table (also in
# OUT/table.md; logs in OUT/). The games are bench/game_stats.cpp, the shipped game with its
# counts, built for each. Each run starts the desktop game, then the Windows one, each under an
# Xvfb of its own and pinned to the same cores, starts a game and keeps it going with a key a
# second at each window size. Measured are the game's own process and, for wine, its server
# and desktop process beside it, which Windows itself would not run; CPU is each process's
# threads' time on a core from /proc/PID/task/*/schedstat, frames per second the game's own
# count over its own clock.
#   RUNS=3 SECONDS_EACH=10 CPUS=0,1 bench/windows_cpu.sh ...
set -euo pipefail
desktop_game="$1" wine_run="$2" windows_game="$3" out="$4"
runs="${RUNS:-3}"
seconds="${SECONDS_EACH:-10}"
cpus="${CPUS:-0,1}"
sizes=(450x336 1200x896)
mkdir -p "$out"
: >"$out/stretches"

xvfb="" child=""
stop() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
cleanup() { stop "$child" "$xvfb"; }
trap cleanup EXIT

source "$(dirname "$0")/../scripts/lib/xserver.sh"
start_xvfb() { start_xserver 1600x1200x24 "$out/xvfb.log"; }

# Nanoseconds on a core of every live thread of the processes given; 0 for none.
cpu_ns() {
  local pid total=0 t
  for pid in "$@"; do
    for t in /proc/"$pid"/task/*/schedstat; do
      [ -r "$t" ] && total=$((total + $(cut -d' ' -f1 "$t" 2>/dev/null || echo 0)))
    done
  done
  echo "$total"
}

# wine's own processes of this run: its server and its desktop process, started after `since`
# (a process id) by the game.
wine_helpers() {
  local pid
  for pid in $(pgrep -x wineserver64) $(pgrep -f '^C:\\windows\\system32\\explorer.exe'); do
    [ "$pid" -gt "$1" ] && echo "$pid"
  done
  return 0
}

# The game's latest count: "FRAMES MONOTONIC_NS".
latest_count() { awk '$1 == "count" {f = $2; t = $4} END {print f, t}' "$log"; }

# One run of NAME, the command after it, at every size: appends
# "name size run game-% helpers-% xvfb-% fps" to $out/stretches.
measure() {
  local name=$1 && shift
  log="$out/$name.$run.log"
  : >"$out/display"
  start_xvfb
  taskset -c "$cpus" "$@" 2>"$log" &
  child=$!
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Pomalune$' | head -1)
  [ -n "$window" ] || { echo "$name: no window within a minute" >&2; exit 1; }
  xdotool windowmove "$window" 0 0 windowfocus --sync "$window" key space
  local helpers size i
  mapfile -t helpers < <(wine_helpers "$child")
  for size in "${sizes[@]}"; do
    xdotool windowsize "$window" "${size%x*}" "${size#*x}"
    sleep 2
    local g0 h0 x0 g1 h1 x1 t0 t1 c0 c1
    t0=$(date +%s%N) g0=$(cpu_ns "$child") h0=$(cpu_ns "${helpers[@]}") x0=$(cpu_ns "$xvfb_server")
    c0=$(latest_count)
    for ((i = 0; i < seconds; i++)); do
      sleep 1
      # Space starts a new game after a game over; the arrows keep the scooter moving.
      if ((i % 2)); then xdotool key space Left; else xdotool key space Right; fi
    done
    t1=$(date +%s%N) g1=$(cpu_ns "$child") h1=$(cpu_ns "${helpers[@]}") x1=$(cpu_ns "$xvfb_server")
    c1=$(latest_count)
    awk -v n="$name" -v s="$size" -v r="$run" -v t=$((t1 - t0)) -v g=$((g1 - g0)) \
      -v h=$((h1 - h0)) -v x=$((x1 - x0)) -v c0="$c0" -v c1="$c1" 'BEGIN {
        split(c0, a, " "); split(c1, b, " ")
        fps = b[2] > a[2] ? (b[1] - a[1]) / ((b[2] - a[2]) / 1e9) : 0
        printf "%s %s %d %.3f %.3f %.3f %.2f\n", n, s, r, 100 * g / t, 100 * h / t, 100 * x / t, fps
      }' >>"$out/stretches"
  done
  stop "$child" "$xvfb"
  child="" xvfb=""
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores" >"$out/load.txt"
for ((run = 1; run <= runs; run++)); do
  echo "run $run of $runs: the desktop game..." >&2
  measure desktop "$desktop_game"
  echo "run $run of $runs: the Windows game under wine..." >&2
  # Alone: wine's desktop process then starts on this run's display.
  measure windows "$wine_run" --alone "$windows_game"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/load.txt"

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
field() { awk -v n="$1" -v s="$2" -v f="$3" '$1 == n && $2 == s {print $f}' "$out/stretches" | median; }
# The median of the runs' ratios of the Windows game to the desktop one; with `helpers`,
# wine's server and desktop process counted in.
ratio() {
  awk -v s="$1" -v with="$2" '
    $2 == s && $1 == "desktop" {d[$3] = $4}
    $2 == s && $1 == "windows" {w[$3] = $4 + (with ? $5 : 0)}
    END {for (r in d) if (r in w && d[r] > 0) printf "%.2f\n", w[r] / d[r]}' "$out/stretches" | median
}
field_of() { field "$1" "$3" "$2"; }
ratio_of() { ratio "$2" "$1"; }
{
  echo "| figure (% of one core in play) |$(printf ' %s |' "${sizes[@]}") target |"
  echo "|---|$(printf -- '---|%.0s' "${sizes[@]}")---|"
  row() {
    local label=$1 && shift
    printf '| %s |' "$label"
    for size in "${sizes[@]}"; do printf ' %s |' "$("$@" "$size")"; done
    printf ' %s |\n' "${target:-}"
  }
  target="" row "desktop game" field_of desktop 4
  target="" row "Windows game under wine: its own process" field_of windows 4
  target="" row "wine's server and desktop process beside it" field_of windows 5
  target="at most 3" row "Windows game / desktop game (median of the runs' ratios)" ratio_of 0
  target="" row "the same, wine's server and desktop process counted in" ratio_of 1
  target="" row "X server, for the desktop game" field_of desktop 6
  target="" row "X server, for the Windows game" field_of windows 6
  target=60 row "desktop game: frames per second" field_of desktop 7
  target=60 row "Windows game: frames per second" field_of windows 7
} >"$out/table.md"
cat "$out/table.md"
