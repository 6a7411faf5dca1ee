#!/usr/bin/env bash
# The benchmarks (make bench): every executable in BUILD/bench, one after the other.
# Each checks its own speed targets and ends non-zero when one is missed.
set -uo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
found=0
for bench in "$root/$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  found=1
  echo "== $(basename "$bench")"
  "$bench" || status=1
done
[ $found -eq 1 ] || echo "no benchmarks built"
exit $status
