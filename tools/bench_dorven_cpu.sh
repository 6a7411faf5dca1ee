#!/usr/bin/env bash
# The CPU use of dorven while it plays, with frameDelay 3 and a page pause of 20000:
# a generated set of PAC files is played in real time for a few seconds and the
# processor time of the process is compared with the time that passed. Measured twice:
# in an SDL window on a private Xvfb server, a display without a graphics processor
# (its GL is software), and on SDL's window-less "dummy" driver, where retrace waits
# and idle loops still take their real time but nothing is drawn.
#   tools/bench_dorven_cpu.sh [BUILD_DIR]     BENCH_SECONDS=N changes the measuring time;
#   BENCH_RESULT=FILE also writes "percent P" (the window) and "windowless P" there for
#   the report of make bench
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/$build/bin
tools=$root/$build/tools
seconds=${BENCH_SECONDS:-5}
target=5

dir=$(mktemp -d)
pid=
xvfb_pid=
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
mkdir "$dir/pacs"
"$tools/make_sample_pacs" "$dir/pacs" 4 12 "3,20000" >/dev/null
unset DFKIT_VIDEO DFKIT_CAPTURE DFKIT_MACHINE SDL_VIDEODRIVER WAYLAND_DISPLAY

ticks=$(getconf CLK_TCK)
# Plays for the measuring time in the environment given; prints the percent of a core.
measure() {
  # Never a key during the run: it ends through SIGTERM.
  (cd "$dir/pacs" && exec env "$@" DFKIT_KEYS=+2000000000 "$bin/dorven" >/dev/null 2>&1) &
  pid=$!
  cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  now() { date +%s.%N; }
  sleep 1  # past the start-up
  local c0 t0 c1 t1
  c0=$(cpu); t0=$(now)
  sleep "$seconds"
  c1=$(cpu); t1=$(now)
  kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  pid=
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
    'BEGIN { printf "%.4f\n", (c1 - c0) / hz * 100 / (t1 - t0) }'
}

# Xvfb picks a free display number itself and writes it to the descriptor given.
exec 3>"$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "dorven bench: Xvfb did not start" >&2; exit 1; }
window=$(measure DISPLAY=":$(head -n1 "$dir/display")")
windowless=$(measure -u DISPLAY SDL_VIDEODRIVER=dummy)

[ -n "${BENCH_RESULT:-}" ] && printf "percent %s\nwindowless %s\n" "$window" "$windowless" >"$BENCH_RESULT"
printf "dorven, playing with frameDelay 3 in a window without a GPU (Xvfb): %.2f%% of one core (target: under %d%%)\n" "$window" "$target"
printf "dorven, playing with frameDelay 3 on the window-less driver: %.2f%% of one core (target: under %d%%)\n" "$windowless" "$target"
awk -v a="$window" -v b="$windowless" -v t="$target" 'BEGIN {
  if (a >= t || b >= t) { print "dorven: CPU use above the target" > "/dev/stderr"; exit 1 }
}'
