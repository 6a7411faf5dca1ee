#!/usr/bin/env bash
# The benchmarks (make bench): gorvex's and the mission textures' in-process benchmarks,
# dorven's CPU use in real time, then the whole-process benchmarks of every program
# against their baselines, which write docs/benchmarks.md. Ends non-zero when a run
# failed or a target was missed without a known cause.
#   tools/bench.sh [BUILD_DIR]
set -uo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
status=0

echo "== gorvex_bench"
"$root/$build/bench/gorvex_bench" --benchmark_min_time=0.5 --results="$results/gorvex.txt" ||
  status=1
echo "== wadlevel_textures_bench"
"$root/$build/bench/wadlevel_textures_bench" --benchmark_min_time=0.5 || status=1
echo "== dorven CPU use"
BENCH_RESULT="$results/dorven_cpu.txt" bash "$root/tools/bench_dorven_cpu.sh" "$build" || status=1
echo "== toolkit_bench"
"$root/$build/bench/toolkit_bench" "$root/$build" "$results" "$root/docs/benchmarks.md" ||
  status=1
exit $status
