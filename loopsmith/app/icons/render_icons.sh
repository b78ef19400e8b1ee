#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the drawn SVG icons into the PNG files the program and the desktop use (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
for name in make open view clear help end; do
  convert -background none -density 96 "$name.svg" -resize 16x16 "PNG32:$name.png"
done
for size in 48 128; do
  convert -background none -density 300 loopsmith.svg -resize "${size}x${size}" "PNG32:loopsmith-$size.png"
done
