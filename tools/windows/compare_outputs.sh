#!/usr/bin/env bash
# Runs every program of the toolkit twice on the same inputs, once as built for Linux and
# once as the Windows .exe under Wine, and compares what each run gives byte for byte:
# standard output, standard error, the exit status and every file left in its working
# directory. Usage: compare_outputs.sh LINUX-BUILD WINDOWS-BUILD [EXE-DIR]
# EXE-DIR holds the .exe files to run (default WINDOWS-BUILD/bin; make windows-test
# gives the unpacked zip, so that what is shipped is what is compared).
# Each case below is one line of the table: a name, the program, a file of standard
# input (or -), NAME=value settings up to --, then the arguments. Two other settings:
# DIR: runs the program in that directory; +paths marks a case whose messages name
# paths the program joined, which take the system's own separator (\ on Windows): the
# Windows side's messages are compared with \ read as /; +glob gives the arguments'
# wildcards to the Linux side expanded as its shell would (in the C locale), to the
# Windows side as cmd does, unexpanded.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
exes=$(cd "${3:-$windows/bin}" && pwd)
work=$windows/compare
freedoom=/usr/share/games/doom/freedoom2.wad
export WINEDEBUG=-all
: "${WINEPREFIX:?compare_outputs.sh runs under a Wine prefix (tools/windows/run_tests.sh makes one)}"

rm -rf "$work"
inputs=$work/inputs
mkdir -p "$inputs"

# The inputs, made by the project's own generators (the Linux build of them).
(
  cd "$inputs"
  "$linux/tools/make_demo_gob" DEMO.GOB >/dev/null
  mkdir gob && (cd gob && "$linux/bin/goblist" ../DEMO.GOB >/dev/null)
  cp gob/SAMPLE.WAX gob/BEMYPAL.PAL .
  "$linux/tools/make_sample_wax" OTHER.WAX 7 >/dev/null
  "$linux/tools/make_sample_wad" sample.wad >/dev/null
  mkdir pacs && "$linux/tools/make_sample_pacs" pacs 3 8 "3,20000" >/dev/null
  [ -r "$freedoom" ] && ln -s "$freedoom" freedoom2.wad
  printf 'SAMPLE.WAX\n' >wax.in
  printf 'gob\\SAMPLE.WAX\n' >wax-backslash.in
  printf 'no-such.wax\n' >missing.in
  # Names beyond ASCII, in UTF-8 on both hosts.
  cp DEMO.GOB 'Ärchiv é.GOB'
  cp SAMPLE.WAX 'Spräjt.WAX'
  printf 'spräjt.wax\n' >utf8.in
  printf 'nö-such.wax\n' >utf8-missing.in
  : >empty.in
  { echo SAMPLE.WAX; for i in $(seq 1 99); do printf 'fme/F%03d.FME\n' "$i"; done; } >kestrum.in
  mkdir out fme && "$linux/bin/kestrum" <kestrum.in >/dev/null 2>&1
  { printf 'SAMPLE.WAX\nREBUILT.WAX\n'; ls fme/*.FME | sort; } >tarnwick.in
  # An entry's name held by a read-only file, which goblist leaves alone.
  mkdir ro && printf 'keep' >ro/RINGS1.FME && chmod 444 ro/RINGS1.FME
  # A read-only file that tarnwick's new WAX replaces (and that stays read-only).
  cp OTHER.WAX LOCKED.WAX && chmod 444 LOCKED.WAX
  { printf 'SAMPLE.WAX\nLOCKED.WAX\n'; ls fme/*.FME | sort; } >tarnwick-locked.in
  "$linux/bin/dfpng" unpack SAMPLE.WAX pics --palette BEMYPAL.PAL >/dev/null 2>&1
  mkdir lev && (cd lev && "$linux/bin/gorvex" ../sample.wad MAP01 >/dev/null 2>&1)
  # A mission archive of gorvex's level, and a copy of the level with a blank planted
  # before its magic line.
  mkdir mission && cp lev/secbase.lev mission/SECBASE.LEV
  (cd mission && "$linux/bin/gobpack" create ../MISSION.GOB SECBASE.LEV >/dev/null)
  mkdir planted && { printf ' '; cat lev/secbase.lev; } >planted/SECBASE.LEV
  if [ -r "$freedoom" ]; then
    "$linux/bin/wadlevel" freedoom2.wad MAP01 --palette BEMYPAL.PAL -o MAP01.GOB >/dev/null
  fi
)

failures=0
cases=0
# run_case NAME PROGRAM STDIN [NAME=value...] -- ARGS...
run_case() {
  local name=$1 program=$2 input=$3
  shift 3
  local settings=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  shift
  cases=$((cases + 1))
  local side dir cwd
  for side in linux windows; do
    dir=$work/$name/$side
    mkdir -p "$dir"
    cp -a "$inputs/." "$dir/files"
    local cmd
    if [ $side = linux ]; then cmd=("$linux/bin/$program"); else cmd=(wine "$exes/$program.exe"); fi
    cwd=$dir/files
    # A name of the form DIR: as the first setting runs the program in that directory.
    if [ ${#settings[@]} -gt 0 ] && [[ ${settings[0]} == *: ]]; then
      cwd=$cwd/${settings[0]%:}
    fi
    local envs=() joined_paths=0 glob=0
    [ ${#settings[@]} -gt 0 ] && for s in "${settings[@]}"; do
      case $s in
        *:) ;;
        +paths) joined_paths=1 ;;
        +glob) glob=1 ;;
        *) envs+=("$s") ;;
      esac
    done
    local args=("$@") a matches
    if [ $side = linux ] && [ $glob = 1 ]; then
      args=()
      for a in "$@"; do
        if [[ $a == *[*?]* ]]; then
          mapfile -t matches < <(cd "$cwd" && compgen -G "$a" | LC_ALL=C sort)
          args+=("${matches[@]}")
        else
          args+=("$a")
        fi
      done
    fi
    local status=0
    if [ "$input" = - ]; then
      (cd "$cwd" && env ${envs[@]+"${envs[@]}"} "${cmd[@]}" ${args[@]+"${args[@]}"} </dev/null >"$dir/out" 2>"$dir/err") || status=$?
    else
      (cd "$cwd" && env ${envs[@]+"${envs[@]}"} "${cmd[@]}" ${args[@]+"${args[@]}"} <"$inputs/$input" >"$dir/out" 2>"$dir/err") || status=$?
    fi
    echo "$status" >"$dir/status"
    if [ $side = windows ] && [ $joined_paths = 1 ]; then
      sed -i 's|\\|/|g' "$dir/out" "$dir/err"
    fi
  done
  if diff -r "$work/$name/linux" "$work/$name/windows" >"$work/$name.diff" 2>&1; then
    echo "same  $name"
    rm -f "$work/$name.diff"
  else
    echo "DIFF  $name (see $work/$name.diff)"
    head -n 20 "$work/$name.diff" | sed 's/^/      /'
    failures=$((failures + 1))
  fi
}

captures="DFKIT_VIDEO=headless"
quilp_keys="up,up,up,down,f12,up,up,up,up,up,up,up,up,up,up,up,up,esc"

run_case waxdump-dialogue      waxdump  wax.in           -- 
run_case waxdump-backslash     waxdump  wax-backslash.in -- 
run_case waxdump-missing       waxdump  missing.in       -- 
run_case waxdump-end-of-input  waxdump  empty.in         -- 
run_case waxdump-version       waxdump  -                -- --version
run_case waxdump-utf8-name     waxdump  utf8.in          -- 
run_case waxdump-utf8-missing  waxdump  utf8-missing.in  -- 
run_case kestrum-fme           kestrum  kestrum.in       -- 
run_case kestrum-missing       kestrum  missing.in       -- 
run_case tarnwick-rebuild      tarnwick tarnwick.in      -- 
run_case tarnwick-read-only    tarnwick tarnwick-locked.in -- 
run_case tarnwick-end-of-input tarnwick empty.in         -- 
run_case tarnwick-help         tarnwick -                -- --help
run_case goblist-extract       goblist  -                out: -- ../DEMO.GOB
run_case goblist-missing       goblist  -                -- NOSUCH.GOB
run_case goblist-read-only     goblist  -                ro: -- ../DEMO.GOB
run_case goblist-utf8-name     goblist  -                out: -- '../Ärchiv é.GOB'
run_case goblist-usage         goblist  -                -- 
run_case gorvex-sample         gorvex   -                -- sample MAP01
run_case gorvex-sample-t       gorvex   -                -- sample MAP01 /t
run_case gorvex-no-map         gorvex   -                -- sample MAP09
run_case gorvex-usage          gorvex   -                -- 
if [ -r "$freedoom" ]; then
  for map in MAP01 MAP07; do
    run_case "gorvex-freedoom-$map"   gorvex - -- freedoom2.wad "$map"
    run_case "gorvex-freedoom-$map-t" gorvex - -- freedoom2.wad "$map" /t
  done
fi
run_case levpng-picture  levpng - -- lev/secbase.lev level.png
run_case levpng-marked   levpng - -- lev/secbase.lev marked.png --size 256 --sector 0
run_case levpng-missing  levpng - -- NOSUCH.LEV level.png
run_case levpng-usage    levpng - -- 
run_case levcheck-level    levcheck - -- lev/secbase.lev
run_case levcheck-archive  levcheck - -- MISSION.GOB --with DEMO.GOB --format json
run_case levcheck-planted  levcheck - -- planted/SECBASE.LEV --quiet
run_case levcheck-neither  levcheck - -- BEMYPAL.PAL
run_case levcheck-usage    levcheck - -- 
run_case wadlevel-no-map      wadlevel - -- sample.wad MAP09 --palette BEMYPAL.PAL
run_case wadlevel-bad-palette wadlevel - -- sample.wad MAP01 --palette SAMPLE.WAX
run_case wadlevel-usage       wadlevel - -- sample.wad
if [ -r "$freedoom" ]; then
  run_case wadlevel-freedoom wadlevel - -- freedoom2.wad MAP01 --palette BEMYPAL.PAL --verbose
  run_case levpng-mission    levpng   - -- MAP01.GOB map01.png --size 512
fi
run_case dfpng-unpack    dfpng  - -- unpack SAMPLE.WAX pictures --palette BEMYPAL.PAL
run_case dfpng-pack      dfpng  - -- pack pics PACKED.WAX
run_case dfpng-check     dfpng  - -- check SAMPLE.WAX
run_case dfpng-palette   dfpng  - -- palette BEMYPAL.PAL colours.gpl
run_case dfpng-pal-png   dfpng  - -- palette BEMYPAL.PAL colours.png
run_case dfpng-missing   dfpng  - -- unpack NOSUCH.WAX pictures
run_case dfpng-usage     dfpng  - -- 
run_case gobpack-create  gobpack - gob: -- create ../NEW.GOB SAMPLE.WAX BEMYPAL.PAL
run_case gobpack-wildcards gobpack - gob: +glob -- create ../NEW.GOB '*.FME' 'SAMPLE.WA?'
run_case gobpack-list    gobpack - -- list DEMO.GOB
run_case gobpack-extract gobpack - +paths -- extract DEMO.GOB -C unpacked
run_case gobpack-add     gobpack - -- add DEMO.GOB OTHER.WAX
run_case gobpack-remove  gobpack - -- remove DEMO.GOB SAMPLE.WAX
run_case gobpack-bad     gobpack - -- add NOSUCH.GOB OTHER.WAX
run_case gobpack-usage   gobpack - -- 
run_case quilp-frames   quilp  - $captures DFKIT_KEYS=$quilp_keys DFKIT_CAPTURE=shots -- SAMPLE.WAX
run_case quilp-lower    quilp  - $captures DFKIT_KEYS=esc DFKIT_CAPTURE=shots -- other.wax
run_case quilp-missing  quilp  - $captures DFKIT_KEYS=esc -- NOSUCH.WAX
run_case quilp-machine  quilp  - $captures DFKIT_MACHINE=card=0 DFKIT_KEYS=esc -- SAMPLE.WAX
run_case dorven-play    dorven - pacs: $captures DFKIT_KEYS=+40 DFKIT_CAPTURE=../shots -- 
run_case dorven-no-pacs dorven - $captures DFKIT_KEYS=+5 -- 

# Every program of the toolkit has its cases here: a program added without one fails.
for program in $(grep -v "^#" "$root/programs.txt"); do
  if ! grep -q "^run_case [^ ]* *$program " "$0"; then
    echo "MISS  $program has no case in this table"
    cases=$((cases + 1))
    failures=$((failures + 1))
  fi
done

echo "compare_outputs: $((cases - failures)) passed, $failures failed"
[ $failures -eq 0 ]
