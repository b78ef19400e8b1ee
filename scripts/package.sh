#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package loopsmith-transfold into DIR: configures a build for /usr in DIR,
# builds only the installed programs (no tests, no benchmarks) and runs CPack's DEB generator.
#   bash scripts/package.sh DIR      ->  DIR/loopsmith-transfold_VERSION_ARCH.deb
# JOBS sets the number of parallel compile jobs (default: every processor, nproc).
set -euo pipefail
if [[ $# -ne 1 || -z "$1" ]]; then
  echo "usage: bash scripts/package.sh DIR" >&2
  exit 2
fi
cd "$(dirname "$0")/.."
dir=$1

# The targets whose files the package installs. Only these are built: cpack's install step
# builds nothing itself (CMAKE_SKIP_INSTALL_ALL_DEPENDENCY), so a target missing here makes it
# fail on the file it cannot find.
targets=(loopsmith loopsmith-window transfold bmp2png)

cmake -S . -B "$dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_APPS=ON \
  -DBUILD_BENCHMARKS=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}" --target "${targets[@]}"

# A package left by an earlier run would make DIR/*.deb name two files.
rm -f "$dir"/*.deb
(cd "$dir" && cpack -G DEB)
ls "$dir"/*.deb
