#!/usr/bin/env bash
# The console check: the Windows programs under Wine on a real console (a terminal of a
# private tmux server), as a person uses it. waxdump.exe: a name typed with a correction
# (the console's own line editing), key waits (an arrow key counts once), clears that
# clear rather than show as text, then Ctrl-C, which must end the program with status
# 130 and leave the console as it was; a name beyond ASCII typed and shown back as it
# was typed. Then windows_console_test.exe, the console functions that stand in for
# escape sequences, which need a console of their own to run on.
#   console_check.sh WAXDUMP.EXE DIR-WITH-SAMPLE.WAX CONSOLE-TEST.EXE     (WINEPREFIX set)
set -euo pipefail
exe=$(realpath "$1")
dir=$(realpath "$2")
console_test=$(realpath "$3")
: "${WINEPREFIX:?console_check.sh runs under a Wine prefix}"
# Keys and screens beyond ASCII pass through tmux and Wine as UTF-8.
export LC_ALL=C.UTF-8
socket=dfkit-console-$$
tmux_() { tmux -L "$socket" "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null || true; }
trap cleanup EXIT
fail() {
  echo "console check: $*" >&2
  tmux_ capture-pane -p -S - -t check 2>/dev/null | grep -v '^$' | tail -n 15 | sed 's/^/  | /' >&2
  exit 1
}
screen() { tmux_ capture-pane -p -S - -t check; }
# wait_for TEXT COUNT: until the screen shows TEXT at least COUNT times (60 s at most).
wait_for() {
  for _ in $(seq 600); do
    [ "$(screen | grep -c -F -- "$1" || true)" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "no \"$1\" (x$2) on the screen"
}
# start COMMAND...: a new console running the Windows program, its status shown after it.
start() {
  tmux_ kill-session -t check 2>/dev/null || true
  tmux_ new-session -d -s check -x 100 -y 40 \
    "env -u DISPLAY WINEDEBUG=-all wine $*; echo STATUS=\$?; sleep 600"
}
status() {
  wait_for "STATUS=" 1
  screen | grep -o 'STATUS=[0-9]*' | head -n 1 | cut -d= -f2
}

cd "$dir"
start "'$exe'"
wait_for "What WAX do you want to load?" 1
tmux_ send-keys -t check "SAMPLX" BSpace "E.WAX" Enter
wait_for "Press a key to continue to Wax 0" 1
tmux_ send-keys -t check Up
wait_for "Press a key to continue" 2
# One key press more would show a third wait; the arrow must have counted once.
sleep 1
[ "$(screen | grep -c "Press a key to continue")" -eq 2 ] || fail "an arrow key counted more than once"
# A clear is done, not shown as its escape sequence.
! screen | grep -q -F '[2J' || fail "a clear of the screen shows as text"
tmux_ send-keys -t check C-c
s=$(status)
[ "$s" = 130 ] || fail "Ctrl-C ended waxdump with status $s, not 130"

start "'$exe'"
wait_for "What WAX do you want to load?" 1
tmux_ send-keys -t check "Ärger Ö.WAX" Enter
wait_for "waxdump: cannot open Ärger Ö.WAX" 1
s=$(status)
[ "$s" = 1 ] || fail "waxdump ended with status $s on a missing file, not 1"

start "'$console_test'"
s=$(status)
[ "$s" = 0 ] || fail "the console functions' test ended with status $s"
wait_for "AÄCD" 1
echo "console check: line editing, key waits, clears, names beyond ASCII and Ctrl-C (status 130)" \
  "on Wine's console; the console functions in place of escape sequences"
