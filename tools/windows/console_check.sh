#!/usr/bin/env bash
# The console check: waxdump.exe under Wine on a real console (a terminal of a private
# tmux server), as a person uses it: a name typed with a correction (the console's own
# line editing), key waits (an arrow key counts once), then Ctrl-C, which must end the
# program with status 130 and leave the console as it was.
#   console_check.sh WAXDUMP.EXE DIR-WITH-SAMPLE.WAX     (WINEPREFIX set)
set -euo pipefail
exe=$(realpath "$1")
dir=$(realpath "$2")
: "${WINEPREFIX:?console_check.sh runs under a Wine prefix}"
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
    [ "$(screen | grep -c -- "$1" || true)" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "no \"$1\" (x$2) on the screen"
}

cd "$dir"
tmux_ new-session -d -s check -x 100 -y 40 \
  "env -u DISPLAY WINEDEBUG=-all wine '$exe'; echo STATUS=\$?; sleep 600"
wait_for "What WAX do you want to load?" 1
tmux_ send-keys -t check "SAMPLX" BSpace "E.WAX" Enter
wait_for "Press a key to continue to Wax 0" 1
tmux_ send-keys -t check Up
wait_for "Press a key to continue" 2
# One key press more would show a third wait; the arrow must have counted once.
sleep 1
[ "$(screen | grep -c "Press a key to continue")" -eq 2 ] || fail "an arrow key counted more than once"
tmux_ send-keys -t check C-c
wait_for "STATUS=" 1
status=$(screen | grep -o 'STATUS=[0-9]*' | head -n 1 | cut -d= -f2)
[ "$status" = 130 ] || fail "Ctrl-C ended waxdump with status $status, not 130"
echo "console check: line editing, key waits and Ctrl-C (status 130) on Wine's console"
