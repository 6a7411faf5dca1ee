#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and both sanitizers, writes their seed
# corpora with the project's own generators, and runs every target for a set time
# (FUZZ_SECONDS, default 60), all targets side by side. A crash, leak or sanitizer
# report fails the run; the input that caused it is kept in build-fuzz/findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DDFKIT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
mkdir -p "$build/corpus" "$build/findings"
"$build/tools/make_fuzz_seeds" "$build/corpus"
# -timeout=10: one input that runs longer is a finding (libFuzzer then ends with status
# 70, which fails the run like a crash). The slowest legitimate inputs stay far below:
# the whole conversion of MAP01 of freedoom2.wad takes about 0.1 s here, a generated
# 60 KB sprite a few milliseconds in each sprite target.
status=0
pids=()
names=()
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target")
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$build/findings/$name/" "$build/corpus/$name" \
    > "$build/findings/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz: ${names[$i]}: $(grep -ao 'cov: [0-9]*' "$build/findings/${names[$i]}.log" | tail -1), nothing found in ${seconds} s"
  else
    echo "fuzz: ${names[$i]} FOUND A PROBLEM; see $build/findings/${names[$i]}.log" >&2
    tail -30 "$build/findings/${names[$i]}.log" >&2
    status=1
  fi
done
exit $status
