# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# What the X11 checks share; they source it as `source scripts/x11_lib.sh NAME`, NAME being the
# check's name for its messages. It sets `work` to a new temporary folder and `pids` to an empty
# list, and at exit ends every process whose id the check added to `pids` and removes `work`.
# x11_start_xvfb then starts the virtual X server.

x11_check=${1:-x11-check}
work=$(mktemp -d "${TMPDIR:-/tmp}/$x11_check.XXXXXX")
pids=()
x11_cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap x11_cleanup EXIT

# Starts Xvfb (1280x1024, 24 bits, no TCP) on a display number it chooses itself, so that a running
# X server is never disturbed, and exports DISPLAY. When it does not start within ten seconds the
# check ends with status 1 and Xvfb's log.
x11_start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
  done
  if [[ ! -s "$work/display" ]]; then
    echo "$x11_check: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
  fi
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
}
