#!/usr/bin/env bash
# The demo: generates sample data with the project's own generators and runs the
# programs on it, saying what it does step by step.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$root/$build/bin
tools=$root/$build/tools
out=$root/demo-out
rm -rf "$out"
mkdir -p "$out"
cd "$out"
start=$(date +%s.%N)

echo "== 1. A generated sprite"
"$tools/make_sample_wax" sample.wax 7 BEMYPAL.PAL

echo "== 2. waxdump, batch form: printf 'sample.wax\\n' | waxdump > dump.txt"
printf 'sample.wax\n' | "$bin/waxdump" > dump.txt
echo "   $(wc -l < dump.txt) lines; the first screens:"
sed -n '1,24p' dump.txt | sed 's/^/   | /'

end=$(date +%s.%N)
echo "== Done in $(printf '%.2f' "$(echo "$end - $start" | bc -l 2>/dev/null || echo 0)") s; outputs in $out"
