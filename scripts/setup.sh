#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian/Ubuntu package the build, the programs and the tests need.
# Idempotent: asks apt only for what is missing, and does nothing when all is there.
# --fuzz adds clang for the libFuzzer targets, --bench the peers of the benchmarks (ffmpeg, libwebp's
# img2webp and gif2webp, gifsicle, ImageMagick, Chromium), --x11 a
# virtual X server and xdotool for scripts/check_windows_x11.sh and check_loopsmith_x11.sh.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  libgif-dev libimagequant-dev libwebp-dev clang-format ccache chromium
  gifsicle imagemagick
  fonts-dejavu-core fonts-dejavu-extra fonts-ipafont-gothic fonts-liberation
  dpkg-dev file appstream man-db groff-base desktop-file-utils debootstrap
)
for flag in "$@"; do
  case "$flag" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --bench) packages+=(ffmpeg webp gifsicle imagemagick chromium) ;; # render_bench.sh, size_bench.sh
    --x11) packages+=(xvfb xdotool) ;; # scripts/check_windows_x11.sh, check_loopsmith_x11.sh
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
