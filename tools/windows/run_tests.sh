#!/usr/bin/env bash
# make windows-test: the Windows build's tests under Wine, in a Wine prefix made for this
# run and removed after it. Four parts: the cross-built GoogleTest programs (each run
# whole, TEST_JOBS at a time), the table of every program run as Linux and Windows
# builds on the same inputs (compare_outputs.sh), a dialogue on Wine's console
# (console_check.sh) and the real window under Xvfb (window_check.sh with the Windows
# window_check.exe).
# Usage: run_tests.sh LINUX-BUILD WINDOWS-BUILD
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
jobs=${TEST_JOBS:-4}
export WINEDEBUG=-all
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/dfkit-wine.XXXXXX")
export WINEPREFIX
logs=$windows/test-logs
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
rm -rf "$logs"
mkdir -p "$logs"

start=$SECONDS
# A fresh prefix; the tests' programs need nothing else installed in it. Wine's display
# settings stay empty so that the console tests never see a window.
env -u DISPLAY wineboot -i >/dev/null 2>&1
wineserver -w
echo "windows-test: Wine prefix made in $((SECONDS - start)) s"

# 1. The GoogleTest programs, each a whole run in the build directory (the working
# directory the Linux tests have too). A program's summary line says how many passed.
start=$SECONDS
# The console test needs a console to run on: the console check (part 3) runs it.
for exe in "$windows"/tests/*_test.exe; do
  [ "$(basename "$exe")" = windows_console_test.exe ] || echo "$exe"
done >"$logs/list"
# The single tests that need a POSIX-only thing are left out (tests/windows_tests.cmake).
excluded=$(cat "$windows/tests/windows_excluded_tests.txt")
echo "windows-test: left out as POSIX-only: ${excluded//:/ }"
export excluded
run_one() {
  local exe=$1 name
  name=$(basename "$exe" .exe)
  if (cd "$2" && env -u DISPLAY timeout 600 wine "$exe" --gtest_brief=1 --gtest_filter="-$excluded" \
    >"$3/$name.log" 2>&1); then
    echo "pass $name"
  else
    echo "FAIL $name"
  fi
}
export -f run_one
xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$windows" "$logs" <"$logs/list" | sort >"$logs/summary"
passed=0
failed=0
for log in "$logs"/*_test.log; do
  n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log")
  passed=$((passed + ${n:-0}))
  f=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) tests\{0,1\}, listed below.*/\1/p' "$log")
  failed=$((failed + ${f:-0}))
done
programs_failed=$(grep -c '^FAIL' "$logs/summary" || true)
if [ "$programs_failed" -gt 0 ]; then
  grep '^FAIL' "$logs/summary" | while read -r _ name; do
    echo "---- $name"
    grep -E '^\[  FAILED  \]|Failure|error' "$logs/$name.log" | head -n 30
  done
  # A program that died before its summary counts as one failure at least.
  [ "$failed" -ge "$programs_failed" ] || failed=$programs_failed
fi
echo "windows-test: GoogleTest under Wine: $passed passed, $failed failed, $(wc -l <"$logs/list") programs, $((SECONDS - start)) s"

# 2. Every program, Linux build against the programs of the zip, unpacked alone.
start=$SECONDS
zip=$(ls "$windows"/dfkit-*-win64.zip)
rm -rf "$windows/unpacked"
mkdir -p "$windows/unpacked"
unzip -q "$zip" -d "$windows/unpacked"
compare_status=0
bash "$root/tools/windows/compare_outputs.sh" "$linux" "$windows" "$windows/unpacked/$(basename "$zip" .zip)" \
  >"$logs/compare.log" 2>&1 || compare_status=$?
grep -v '^same ' "$logs/compare.log" || true
compare_passed=$(sed -n 's/^compare_outputs: \([0-9]*\) passed, \([0-9]*\) failed$/\1/p' "$logs/compare.log")
compare_failed=$(sed -n 's/^compare_outputs: \([0-9]*\) passed, \([0-9]*\) failed$/\2/p' "$logs/compare.log")
# A table that stopped before its end counts as a failure.
[ -n "$compare_passed" ] || { compare_passed=0; compare_failed=1; }
[ "$compare_status" -eq 0 ] || [ "$compare_failed" -gt 0 ] || compare_failed=1
echo "windows-test: outputs compared in $((SECONDS - start)) s"

# 3. A person at Wine's console: line editing, key waits, clears, names beyond ASCII and
# Ctrl-C; and the console functions' test, which needs a console.
start=$SECONDS
console_status=0
bash "$root/tools/windows/console_check.sh" "$windows/unpacked/$(basename "$zip" .zip)/waxdump.exe" \
  "$windows/compare/inputs" "$windows/tests/windows_console_test.exe" || console_status=$?
echo "windows-test: console check in $((SECONDS - start)) s"

# 4. The real window, on a private Xvfb server. Wine's own processes started so far
# have no display; they are ended, so that the window's find the server's.
start=$SECONDS
wineserver -k 2>/dev/null || true
wineserver -w
wrapper=$windows/tools/window_check_wine
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$windows/tools/window_check.exe" >"$wrapper"
chmod +x "$wrapper"
window_status=0
bash "$root/tools/window_check.sh" "$wrapper" || window_status=$?
echo "windows-test: window check in $((SECONDS - start)) s"

total_passed=$((passed + compare_passed + (console_status == 0) + (window_status == 0)))
total_failed=$((failed + compare_failed + (console_status != 0) + (window_status != 0)))
echo "windows-test: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
