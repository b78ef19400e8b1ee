#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Loopsmith's window under a real X server (Xvfb), driven as a user drives it with xdotool:
# - the first start shows the window and prints nothing (no line about XDG_RUNTIME_DIR, which
#   is left unset so that the window's own folder under the temporary folder is used);
# - a second `loopsmith f01.gif … f12.gif` hands the twelve frames to that window and ends with
#   status 0 within two seconds;
# - Ctrl+M in the window, a file name typed into the save dialog and Enter make them, with the
#   default options, into one animation of twelve frames, each opaque (disposal 2, no
#   transparent colour) as the frames declare none;
# - after the window is killed, a new start is not blocked by the socket it left.
# Needs xvfb and xdotool: `scripts/setup.sh --x11`. It waits on a display server, so it is a
# check to run by hand, not part of scripts/test.sh.
# Usage: scripts/check_loopsmith_x11.sh [BUILD_DIR]   (default: build-test)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
# the check changes folder, so a relative BUILD_DIR is taken from where it was started
[[ -d "$build" ]] && build=$(cd "$build" && pwd)
program="$build/loopsmith/loopsmith"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "check_loopsmith_x11: $tool is missing (scripts/setup.sh --x11)" >&2; exit 2; }
done
[[ -x "$program" && -x "$build/loopsmith/loopsmith-window" ]] ||
  { echo "check_loopsmith_x11: build loopsmith and loopsmith-window in $build first" >&2; exit 2; }

source "$root/scripts/x11_lib.sh" check_loopsmith_x11

fail() {
  echo "check_loopsmith_x11: $*" >&2
  exit 1
}

x11_start_xvfb

# A user of their own: settings, temporary folder and the window's socket folder under $work.
mkdir -p "$work/home" "$work/config" "$work/tmp" "$work/frames"
export HOME=$work/home XDG_CONFIG_HOME=$work/config TMPDIR=$work/tmp LANG=C.UTF-8
unset XDG_RUNTIME_DIR WAYLAND_DISPLAY QT_QPA_PLATFORM LC_ALL LC_MESSAGES LANGUAGE

# Twelve 1 x 1 GIFs of twelve colours, with no graphic control extension: no transparency.
for i in $(seq 1 12); do
  red=$(printf '\\x%02x' $((i * 20)))
  green=$(printf '\\x%02x' $((255 - i * 20)))
  printf 'GIF89a\x01\x00\x01\x00\x80\x00\x00%b%b\x40\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b' "$red" "$green" \
    >"$work/frames/f$(printf %02d "$i").gif"
done

# The visible main window of the started program (its preview and dialogs have other sizes).
MainWindow() {
  local id
  for id in $(xdotool search --onlyvisible --name '^Loopsmith$' 2>/dev/null); do
    if [[ $(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p') == 476x299 ]]; then
      echo "$id"
      return 0
    fi
  done
  return 1
}

WaitForMainWindow() {
  for _ in $(seq 100); do
    MainWindow && return 0
    sleep 0.1
  done
  return 1
}

cd "$work/frames"
"$program" >"$work/first.out" 2>"$work/first.err" &
first=$!
pids+=("$first")
window=$(WaitForMainWindow) || fail "no window within 10 seconds"
sleep 0.5
[[ -s "$work/first.err" ]] && fail "the first start printed on standard error: $(cat "$work/first.err")"
kill -0 "$first" 2>/dev/null || fail "the window ended by itself"

started=$(date +%s%N)
set +e
timeout 10 "$program" f*.gif >"$work/second.out" 2>"$work/second.err"
status=$?
set -e
took=$((($(date +%s%N) - started) / 1000000))
[[ $status -eq 0 ]] || fail "the second start ended with status $status: $(cat "$work/second.err")"
((took <= 2000)) || fail "the second start took $took ms"
[[ -s "$work/second.err" ]] && fail "the second start printed on standard error: $(cat "$work/second.err")"
[[ $(MainWindow) == "$window" ]] || fail "the second start opened a window of its own"

# Make, as the user does it: Ctrl+M from the keyboard (through the server, as a real key press
# goes, not sent to the window), the output's name typed over the proposed one, Enter.
output="$work/out.gif"
xdotool windowfocus --sync "$window"
xdotool key ctrl+m
dialog=
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    if [[ $id != "$window" ]] && [[ $(xdotool getwindowname "$id") != "Loopsmith Preview" ]]; then
      dialog=$id
    fi
  done
  [[ -n "$dialog" ]] && break
  sleep 0.1
done
[[ -n "$dialog" ]] || fail "Ctrl+M showed no save dialog"
sleep 0.5
xdotool windowfocus --sync "$dialog"
xdotool type --delay 10 "$output"
xdotool key Return
for _ in $(seq 100); do
  [[ -s "$output" ]] && break
  sleep 0.1
done
[[ -s "$output" ]] || fail "Make wrote no $output"
sleep 0.5

# Every graphic control extension: 21 f9 04, packed byte, delay (2 bytes), index, 00.
extensions=$(od -An -v -tx1 "$output" | tr -s ' \n' ' ' |
  grep -o '21 f9 04 [0-9a-f][0-9a-f] [0-9a-f][0-9a-f] [0-9a-f][0-9a-f] [0-9a-f][0-9a-f] 00' || true)
count=$(grep -c . <<<"$extensions" || true)
[[ $count -eq 12 ]] || fail "the animation has $count frames, not 12"
while read -r _ _ _ packed _ _ index _; do
  [[ $packed == 08 && $index == 00 ]] ||
    fail "a frame declaring no transparency was made with packed byte 0x$packed and index $index"
done <<<"$extensions"

# A window that dies leaves its socket behind; the next start must still open a window.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
"$program" >"$work/third.out" 2>"$work/third.err" &
third=$!
pids+=("$third")
WaitForMainWindow >/dev/null || fail "after a killed window, the next start showed no window"
kill -0 "$third" 2>/dev/null || fail "after a killed window, the next start ended at once"
kill -TERM "$third"
wait "$third" 2>/dev/null || true

echo "check_loopsmith_x11: window, hand-over in $took ms, Make of 12 opaque frames and restart after a kill: all well"
