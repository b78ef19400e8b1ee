#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts one program: loopsmith (default) or transfold.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-loopsmith}"
case "$program" in loopsmith|transfold) ;; *) echo "usage: $0 [loopsmith|transfold]" >&2; exit 2 ;; esac
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=("$program")
# loopsmith starts its window's own program, loopsmith-window, built beside it
[[ "$program" == loopsmith ]] && targets+=(loopsmith-window)
# transfold's BMP to PNG button is enabled when its converter lies beside it
[[ "$program" == transfold ]] && targets+=(bmp2png)
cmake --build build -j"$(nproc)" --target "${targets[@]}"
exec "build/$program/$program"
