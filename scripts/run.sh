#!/usr/bin/env bash
# Installs what is missing, builds, and starts one program: loopsmith (default) or transfold.
set -euo pipefail
cd "$(dirname "$0")/.."
program="${1:-loopsmith}"
case "$program" in loopsmith|transfold) ;; *) echo "usage: $0 [loopsmith|transfold]" >&2; exit 2 ;; esac
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "$program"
exec "build/$program/$program"
