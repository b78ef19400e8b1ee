#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# GIF frames for Loopsmith, bmp2png --gif against ImageMagick's `convert fadeNN.bmp fadeNN.gif`:
# renders caption transitions and noisy photo transitions with `transfold render`, converts each
# set both ways, joins each with `loopsmith make --no-transparent`, decodes every frame of the
# animations and prints its PSNR against its BMP side by side.
# Goal: bmp2png at least 1 dB closer than ImageMagick on every frame, and never below 40 dB on
# caption frames or 29 dB on noisy photo frames ("inf": the frame came back exact).
# Usage: bash transfold/bench/gif_quality_bench.sh [BUILD_DIR]   (default: build)
# Needs the built transfold, bmp2png and loopsmith, and ImageMagick (Debian: imagemagick).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build}"
transfold="$build/transfold/transfold"
bmp2png="$build/transfold/bmp2png"
loopsmith="$build/loopsmith/loopsmith"
for tool in "$transfold" "$bmp2png" "$loopsmith"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build it first" >&2; exit 2; }
done
for tool in convert compare identify; do
  command -v "$tool" >/dev/null || { echo "missing ImageMagick's $tool (apt-get install imagemagick)" >&2; exit 2; }
done
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two noisy, photo-like pictures: smooth fractal colour fields with Gaussian grain.
convert -seed 11 -size 420x300 plasma:fractal -blur 0x2 -attenuate 0.6 +noise Gaussian "$work/photo1.png"
convert -seed 23 -size 420x300 plasma:fractal -blur 0x2 -attenuate 0.6 +noise Gaussian "$work/photo2.png"

# name, minimum dB, render options
sets=(
  "captions-fade2|40|--effect 3 --width 360"
  "captions-circle|40|--effect 4 --width 420 --text1 Loopsmith --text2 Transfold"
  "captions-mozik|40|--effect 1 --width 200"
  "photos-fade1|29|--effect 2 --width 420 --picture1 $work/photo1.png --picture2 $work/photo2.png"
  "photos-wipe|29|--effect 9 --width 360 --picture1 $work/photo2.png --picture2 $work/photo1.png"
)

psnr() { # the PSNR of picture $2 against picture $1, as ImageMagick measures it
  { compare -metric PSNR "$1" "$2" null: 2>&1 || true; } | awk '{print $1}'
}

# Splits an animated GIF into frame PNGs: OUTDIR/frame-0.png, frame-1.png, ...
split_frames() {
  convert "$1" -coalesce "$2/frame-%d.png"
}

met=1
printf '%-16s %-6s %12s %12s %8s\n' "set" "frame" "bmp2png dB" "IM dB" "gain"
for entry in "${sets[@]}"; do
  IFS='|' read -r name minimum options <<<"$entry"
  dir="$work/$name"
  mkdir -p "$dir/ours" "$dir/im" "$dir/ours-frames" "$dir/im-frames"
  # shellcheck disable=SC2086
  "$transfold" render -o "$dir" $options >/dev/null
  frames=("$dir"/fade*.bmp)
  for bmp in "${frames[@]}"; do
    base=$(basename "$bmp" .bmp)
    cp "$bmp" "$dir/ours/$base.bmp"
    convert "$bmp" "$dir/im/$base.gif"
  done
  "$bmp2png" --gif "$dir/ours/fade*.bmp"
  ours_list=() im_list=()
  for bmp in "${frames[@]}"; do
    base=$(basename "$bmp" .bmp)
    ours_list+=(-d 10 "$dir/ours/$base.gif")
    im_list+=(-d 10 "$dir/im/$base.gif")
  done
  "$loopsmith" make -o "$dir/ours.gif" --no-transparent "${ours_list[@]}" >/dev/null
  "$loopsmith" make -o "$dir/im.gif" --no-transparent "${im_list[@]}" >/dev/null
  split_frames "$dir/ours.gif" "$dir/ours-frames"
  split_frames "$dir/im.gif" "$dir/im-frames"
  k=0
  for bmp in "${frames[@]}"; do
    ours=$(psnr "$bmp" "$dir/ours-frames/frame-$k.png")
    im=$(psnr "$bmp" "$dir/im-frames/frame-$k.png")
    verdict=$(awk -v o="$ours" -v i="$im" -v m="$minimum" 'BEGIN {
      if (o == "inf") { print (i == "inf" ? "same" : "exact"); exit }
      if (i == "inf") { print "MISSED"; exit }
      g = o - i; printf "%+.2f%s", g, (g >= 1 && o >= m) ? "" : " MISSED" }')
    [[ "$verdict" == *MISSED* ]] && met=0
    printf '%-16s %-6s %12s %12s %8s\n' "$name" "$(basename "$bmp" .bmp)" "$ours" "$im" "$verdict"
    k=$((k + 1))
  done
done
if [[ $met -eq 1 ]]; then
  echo "goal met: every frame at least 1 dB closer than ImageMagick and above its minimum"
else
  echo "goal MISSED on the frames marked above"
fi
