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

echo "== dorven: a generated set of PAC files (1, 3, 4; 2 is a gap), DORVEN.CFG 3,20000"
mkdir -p pacs
"$tools/make_sample_pacs" pacs 3 8 "3,20000" | sed 's/^/   /'
echo "   headless, 40 key tests without a key, captures in pacs/captures:"
(cd pacs && DFKIT_VIDEO=headless DFKIT_CAPTURE=captures DFKIT_KEYS=+40 "$bin/dorven" | sed 's/^/   | /')
echo "   $(ls pacs/captures/*.png | wc -l) captures; the last log lines:"
tail -n 3 pacs/captures/log.txt | sed 's/^/   | /'
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "   in the window for a few seconds (any key ends it sooner):"
  (cd pacs && DFKIT_KEYS=+150 "$bin/dorven" > /dev/null)
fi

echo "== gorvex: a generated WAD's MAP01 (hall, door, yard under the sky) to secbase.lev"
"$tools/make_sample_wad" sample.wad
"$bin/gorvex" /t sample MAP01 | tr '\r' '\n' | grep -v '^Sector' | sed 's/^/   | /'
echo "   secbase.lev: $(grep -c $'^SECTOR ' secbase.lev) sectors, $(grep -c 'WALL LEFT' secbase.lev) walls; the door (flags 2) and the yard (9):"
sed -n '/^SECTOR 1/,/^ FLAGS/p;/^SECTOR 2/,/^ FLAGS/p' secbase.lev | tr -d '\r' | sed 's/^/   | /'
freedoom=/usr/share/games/doom/freedoom2.wad
if [ -r "$freedoom" ]; then
  echo "== gorvex on Freedoom: MAP12, the largest map ($freedoom)"
  "$bin/gorvex" /t "$freedoom" MAP12 > /dev/null
  echo "   secbase.lev: $(grep -c $'^SECTOR ' secbase.lev) sectors, $(grep -c 'WALL LEFT' secbase.lev) walls, $(sed -n 's/^TEXTURES //p' secbase.lev | tr -d '\r') textures"
fi

end=$(date +%s.%N)
echo "== Done in $(printf '%.2f' "$(echo "$end - $start" | bc -l 2>/dev/null || echo 0)") s; outputs in $out"
