#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the format, builds everything with warnings as errors, runs every
# test, then runs the engine tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# and last builds the Debian package, lists its contents and checks them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

bash scripts/check_format.sh

cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

bash scripts/package.sh build-package
dpkg-deb -c build-package/*.deb
bash scripts/check_package.sh build-package/*.deb
