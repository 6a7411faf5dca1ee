#!/usr/bin/env bash
# The window check: on a private Xvfb server, window_check shows its known picture in
# the real SDL window; a screenshot of that window (xwd) must be the picture scaled by
# a whole factor across and stretched to 4:3, as ImageMagick scales expected.png.
#   window_check.sh PATH/TO/window_check
set -euo pipefail
tool=$(realpath "$1")
work=$(mktemp -d)
xvfb_pid=""
tool_pid=""
cleanup() {
  [ -n "$tool_pid" ] && kill "$tool_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window check: $*" >&2; exit 1; }

# Xvfb picks a free display number itself and writes it to the descriptor given.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

# Under the sanitizers, the system libraries behind SDL (D-Bus, the X and GL drivers it
# loads and unloads) keep allocations to the end; their leaks are not ours to find.
env -u DFKIT_VIDEO -u DFKIT_KEYS -u DFKIT_CAPTURE -u DFKIT_MACHINE -u SDL_VIDEODRIVER \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$tool" "$work" >"$work/tool.log" 2>&1 &
tool_pid=$!
for _ in $(seq 200); do [ -e "$work/ready" ] && break; sleep 0.1; done
[ -e "$work/ready" ] || fail "the window did not show: $(cat "$work/tool.log")"

xwd -silent -name window_check -out "$work/shot.xwd" || fail "no screenshot of the window"
touch "$work/done"
wait "$tool_pid" || fail "window_check failed: $(cat "$work/tool.log")"
tool_pid=""

convert "$work/shot.xwd" "$work/shot.png"
read -r width height < <(identify -format '%w %h\n' "$work/shot.png")
factor=$((width / 320))
[ "$factor" -ge 1 ] && [ "$width" -eq $((320 * factor)) ] && [ "$height" -eq $((240 * factor)) ] ||
  fail "window is ${width}x${height}, not 320x240 times a whole factor"
convert "$work/expected.png" -filter point -resize "$((100 * factor))%" \
  -filter triangle -resize "${width}x${height}!" "$work/scaled.png"
differing=$(compare -metric AE -fuzz 8% "$work/shot.png" "$work/scaled.png" null: 2>&1 || true)
limit=$((width * height / 200))
[[ "$differing" =~ ^[0-9]+$ ]] || fail "compare: $differing"
[ "$differing" -le "$limit" ] ||
  fail "$differing of $((width * height)) pixels differ from the scaled picture (at most $limit)"
echo "window check: ${width}x${height} (factor $factor), $differing pixels off the scaled picture"
