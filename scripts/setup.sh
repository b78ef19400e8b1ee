#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian/Ubuntu package the build, the programs and the tests need.
# Idempotent: asks apt only for what is missing, and does nothing when all is there.
# --fuzz adds clang for the libFuzzer targets, --bench the peers of the benchmarks (ffmpeg, libwebp's
# img2webp and gif2webp, gifsicle, ImageMagick, Chromium) and fetches the real animations of
# Loopsmith's size benchmark (loopsmith/bench/real_sets.txt) into its cache, --x11 a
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
bench=
for flag in "$@"; do
  case "$flag" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --bench) packages+=(ffmpeg webp gifsicle imagemagick chromium); bench=1 ;; # render_bench.sh, size_bench.sh
    --x11) packages+=(xvfb xdotool) ;; # scripts/check_windows_x11.sh, check_loopsmith_x11.sh
  esac
done

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
updated=

# Loopsmith's size benchmark splits animated GIFs that Debian packages ship into sets of frames:
# each package of loopsmith/bench/real_sets.txt is downloaded (never installed) and only the GIFs
# named there are kept, in the cache as PACKAGE/PATH. A package that cannot be fetched is skipped.
fetch_real_sets() {
  local list cache scratch package path deb
  list=$(dirname "$0")/../loopsmith/bench/real_sets.txt
  cache=${XDG_CACHE_HOME:-$HOME/.cache}/loopsmith-bench
  mkdir -p "$cache"
  scratch=$(mktemp -d)
  chmod 755 "$scratch" # apt's download user reads the folder
  local -A paths
  while read -r _ package _ path; do
    [[ -f $cache/$package/$path ]] || paths[$package]+="./$path "
  done < <(grep -v '^#' "$list")
  for package in "${!paths[@]}"; do
    local apt=(apt-get -qq)
    [[ $(id -u) -eq 0 ]] && apt+=(-o APT::Sandbox::User=root)
    if ! (cd "$scratch" && "${apt[@]}" download "$package" 2>/dev/null); then
      if [[ -z $updated ]]; then "${sudo[@]}" apt-get update -qq; updated=1; fi
      (cd "$scratch" && "${apt[@]}" download "$package") ||
        { echo "note: $package could not be fetched; its real sets are skipped"; continue; }
    fi
    deb=$(ls "$scratch/${package}"_*.deb)
    mkdir -p "$cache/$package"
    read -r -a members <<<"${paths[$package]}"
    dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$cache/$package" "${members[@]}" ||
      echo "note: $package lacks some of its GIFs; their real sets are skipped"
    rm -f "$deb"
  done
  rm -rf "$scratch"
  echo "the real animations of the size benchmark are in $cache"
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
[[ -z $bench ]] || fetch_real_sets
