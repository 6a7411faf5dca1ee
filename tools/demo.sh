#!/usr/bin/env bash
# The guided demo: generates sample data with the project's own generators, runs every
# program of the toolkit on it without interaction and says what it does, step by step.
# Usage: tools/demo.sh [BUILD-DIR]; everything it writes goes to demo-out/.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in
  /*) ;;
  *) build=$root/$build ;;
esac
bin=$build/bin
tools=$build/tools
out=$root/demo-out
freedoom=/usr/share/games/doom/freedoom2.wad

for p in $(grep -v "^#" "$root/programs.txt"); do
  [ -x "$bin/$p" ] || { echo "demo: $bin/$p is missing; run 'make demo' to build first" >&2; exit 1; }
done

trap 'echo "demo: failed (status $?) at line $LINENO: $BASH_COMMAND" >&2' ERR

now_ms() { echo $(($(date +%s%N) / 1000000)); }
start=$(now_ms)
ran=()
say() { printf '\n== %s\n' "$*"; }
run() { printf '   $ %s\n' "$*"; }
indent() { sed 's/^/   | /'; }
done_step() { ran+=("$1"); }

rm -rf "$out"
mkdir -p "$out"
cd "$out"
echo "dfkit demo: every program on generated data; outputs in $out"

say "1. goblist: list and extract a generated GOB archive"
run "make_demo_gob DEMO.GOB"
"$tools/make_demo_gob" DEMO.GOB | indent
mkdir gob
run "cd gob && goblist ../DEMO.GOB"
(cd gob && "$bin/goblist" ../DEMO.GOB) | indent
echo "   extracted into gob/: $(cd gob && ls | tr '\n' ' ')"
done_step "goblist    listed DEMO.GOB and extracted $(ls gob | wc -l) files into gob/"

say "2. waxdump: the structure of SAMPLE.WAX, batch form"
run "printf 'gob/SAMPLE.WAX\\n' | waxdump > dump.txt"
printf 'gob/SAMPLE.WAX\n' | "$bin/waxdump" > dump.txt
frames=$(sed -n 's/^nframes: //p' dump.txt | head -n 1)
echo "   $(wc -l < dump.txt) lines in dump.txt; the header:"
sed -n '2,11p' dump.txt | indent
done_step "waxdump    dumped SAMPLE.WAX ($frames frames) to dump.txt, $(wc -l < dump.txt) lines"

say "3. kestrum takes SAMPLE.WAX apart into FME files, tarnwick puts them back"
mkdir fme
# kestrum asks for one name per frame of its walk and stops asking at the last frame;
# the names left over are never read.
{
  echo gob/SAMPLE.WAX
  for i in $(seq 1 999); do printf 'fme/F%03d.FME\n' "$i"; done
} > kestrum.in
run "kestrum < kestrum.in > kestrum.log 2> copies.txt  # kestrum.in: gob/SAMPLE.WAX fme/F001.FME ..."
"$bin/kestrum" < kestrum.in > kestrum.log 2> copies.txt
fmes=$(ls fme | wc -l)
echo "   $fmes FME files in fme/: $(cd fme && ls | head -n 4 | tr '\n' ' ')..."
echo "   copies.txt: $(wc -l < copies.txt) FMEs share the cell of an earlier one, e.g.:"
head -n 1 copies.txt | indent
{
  printf 'gob/SAMPLE.WAX\nREBUILT.WAX\n'
  ls fme/*.FME | sort
} > tarnwick.in
run "tarnwick < tarnwick.in > tarnwick.log  # tarnwick.in: gob/SAMPLE.WAX REBUILT.WAX fme/F001.FME ..."
"$bin/tarnwick" < tarnwick.in > tarnwick.log
echo "   tarnwick.log: $(wc -l < tarnwick.log) lines, the last:"
printf '%s\n' "$(tail -n 1 tarnwick.log | tr '\t' ' ')" | indent
run "cmp gob/SAMPLE.WAX REBUILT.WAX"
if cmp gob/SAMPLE.WAX REBUILT.WAX; then
  roundtrip="identical"
  echo "   REBUILT.WAX is identical to SAMPLE.WAX ($(wc -c < REBUILT.WAX) bytes)"
else
  echo "demo: REBUILT.WAX differs from SAMPLE.WAX" >&2
  exit 1
fi
done_step "kestrum    wrote $fmes FME files into fme/"
done_step "tarnwick   rebuilt REBUILT.WAX from them: $roundtrip to SAMPLE.WAX (cmp)"

say "4. gorvex: a DOOM map to the DF level secbase.lev"
mkdir lev
if [ -r "$freedoom" ]; then
  map="MAP01 of $freedoom"
  run "cd lev && gorvex /t $freedoom MAP01"
  (cd lev && "$bin/gorvex" /t "$freedoom" MAP01) | tr '\r' '\n' | grep -v '^Sector' | indent
else
  map="MAP01 of a generated WAD (the freedoom package is not installed)"
  run "make_sample_wad lev/sample.wad && cd lev && gorvex /t sample MAP01"
  "$tools/make_sample_wad" lev/sample.wad | indent
  (cd lev && "$bin/gorvex" /t sample MAP01) | tr '\r' '\n' | grep -v '^Sector' | indent
fi
sectors=$(grep -c $'^SECTOR ' lev/secbase.lev)
walls=$(grep -c 'WALL LEFT' lev/secbase.lev)
textures=$(sed -n 's/^TEXTURES //p' lev/secbase.lev | tr -d '\r')
levbytes=$(wc -c < lev/secbase.lev)
echo "   $map: $sectors sectors, $walls walls, $textures textures"
echo "   lev/secbase.lev: $levbytes bytes; its head:"
sed -n '1,6p' lev/secbase.lev | tr -d '\r' | indent
done_step "gorvex     converted $map: $sectors sectors, $walls walls, $levbytes bytes"

say "5. levpng: the level gorvex made, drawn as a map picture"
run "levpng lev/secbase.lev lev/secbase.png"
"$bin/levpng" lev/secbase.lev lev/secbase.png | indent
echo "   the map: $out/lev/secbase.png ($(wc -c < lev/secbase.png) bytes)"
done_step "levpng     drew lev/secbase.lev as lev/secbase.png"

say "6. quilp: every frame of SAMPLE.WAX, headless, as PNG files"
# One key wait per frame shown: Up steps to the next frame, F12 saves the screen as
# QUILP000.PNG, Escape ends. A capture is written at every key wait.
keys=""
for ((i = 1; i < frames; i++)); do keys+="up,"; done
keys+="f12,esc"
run "cd gob && DFKIT_VIDEO=headless DFKIT_KEYS=up,...,f12,esc DFKIT_CAPTURE=../quilp quilp SAMPLE.WAX"
(cd gob && DFKIT_VIDEO=headless DFKIT_KEYS=$keys DFKIT_CAPTURE=../quilp "$bin/quilp" SAMPLE.WAX) |
  indent
mv gob/QUILP000.PNG quilp/QUILP000.PNG
shots=$(ls quilp/[0-9]*.png | head -n "$frames")
echo "   $(ls quilp/[0-9]*.png | wc -l) captures in quilp/ (frame 1 is 000001.png), F12's screenshot quilp/QUILP000.PNG"
# shellcheck disable=SC2086  # one argument per file name
"$tools/make_contact_sheet" sprite-sheet.png 5 $shots | indent
echo "   the contact sheet of all $frames frames: $out/sprite-sheet.png"
done_step "quilp      showed the $frames frames: quilp/*.png, sheet sprite-sheet.png"

say "7. dorven: generated PAC files (1, 3 and 4; 2 is a gap), headless, as PNG files"
mkdir pacs
run "make_sample_pacs pacs 3 8 3,20000"
"$tools/make_sample_pacs" pacs 3 8 "3,20000" | indent
run "cd pacs && DFKIT_VIDEO=headless DFKIT_KEYS=+40 DFKIT_CAPTURE=../dorven dorven"
echo "   (40 key tests without a key, then Escape; DORVEN.CFG: 3 retraces a frame, 20000 idle passes a page)"
(cd pacs && DFKIT_VIDEO=headless DFKIT_CAPTURE=../dorven DFKIT_KEYS=+40 "$bin/dorven") | indent
played=$(ls dorven/*.png | wc -l)
echo "   $played captures in dorven/; the last lines of dorven/log.txt:"
tail -n 3 dorven/log.txt | indent
# shellcheck disable=SC2086
"$tools/make_contact_sheet" pac-sheet.png 6 $(ls dorven/*.png | head -n 24) | indent
done_step "dorven     played 3 PAC files: $played captures in dorven/, the first 24 in pac-sheet.png"

say "8. dfpng: SAMPLE.WAX as PNG pictures, one cell edited, packed into a new sprite"
run "dfpng unpack gob/SAMPLE.WAX pictures --palette gob/BEMYPAL.PAL"
"$bin/dfpng" unpack gob/SAMPLE.WAX pictures --palette gob/BEMYPAL.PAL | indent
echo "   pictures/: $(cd pictures && ls | tr '\n' ' ')"
run "draw_cell_border pictures/cell-001.png 14     # the edit, drawn in code"
"$tools/draw_cell_border" pictures/cell-001.png 14 | indent
mkdir edited
run "dfpng pack pictures edited/SAMPLE.WAX && dfpng check edited/SAMPLE.WAX"
"$bin/dfpng" pack pictures edited/SAMPLE.WAX 2>&1 | indent
"$bin/dfpng" check edited/SAMPLE.WAX 2>/dev/null | tail -n 1 | indent
cp gob/BEMYPAL.PAL edited/
keys=""
for ((i = 1; i < frames; i++)); do keys+="up,"; done
(cd edited && DFKIT_VIDEO=headless DFKIT_KEYS=${keys}esc DFKIT_CAPTURE=../quilp-edited "$bin/quilp" SAMPLE.WAX) |
  indent
pairs=()
for ((i = 1; i <= frames; i++)); do
  shot=$(printf '%06d.png' "$i")
  pairs+=("quilp/$shot" "quilp-edited/$shot")
done
"$tools/make_contact_sheet" edited-sheet.png 2 "${pairs[@]}" | indent
echo "   the original (left) and the edited sprite (right), frame by frame: $out/edited-sheet.png"
done_step "dfpng      unpacked SAMPLE.WAX, drew a border into cell 1, packed edited/SAMPLE.WAX: edited-sheet.png"

say "9. gobpack: the edited sprite packed back into the demo GOB, then listed"
mkdir packed
cp DEMO.GOB packed/BEFORE.GOB
run "gobpack add DEMO.GOB edited/SAMPLE.WAX    # replaces the entry SAMPLE.WAX in place"
"$bin/gobpack" add DEMO.GOB edited/SAMPLE.WAX | indent
run "gobpack list DEMO.GOB"
"$bin/gobpack" list DEMO.GOB | indent
run "gobpack extract DEMO.GOB sample.wax -C packed/out && cmp packed/out/SAMPLE.WAX edited/SAMPLE.WAX"
"$bin/gobpack" extract DEMO.GOB sample.wax -C packed/out | indent
cmp packed/out/SAMPLE.WAX edited/SAMPLE.WAX || { echo "demo: gobpack's entry differs" >&2; exit 1; }
run "(cd gob && gobpack create ../packed/REPACKED.GOB \$(gobpack list ../packed/BEFORE.GOB)) && cmp packed/REPACKED.GOB packed/BEFORE.GOB"
(cd gob && "$bin/gobpack" create ../packed/REPACKED.GOB $("$bin/gobpack" list ../packed/BEFORE.GOB)) | indent
if cmp packed/REPACKED.GOB packed/BEFORE.GOB; then
  echo "   goblist's extraction packed again in directory order is the original archive byte for byte"
else
  echo "demo: gobpack's archive differs" >&2
  exit 1
fi
done_step "gobpack    packed the edited SAMPLE.WAX into DEMO.GOB: $("$bin/gobpack" list DEMO.GOB | wc -l) entries; the original archive re-packed identically (cmp)"

say "10. wadlevel: a Freedoom map made a mission archive, listed and drawn with its objects"
mkdir mission
if [ -r "$freedoom" ]; then
  run "wadlevel $freedoom MAP01 --palette gob/BEMYPAL.PAL -o mission/MAP01.GOB"
  "$bin/wadlevel" "$freedoom" MAP01 --palette gob/BEMYPAL.PAL -o mission/MAP01.GOB > mission/report.txt
  # The report's first line, its summary after the lines of the files, then its counts.
  { head -n 1 mission/report.txt; grep -v '^  ' mission/report.txt | sed -n '2,6p'; } | indent
  echo "   ... $(grep -c '^left out\|^approximated\|^missing' mission/report.txt) kinds left out or approximated in mission/report.txt"
  run "gobpack list mission/MAP01.GOB"
  entries=$("$bin/gobpack" list mission/MAP01.GOB | wc -l)
  "$bin/gobpack" list mission/MAP01.GOB | head -n 7 | indent
  echo "   ... $entries entries"
  run "levpng mission/MAP01.GOB mission/map01.png"
  "$bin/levpng" mission/MAP01.GOB mission/map01.png | indent
  echo "   the mission's map with its player, enemies, items and exit: $out/mission/map01.png"
  done_step "wadlevel   made MAP01 of $freedoom a mission: mission/MAP01.GOB ($entries entries), drawn as mission/map01.png"
else
  echo "   the freedoom package is not installed: a mission needs a WAD with its textures"
  done_step "wadlevel   skipped: no Freedoom WAD"
fi

# levcheck on a level that has to pass (status 0): its warnings counted by check, and
# the summary line.   check_clean INPUT WHOSE [COMMENT]
check_clean() {
  run "levcheck $1${3:+    # $3}"
  local status=0
  "$bin/levcheck" "$1" > check/report.txt || status=$?
  [ "$status" -eq 0 ] || { echo "demo: levcheck found errors in $2 (status $status)" >&2; exit 1; }
  echo "   status 0; $(grep -c ': warning: ' check/report.txt) warnings by check, and the summary line:"
  sed -n 's/^.*: warning: \([a-z.-]*\): .*$/\1/p' check/report.txt | sort | uniq -c | indent
  tail -n 1 check/report.txt | indent
}

# levcheck on a copy with a planted fault, which it has to find (status 1).
#   check_planted INPUT WHAT-THE-GAME-WOULD-DO
check_planted() {
  run "levcheck $1 --quiet"
  local status=0
  "$bin/levcheck" "$1" --quiet | indent || status=$?
  [ "$status" -eq 1 ] || { echo "demo: levcheck missed the planted fault (status $status)" >&2; exit 1; }
  echo "   status 1: the game would $2 the level"
}

say "11. levcheck: the mission wadlevel made, and a copy with a planted fault"
mkdir check
if [ -r mission/MAP01.GOB ]; then
  check_clean mission/MAP01.GOB "wadlevel's mission"
  run "gobpack extract mission/MAP01.GOB SECBASE.INF -C check    # then its items count made one short"
  "$bin/gobpack" extract mission/MAP01.GOB SECBASE.INF -C check > /dev/null
  awk '/^items [0-9]+\r?$/ { sub(/[0-9]+/, $2 - 1) } { print }' check/SECBASE.INF > check/INF.TXT
  mv check/INF.TXT check/SECBASE.INF
  cp mission/MAP01.GOB check/BROKEN.GOB
  run "gobpack add check/BROKEN.GOB check/SECBASE.INF"
  "$bin/gobpack" add check/BROKEN.GOB check/SECBASE.INF > /dev/null
  check_planted check/BROKEN.GOB "not load"
  done_step "levcheck   checked mission/MAP01.GOB (status 0) and found the items count planted one short in a copy (status 1)"
else
  check_clean lev/secbase.lev "gorvex's level" \
    "only the geometry: textures, objects, scripts and goals are not there"
  run "printf ' ' | cat - lev/secbase.lev > check/SECBASE.LEV    # a blank before LEV 2.1"
  printf ' ' | cat - lev/secbase.lev > check/SECBASE.LEV
  check_planted check/SECBASE.LEV "refuse"
  done_step "levcheck   checked lev/secbase.lev (status 0) and found the blank planted before LEV 2.1 in a copy (status 1)"
fi

end=$(now_ms)
ms=$((end - start))
say "Summary"
for line in "${ran[@]}"; do echo "   $line"; done
echo "   outputs: $out (PNG files: $(find . -name '*.png' -o -name '*.PNG' | wc -l))"
printf '   time taken: %d.%03d s\n' $((ms / 1000)) $((ms % 1000))
