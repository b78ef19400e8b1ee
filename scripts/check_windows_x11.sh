#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens both windows on a virtual X server (Xvfb) through Qt's xcb platform, as a desktop shows them
# and unlike the headless tests. Transfold: the window maps at its place and size, Draw fills the
# thumbnails, SAVE writes its bitmaps and shows its message, END closes it with status 0. Loopsmith:
# the window maps and shows a picture. For both, nothing may appear on standard error from start to
# close (started without XDG_RUNTIME_DIR, as under a bare X session). Then both windows' test
# suites run on the same server through xcb. Screenshots of each step are kept in OUT_DIR.
# scripts/check_loopsmith_x11.sh drives Loopsmith's window further (files handed over, Make).
# Usage: check_windows_x11.sh [BUILD_DIR] [OUT_DIR]   (defaults: build-test, BUILD_DIR/x11-check)
# Needs xvfb, xdotool and ImageMagick (`bash scripts/setup.sh --x11`); runs apart from
# scripts/test.sh. Everything it starts is ended, and everything it writes outside OUT_DIR is removed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --x11
build=$(realpath "${1:-build-test}")
out=$(realpath -m "${2:-$build/x11-check}")
for program in transfold/transfold transfold/bmp2png loopsmith/loopsmith loopsmith/loopsmith-window; do
  if [[ ! -x "$build/$program" ]]; then
    echo "check_windows_x11: $build/$program is missing; build first (cmake --build --preset default)" >&2
    exit 1
  fi
done
mkdir -p "$out"
source scripts/x11_lib.sh check_windows_x11
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

x11_start_xvfb
unset QT_QPA_PLATFORM XDG_RUNTIME_DIR
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" LANG=C.UTF-8 LC_ALL=C.UTF-8
# a temporary folder of its own: Loopsmith keeps one window per user there, and a window the user
# has open elsewhere must not take this start's place
tmpdir="${TMPDIR:-/tmp}"
export TMPDIR="$work/tmp"
mkdir -p "$HOME" "$TMPDIR"

# The window's id once it is mapped; empty after 20 seconds.
WaitForWindow() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1 || true
}
Shot() {
  import -window root "$out/$1.png"
}
# The standard deviation of a screen region (WxH+X+Y) of a screenshot: 0 for one flat colour.
Spread() {
  convert "$out/$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:standard_deviation]' info:
}
# The mean absolute difference of one region in two screenshots: 0 when nothing changed.
Changed() {
  convert "$out/$1.png" "$out/$2.png" -crop "$3" +repage -compose difference -composite \
    -colorspace Gray -format '%[fx:mean]' info:
}
Positive() {
  awk -v v="$1" 'BEGIN { exit !(v > 0.001) }'
}

# Transfold, from a folder of its own so that AniBase is made there.
tf="$work/transfold"
mkdir -p "$tf"
cp "$build/transfold/transfold" "$build/transfold/bmp2png" "$tf/"
cp "$build/transfold/transfoldHelp.htm" "$tf/" 2>/dev/null || true
"$tf/transfold" >"$work/transfold.out" 2>"$work/transfold.err" &
tfpid=$!
pids+=("$tfpid")
window=$(WaitForWindow '^Transfold 1\.0$')
if [[ -z "$window" ]]; then
  fail "Transfold: no window within 20 seconds"
else
  sleep 1
  Shot transfold-start
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # no window manager: the window's inner frame lies at the window's own place
  [[ "$X,$Y" == "31,38" ]] || fail "Transfold: window at $X,$Y, not 31,38"
  [[ "$WIDTH" == 754 ]] || fail "Transfold: window $WIDTH wide, not 754"
  menu=$((HEIGHT - 549)) # the menu bar above the fixed 754 x 549 inner frame
  ((menu > 10 && menu < 40)) || fail "Transfold: window $WIDTH x $HEIGHT leaves a menu bar of $menu pixels"
  Positive "$(Spread transfold-start "${WIDTH}x${HEIGHT}+$X+$Y")" || fail "Transfold: the window is blank"
  # Draw (408, 520; 81 x 23) and SAVE (496, 520) in the inner frame
  thumbs="730x310+$((X + 8))+$((Y + menu + 180))"
  xdotool mousemove --window "$window" 448 $((menu + 531)) click 1
  sleep 1
  Shot transfold-draw
  Positive "$(Changed transfold-start transfold-draw "$thumbs")" || fail "Transfold: Draw left the thumbnails as they were"
  xdotool mousemove --window "$window" 536 $((menu + 531)) click 1
  sleep 1
  Shot transfold-save
  saved=$(find "$tf/AniBase" -name 'fade*.bmp' 2>/dev/null | wc -l)
  [[ "$saved" == 6 ]] || fail "Transfold: SAVE wrote $saved bitmaps, not 6"
  Positive "$(Changed transfold-draw transfold-save "$thumbs")" || fail "Transfold: SAVE showed no message"
  xdotool key Return
  sleep 0.5
  xdotool mousemove --window "$window" 712 $((menu + 531)) click 1 # END
  for _ in $(seq 50); do
    kill -0 "$tfpid" 2>/dev/null || break
    sleep 0.1
  done
fi
if kill -0 "$tfpid" 2>/dev/null; then
  fail "Transfold: END did not close the window"
  kill "$tfpid"
fi
status=0
wait "$tfpid" || status=$?
[[ -z "$window" || "$status" == 0 ]] || fail "Transfold: ended with status $status"
if [[ -s "$work/transfold.err" ]]; then
  fail "Transfold printed on standard error:"
  cat "$work/transfold.err" >&2
fi

# Loopsmith, likewise in a folder of its own; closed by a signal, as it has no END button (the
# launcher runs the window's program in its own process).
ls="$work/loopsmith"
mkdir -p "$ls"
cp "$build/loopsmith/loopsmith" "$build/loopsmith/loopsmith-window" "$ls/"
"$ls/loopsmith" >"$work/loopsmith.out" 2>"$work/loopsmith.err" &
lspid=$!
pids+=("$lspid")
window=$(WaitForWindow '[Ll]oopsmith')
if [[ -z "$window" ]]; then
  fail "Loopsmith: no window within 20 seconds"
else
  sleep 1
  Shot loopsmith-start
  eval "$(xdotool getwindowgeometry --shell "$window")"
  Positive "$(Spread loopsmith-start "${WIDTH}x${HEIGHT}+$X+$Y")" || fail "Loopsmith: the window is blank"
fi
kill "$lspid" 2>/dev/null || true
wait "$lspid" 2>/dev/null || true
if [[ -s "$work/loopsmith.err" ]]; then
  fail "Loopsmith printed on standard error:"
  cat "$work/loopsmith.err" >&2
fi

# The window tests once more, on this X server rather than offscreen: the layout they pin, the
# clicks, drops and key presses they drive hold under the platform the users have. Xvfb alone runs
# no window manager, so nothing maximises a window or gives a shown one the keyboard focus: the
# tests of a maximised window and of the focus a click gives run offscreen only.
needs_manager='-*Maximized*:FormMainColorEntry.TypedColourPreviewsWhenWholeAndEnterPicksIt'
for tests in transfold/tests/window/transfold_window_tests loopsmith/tests/window/loopsmith_window_tests; do
  if [[ -x "$build/$tests" ]]; then
    # the caller's temporary folder, as the suites have under ctest: some pin how its paths are shown
    if ! TMPDIR="$tmpdir" QT_QPA_PLATFORM=xcb timeout 600 "$build/$tests" --gtest_brief=1 --gtest_filter="$needs_manager" >"$work/tests.log" 2>&1; then
      fail "$tests under xcb:"
      grep -E '^\[  FAILED  \]|Failure' "$work/tests.log" >&2 || tail -n 20 "$work/tests.log" >&2
    fi
  fi
done

if ((failures > 0)); then
  echo "check_windows_x11: $failures failures; screenshots in $out" >&2
  exit 1
fi
echo "check_windows_x11: both windows open cleanly under X11 and their tests pass through xcb; screenshots in $out"
