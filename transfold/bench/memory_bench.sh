#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of writing frames and converting them, beside its bound:
#  - `transfold render` of 9 and of 100 frames of 420 x 336 (Picture mode): each frame goes to its
#    file as it is drawn, so the peak at 100 frames stays within 1.25x of the peak at 9;
#  - `transfold render --animation` of the same frames as GIF and as WebP, with 4 encoders side by
#    side (OMP_NUM_THREADS=4; the peak follows that number): each frame goes to the encoder as it is
#    drawn and only encoded frames are held, so the peak at 100 frames stays within 1.25x of the
#    peak at 9 plus twice the file's size;
#  - `bmp2png` of a 1 KB RLE bitmap that decodes to 512 MB: the decoded picture is held once, so the
#    peak stays near that size (ImageMagick's `convert` of the same file beside it, when installed);
#    with --gif six such files are not all held at once, so their peak stays near that of one.
# Prints the figures and exits 0 whatever they are.
# Usage: bash transfold/bench/memory_bench.sh [BUILD_DIR]   (default: $BUILD_DIR, else build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-${BUILD_DIR:-build}}"
transfold="$build/transfold/transfold"
[[ -x "$transfold" ]] || transfold="$build/transfold/tests/cli/transfold_render_probe"
bmp2png="$build/transfold/bmp2png"
for tool in "$transfold" "$bmp2png"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build it first" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "missing /usr/bin/time (apt-get install time)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak resident memory of a command, in kilobytes, and "(failed: ...)" when it failed.
peak_kb() {
  if /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/err.txt"; then
    echo "$(tail -n 1 "$work/time.txt") KB"
  else
    echo "$(tail -n 1 "$work/time.txt") KB (failed: $(head -c 100 "$work/err.txt" | head -n 1))"
  fi
}

# Two 420 x 336 pictures, so that both masters are 420 x 336.
python3 - "$work" <<'PY'
import struct, sys, zlib
def png(path, seed):
    w, h = 420, 336
    rows = b''.join(b'\0' + b''.join(bytes(((x * 7 + y * 3 + seed * 50) % 256, (x ^ y) % 256, (y * 5 + seed) % 256))
                                      for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                           + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
png(sys.argv[1] + '/one.png', 1)
png(sys.argv[1] + '/two.png', 2)
# 16384 x 8192 at 8 bits, RLE8, nothing but an end of bitmap: every pixel palette index 0
w, h = 16384, 8192
palette = b'\x00\x00\xff\x00\x00\xff\x00\x00'
rle = b'\x00\x01'
offset = 14 + 40 + len(palette)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 1, len(rle), 0, 0, 2, 0)
open(sys.argv[1] + '/rle.bmp', 'wb').write(b'BM' + struct.pack('<IHHI', offset + len(rle), 0, 0, offset) + info
                                          + palette + rle)
PY

render() {
  peak_kb "$transfold" render -o "$work/frames$1" --width 420 --picture1 "$work/one.png" \
    --picture2 "$work/two.png" --effect 1 --maxstep "$(($1 - 1))"
}
nine=$(render 9)
hundred=$(render 100)
echo "transfold render, 420 x 336, peak resident memory:"
printf '  %-28s %11s\n' "9 frames" "$nine" "100 frames" "$hundred"
ratio=$(awk -v a="${hundred%% *}" -v b="${nine%% *}" 'BEGIN { printf "%.2f", a / b }')
verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.25) ? "within" : "past" }')
echo "  100 frames / 9 frames: ${ratio}x ($verdict the bound of 1.25x)"

animate() {
  OMP_NUM_THREADS=4 peak_kb "$transfold" render --animation "$work/loop$1.$2" --width 420 --picture1 "$work/one.png" \
    --picture2 "$work/two.png" --effect 1 --maxstep "$(($1 - 1))"
}
echo "transfold render --animation, 420 x 336, 4 encoders, peak resident memory:"
for kind in gif webp; do
  nine=$(animate 9 "$kind")
  hundred=$(animate 100 "$kind")
  size=$(( $(stat -c %s "$work/loop100.$kind" 2>/dev/null || echo 0) / 1024 ))
  printf '  %-28s %11s\n' "$kind, 9 frames" "$nine" "$kind, 100 frames" "$hundred" "$kind file of 100 frames" "$size KB"
  bound=$(awk -v b="${nine%% *}" -v s="$size" 'BEGIN { printf "%d", b * 1.25 + 2 * s }')
  verdict=$(awk -v a="${hundred%% *}" -v m="$bound" 'BEGIN { print (a <= m) ? "within" : "past" }')
  echo "  $kind 100 frames: $verdict the bound of $bound KB"
done

echo "bmp2png of a 1 KB RLE bitmap decoding to 16384 x 8192 (512 MB), peak resident memory:"
printf '  %-28s %11s\n' "decoded picture (the limit)" "$((16384 * 8192 * 4 / 1024)) KB"
printf '  %-28s %11s\n' "bmp2png (PNG)" "$(peak_kb "$bmp2png" "$work/rle.bmp")"
printf '  %-28s %11s\n' "bmp2png -8 (palette PNG)" "$(peak_kb "$bmp2png" -8 "$work/rle.bmp")"
printf '  %-28s %11s\n' "bmp2png -g (GIF)" "$(peak_kb "$bmp2png" -g "$work/rle.bmp")"
# files converted side by side are read ahead only while the pictures in hand are small
for k in 1 2 3 4 5 6; do cp "$work/rle.bmp" "$work/rle$k.bmp"; done
printf '  %-28s %11s\n' "bmp2png -g of six such files" "$(peak_kb "$bmp2png" -g "$work/rle[1-6].bmp")"
if command -v convert >/dev/null; then
  printf '  %-28s %11s\n' "ImageMagick convert" "$(peak_kb convert "$work/rle.bmp" "$work/rle-im.png")"
else
  echo "  ImageMagick convert: not installed"
fi
exit 0
