#!/usr/bin/env bash
# The CPU use of dorven while it plays, with frameDelay 3 and a page pause of 20000:
# a generated set of PAC files is played on a real-time display for a few seconds and
# the processor time of the process is compared with the time that passed. The
# display is an SDL window; without an X display SDL's window-less "dummy" driver
# stands in, so that retrace waits and idle loops still take their real time.
#   tools/bench_dorven_cpu.sh [BUILD_DIR]     BENCH_SECONDS=N changes the measuring time;
#   BENCH_RESULT=FILE also writes "percent P" there for the report of make bench
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/$build/bin
tools=$root/$build/tools
seconds=${BENCH_SECONDS:-5}
target=5

dir=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
"$tools/make_sample_pacs" "$dir" 4 12 "3,20000" >/dev/null
cd "$dir"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy}
fi
unset DFKIT_VIDEO DFKIT_CAPTURE DFKIT_MACHINE
# Never a key during the run: it ends through SIGTERM.
DFKIT_KEYS=+2000000000 "$bin/dorven" >/dev/null 2>&1 &
pid=$!

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
now() { date +%s.%N; }
sleep 1  # past the start-up
c0=$(cpu); t0=$(now)
sleep "$seconds"
c1=$(cpu); t1=$(now)

awk -v c0="$c0" -v result="${BENCH_RESULT:-}" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v target="$target" 'BEGIN {
  p = (c1 - c0) / hz * 100 / (t1 - t0)
  if (result != "") printf "percent %.4f\nseconds %.3f\n", p, t1 - t0 > result
  printf "dorven, playing with frameDelay 3: %.2f%% of one core over %.1f s (target: under %d%%)\n", p, t1 - t0, target
  if (p >= target) { print "dorven: CPU use above the target" > "/dev/stderr"; exit 1 }
}'
