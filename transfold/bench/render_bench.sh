#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Transfold beside its peers, in one run of under five minutes:
#  1. the whole-process time of `transfold render` for every effect at widths 420, 1280 and 1920,
#     beside ImageMagick 6 (`convert`, one process) composing the same frames from the same masks
#     and beside ffmpeg's `xfade` on the two masters as stills for the same number of frames;
#  2. the GIF export (`transfold render --animation`) beside ImageMagick's and ffmpeg's palette
#     conversion (`palettegen`/`paletteuse`) of the same frames, with every frame's PSNR;
#  3. `bmp2png --gif` on nine photo frames beside the same run with OMP_NUM_THREADS=1: its CPU
#     time should stay within 1.5x and its wall time at most 0.65x of the single thread's;
#  4. the size of `transfold render --animation` (WebP and GIF, with and without --smallest) for
#     every effect at widths 420, 1280 and 1920, for dropped photo-like pictures with each --fit,
#     for equal masters, repeating steps, a bounce and lossy qualities, beside libwebp's `img2webp
#     -lossless -min_size` from the same bitmaps in the same timeline (also with `-m 6 -q 100`, the
#     peer of --smallest; `-lossy -q Q` for --quality Q), `gif2webp -min_size` and `gifsicle -O3` of
#     the plain GIF (every frame whole, with the same colours, as Transfold wrote it before:
#     bmp2png --gif's frames joined by gifsicle); a file larger than its peer counts as behind.
#     Every GIF must show the plain GIF's pictures and every lossless WebP its bitmaps', each for
#     the same time (equal neighbouring frames as one picture), read by giflib and libwebp
#     (transfold_same_frames) and by headless Chromium. The cases run side by side; a peer that is
#     not installed is skipped with a note.
# Every time is the median of three interleaved runs (one run each once the machine is so busy
# that three would pass the budget; the line says which). Where Transfold is behind a peer the line
# says by how much. The script exits 0 whatever the figures (2 when a tool is missing).
# Usage: bash transfold/bench/render_bench.sh BUILD_DIR   (or BUILD_DIR=... bash ...; default build)
# Needs the built transfold and bmp2png, ImageMagick and ffmpeg (scripts/setup.sh --bench).
# shellcheck disable=SC2317 # the peers' functions are called through "${compose[@]}" and wall
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-${BUILD_DIR:-build}}"
transfold="$build/transfold/transfold"
bmp2png="$build/transfold/bmp2png"
for tool in "$transfold" "$bmp2png"; do
  [[ -x "$tool" ]] || { echo "missing $tool: build it first" >&2; exit 2; }
done
for tool in convert compare identify ffmpeg; do
  command -v "$tool" >/dev/null || { echo "missing $tool (bash scripts/setup.sh --bench)" >&2; exit 2; }
done
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
started=$SECONDS
budget=170 # seconds: the sections left when it is spent are skipped, so the run stays under 3 minutes

# Three interleaved runs while the run keeps to its pace (the section should be done by $1 s),
# else one, so that a busy machine still gets every figure within the budget.
runs_until() {
  if (( SECONDS - started < $1 )); then echo 3; else echo 1; fi
}

# The middle of the times given (of one, that one).
median() { printf '%s\n' "$@" | sort -g | sed -n "$(( ($# + 1) / 2 ))p"; }

# "median of 3" or "1 run".
runs_label() { if (( $1 == 1 )); then echo "1 run"; else echo "median of $1"; fi; }

labels=(Slide Mozik Fade1 Fade2 Circle1 Circle2 Stripe1 Stripe2 Slide2 Wipe)
frames=(9 6 7 5 6 7 5 5 9 9)
# the xfade transition nearest to each effect
xfades=(slideleft pixelize fade dissolve circleopen circleclose hlslice vuslice slideright wipeleft)
read -ra widths <<<"${BENCH_WIDTHS:-420 1280 1920}" # BENCH_WIDTHS: fewer widths for a quick look

# Seconds of wall time of one run of the command (its output thrown away; a peer that fails
# still gives its time, and the run goes on).
wall() {
  local TIMEFORMAT='%R'
  { time "$@" >/dev/null 2>&1 || true; } 2>&1
}

# Wall and CPU (user + system) seconds of one run: "WALL CPU".
wall_cpu() {
  local TIMEFORMAT='%R %U %S'
  { time "$@" >/dev/null 2>&1 || true; } 2>&1 | awk '{printf "%.3f %.3f\n", $1, $2 + $3}'
}

ms() { awk -v s="$1" 'BEGIN {printf "%.0f", s * 1000}'; }

# "ahead 2.1x" or "behind 1.3x" for Transfold's time $1 against a peer's $2.
verdict() {
  awk -v t="$1" -v p="$2" 'BEGIN {
    if (t <= p) printf "Transfold ahead %.1fx", (t > 0 ? p / t : 99)
    else printf "Transfold BEHIND by %.0f%% (%.1fx)", (t / p - 1) * 100, t / p
  }'
}

psnr() { # the PSNR of picture $2 against picture $1, as ImageMagick measures it
  { compare -metric PSNR "$1" "$2" null: 2>&1 || true; } | awk '{print $1}'
}

over_budget() { (( SECONDS - started > budget )); }

# ImageMagick composing frames from the masters A and B through the mask pairs, as Transfold
# does: (A OR mask 0) AND (B OR mask 1), channel by channel, in one process.
im_compose() { # OUTDIR A B MASK0-DIR MASK1-DIR
  local out=$1 a=$2 b=$3 k=1 args=()
  for mask0 in "$4"/fade*.bmp; do
    local mask1
    mask1="$5/$(basename "$mask0")"
    args+=('(' -clone 0 "$mask0" -evaluate-sequence Or ')' '(' -clone 1 "$mask1" -evaluate-sequence Or ')')
    args+=('(' -clone '2,3' -evaluate-sequence And -write "BMP3:$out/f$(printf %02d "$k").bmp" ')' -delete '2--1')
    k=$((k + 1))
  done
  convert "$a" "$b" -type TrueColor "${args[@]}" null:
}

# Slide2 moves the masters instead of masking them: at step k of m the second master stands at
# y = k h / m - h and the first at y = k h / m - 1, over the background of the first frame's last row.
im_slide2() { # OUTDIR A B STEPS BACKGROUND
  local out=$1 a=$2 b=$3 m=$4 h args=()
  h=$(identify -format '%h' "$a")
  for ((k = 0; k <= m; ++k)); do
    read -r y2 y1 < <(awk -v k="$k" -v m="$m" -v h="$h" 'BEGIN {d = k * h / m; printf "%.0f %.0f\n", d - h, d - 1}')
    args+=('(' -clone 2 -clone 1 -geometry "+0$( ((y2 >= 0)) && echo +)$y2" -composite)
    args+=(-clone 0 -geometry "+0$( ((y1 >= 0)) && echo +)$y1" -composite -write "BMP3:$out/f$(printf %02d $((k + 1))).bmp" ')' -delete 3)
  done
  convert "$a" "$b" -size "$(identify -format '%wx%h' "$a")" "xc:$5" -type TrueColor "${args[@]}" null:
}

ffmpeg_xfade() { # OUTDIR A B FRAMES TRANSITION
  ffmpeg -v error -y -framerate "$4" -loop 1 -t 1 -i "$2" -framerate "$4" -loop 1 -t 1 -i "$3" \
    -filter_complex "[0][1]xfade=transition=$5:duration=1:offset=0,format=bgr24" \
    -frames:v "$4" -start_number 1 "$1/f%02d.bmp"
}

echo "== transfold render: whole-process wall time (ms)"
echo "   peers: ImageMagick $(convert -version | sed -n '1s/^Version: ImageMagick \([^ ]*\).*/\1/p') composing the same frames from Transfold's"
echo "   masks in one process (checked pixel for pixel); ffmpeg $(ffmpeg -version | sed -n '1s/^ffmpeg version \([^ ]*\).*/\1/p') xfade on the two masters"
behind=0 lines=0
for w in "${widths[@]}"; do
  # the two masters at this width: Fade1 shows the first whole at its first step and the second
  # at its last; and black and white pictures of their size
  m="$work/masters-$w"
  "$transfold" render -o "$m" --effect 2 --maxstep 1 --width "$w" >/dev/null
  a="$m/fade01.bmp" b="$m/fade02.bmp"
  h=$(identify -format '%h' "$a")
  convert -size "${w}x${h}" xc:black "$m/black.bmp"
  convert -size "${w}x${h}" xc:white "$m/white.bmp"
  for e in "${!labels[@]}"; do
    if over_budget; then
      echo "${labels[$e]} w=$w: skipped, the time budget is spent"
      continue
    fi
    d="$work/r-$w-$e"
    mkdir -p "$d/ours" "$d/mask0" "$d/mask1" "$d/im" "$d/ff"
    "$transfold" render -o "$d/ours" --effect "$e" --width "$w" >/dev/null
    ours=("$d"/ours/fade*.bmp)
    # a frame is (A OR mask 0) AND (B OR mask 1): black and white masters draw the masks themselves
    "$transfold" render -o "$d/mask0" --effect "$e" --width "$w" --height "$h" \
      --picture1 "$m/black.bmp" --picture2 "$m/white.bmp" >/dev/null
    "$transfold" render -o "$d/mask1" --effect "$e" --width "$w" --height "$h" \
      --picture1 "$m/white.bmp" --picture2 "$m/black.bmp" >/dev/null
    t_ours=() t_im=() t_ff=()
    compose=(im_compose "$d/im" "$a" "$b" "$d/mask0" "$d/mask1")
    if [[ ${labels[$e]} == Slide2 ]]; then
      background=$(convert "${ours[0]}" -format "%[pixel:p{0,$((h - 1))}]" info:)
      compose=(im_slide2 "$d/im" "$a" "$b" $((${#ours[@]} - 1)) "$background")
    fi
    runs=$(runs_until 75)
    for ((run = 0; run < runs; ++run)); do
      t_ours+=("$(wall "$transfold" render -o "$d/ours" --effect "$e" --width "$w")")
      t_im+=("$(wall "${compose[@]}")")
      t_ff+=("$(wall ffmpeg_xfade "$d/ff" "$a" "$b" "${frames[$e]}" "${xfades[$e]}")")
    done
    mo=$(median "${t_ours[@]}") mi=$(median "${t_im[@]}") mf=$(median "${t_ff[@]}")
    differ=0
    for k in "${!ours[@]}"; do
      # both are 24-bit BMP files of one size: the pixels follow the 54-byte headers
      cmp -s -i 54 "${ours[$k]}" "$d/im/f$(printf %02d $((k + 1))).bmp" || differ=$((differ + 1))
    done
    same=$([[ $differ == 0 ]] && echo "the same frames" || echo "$differ frames differ")
    printf '%-8s w=%-4s %d frames of %sx%s (%s)\n' "${labels[$e]}" "$w" "${#ours[@]}" "$w" "$h" "$(runs_label "$runs")"
    printf '    transfold render       %6s ms\n' "$(ms "$mo")"
    printf '    ImageMagick convert    %6s ms  (%s; %s)\n' "$(ms "$mi")" "$(verdict "$mo" "$mi")" "$same"
    printf '    ffmpeg xfade %-11s%6s ms  (%s)\n' "${xfades[$e]}" "$(ms "$mf")" "$(verdict "$mo" "$mf")"
    lines=$((lines + 2))
    awk -v t="$mo" -v p="$mi" 'BEGIN {exit !(t > p)}' && behind=$((behind + 1))
    awk -v t="$mo" -v p="$mf" 'BEGIN {exit !(t > p)}' && behind=$((behind + 1))
    rm -rf "$d"
  done
done
echo "   Transfold behind a peer in $behind of $lines comparisons ($((SECONDS - started)) s so far)"

echo
echo "== GIF export: wall time (ms), and PSNR of every frame against its bitmap (dB)"
echo "   transfold render --animation renders the frames too; the peers start from the bitmaps"
convert -seed 11 -size 420x336 plasma:fractal -blur 0x2 -attenuate 0.6 +noise Gaussian "$work/photo1.png"
convert -seed 23 -size 420x336 plasma:fractal -blur 0x2 -attenuate 0.6 +noise Gaussian "$work/photo2.png"
sets=(
  "captions-fade1-420|--effect 2 --width 420"
  "captions-circle-1280|--effect 4 --width 1280 --text1 Loopsmith --text2 Transfold"
  "photos-wipe-420|--effect 9 --width 420 --picture1 $work/photo1.png --picture2 $work/photo2.png"
)
for entry in "${sets[@]}"; do
  IFS='|' read -r name options <<<"$entry"
  if over_budget; then
    echo "$name: skipped, the time budget is spent"
    continue
  fi
  d="$work/g-$name"
  mkdir -p "$d/bmp" "$d/ours" "$d/im" "$d/ff"
  # shellcheck disable=SC2086
  "$transfold" render -o "$d/bmp" $options >/dev/null
  bmps=("$d"/bmp/fade*.bmp)
  t_ours=() t_im=() t_ff=()
  runs=$(runs_until 120)
  for ((run = 0; run < runs; ++run)); do
    # shellcheck disable=SC2086
    t_ours+=("$(wall "$transfold" render --animation "$d/ours.gif" --delay 10 $options)")
    t_im+=("$(wall convert -delay 10 "${bmps[@]}" -loop 0 "$d/im.gif")")
    t_ff+=("$(wall ffmpeg -v error -y -framerate 10 -start_number 1 -i "$d/bmp/fade%02d.bmp" \
      -filter_complex "split[a][b];[a]palettegen[p];[b][p]paletteuse" -loop 0 "$d/ff.gif")")
  done
  mo=$(median "${t_ours[@]}") mi=$(median "${t_im[@]}") mf=$(median "${t_ff[@]}")
  printf '%s: %d frames (%s)\n' "$name" "${#bmps[@]}" "$(runs_label "$runs")"
  printf '    transfold --animation     %6s ms  %7s bytes\n' "$(ms "$mo")" "$(stat -c %s "$d/ours.gif")"
  printf '    ImageMagick convert       %6s ms  %7s bytes  (%s)\n' "$(ms "$mi")" "$(stat -c %s "$d/im.gif")" "$(verdict "$mo" "$mi")"
  printf '    ffmpeg palettegen/use     %6s ms  %7s bytes  (%s)\n' "$(ms "$mf")" "$(stat -c %s "$d/ff.gif")" "$(verdict "$mo" "$mf")"
  for tool in ours im ff; do
    convert "$d/$tool.gif" -coalesce "$d/$tool/frame-%d.png"
  done
  printf '    %-6s %10s %14s %12s\n' frame "Transfold" "ImageMagick" "ffmpeg"
  k=0 worse=0
  for bmp in "${bmps[@]}"; do
    po=$(psnr "$bmp" "$d/ours/frame-$k.png")
    pi=$(psnr "$bmp" "$d/im/frame-$k.png")
    pf=$(psnr "$bmp" "$d/ff/frame-$k.png")
    printf '    %-6s %10s %14s %12s\n' "$((k + 1))" "$po" "$pi" "$pf"
    awk -v o="$po" -v i="$pi" -v f="$pf" 'BEGIN {
      if (o == "inf") exit 1
      exit !((i == "inf" || i + 0 > o + 0) || (f == "inf" || f + 0 > o + 0))
    }' && worse=$((worse + 1))
    k=$((k + 1))
  done
  echo "    Transfold's frame is the farthest from its bitmap in $worse of $k frames"
  rm -rf "$d"
done
echo "   ($((SECONDS - started)) s so far)"

echo
echo "== bmp2png --gif on 9 photo frames of 420 x 336: wall and CPU time (s)"
if (( SECONDS - started > 175 )); then
  echo "skipped, the time budget is spent"
else
  d="$work/cpu"
  mkdir -p "$d/bmp"
  "$transfold" render -o "$d/bmp" --effect 0 --width 420 --picture1 "$work/photo1.png" \
    --picture2 "$work/photo2.png" >/dev/null
  w_all=() c_all=() w_one=() c_one=()
  runs=$(runs_until 150)
  for ((run = 0; run < runs; ++run)); do
    read -r wl cp < <(wall_cpu "$bmp2png" --gif "$d/bmp/fade*.bmp")
    w_all+=("$wl") c_all+=("$cp")
    read -r wl cp < <(OMP_NUM_THREADS=1 wall_cpu "$bmp2png" --gif "$d/bmp/fade*.bmp")
    w_one+=("$wl") c_one+=("$cp")
  done
  wa=$(median "${w_all[@]}") ca=$(median "${c_all[@]}")
  wo=$(median "${w_one[@]}") co=$(median "${c_one[@]}")
  printf '    (%s)\n' "$(runs_label "$runs")"
  printf '    bmp2png --gif                    wall %6.3f  CPU %6.3f\n' "$wa" "$ca"
  printf '    bmp2png --gif, OMP_NUM_THREADS=1 wall %6.3f  CPU %6.3f\n' "$wo" "$co"
  awk -v wa="$wa" -v ca="$ca" -v wo="$wo" -v co="$co" 'BEGIN {
    printf "    CPU %.2fx of one thread (goal at most 1.5x), wall %.2fx (goal at most 0.65x)\n", ca / co, wa / wo
  }'
fi

echo
echo "== animation files: bytes of transfold render --animation beside its peers from the same bitmaps"
have() { command -v "$1" >/dev/null; }
for tool in img2webp gif2webp gifsicle; do
  have "$tool" || echo "   $tool is not installed: its figures are skipped (bash scripts/setup.sh --bench)"
done
same="$build/transfold/bench/transfold_same_frames"
[[ -x $same ]] || { echo "   $same is not built: the pixel checks are skipped"; same=; }
browser=$(command -v chromium || command -v chromium-browser || true)
[[ -n $browser ]] || echo "   chromium is not installed: the browser check is skipped"

# Dropped pictures, photo-like and of three proportions, so that each --fit shows its own way:
# ImageMagick's plasma, ffmpeg's mandelbrot and a gradient with grain.
convert -seed 5 -size 640x480 plasma:fractal -blur 0x1 -attenuate 0.4 +noise Gaussian "$work/plasma.png"
ffmpeg -v error -y -f lavfi -i mandelbrot=size=480x640 -frames:v 1 "$work/mandelbrot.png"
convert -seed 7 -size 800x450 gradient:'#183060-#f0c070' -attenuate 0.3 +noise Gaussian "$work/gradient.png"
pics=(--picture1 "$work/plasma.png" --picture2 "$work/mandelbrot.png")
# The cases: "NAME|WIDTH|RENDER OPTIONS". The pictures with each --fit, masters that are equal (a
# caption the same on both sides, a picture dropped on both), steps that repeat (Mozik's pattern
# has 12 steps), a bounce and lossy qualities; then every effect at every width with the start-up
# captions.
cases=(
  "photo-stretch-Fade1|420|--effect 2 ${pics[*]} --fit stretch"
  "photo-fit-Circle1|420|--effect 4 ${pics[*]} --fit fit"
  "photo-fill-Wipe|420|--effect 9 ${pics[*]} --fit fill"
  "photo-fit-Slide2|420|--effect 8 ${pics[*]} --fit fit"
  "photo-fill-Fade2|420|--effect 3 --picture1 $work/gradient.png --picture2 $work/plasma.png --fit fill"
  "equal-captions|420|--effect 2 --text1 Same --text2 Same --color2 #FFFFFF --back2 #000000"
  "equal-pictures|1280|--effect 4 --picture1 $work/plasma.png --picture2 $work/plasma.png"
  "repeats-Mozik24|420|--effect 1 --maxstep 24"
  "bounce-Circle2|1280|--effect 5 --bounce"
  "q75-captions|1280|--effect 4 --quality 75"
  "q75-photo|420|--effect 2 ${pics[*]} --quality 75"
  "q100-photo|420|--effect 9 ${pics[*]} --fit fill --quality 100"
  "q0-captions|420|--effect 6 --quality 0"
  "q50-bounce|420|--effect 5 --bounce --quality 50"
)
for w in "${widths[@]}"; do
  for e in "${!labels[@]}"; do cases+=("${labels[$e]}|$w|--effect $e"); done
done

# The pictures a case plays, in order (a bounce comes back to the second), and their times in
# hundredths: the ends 2 s, the others 0.1 s. "ORDER DELAYS" as comma lists.
played() { # FRAMES BOUNCE
  local n=$1 order=() delays=() k
  for ((k = 0; k < n; ++k)); do order+=("$k"); done
  if [[ $2 == 1 ]]; then for ((k = n - 2; k >= 1; --k)); do order+=("$k"); done; fi
  for k in "${order[@]}"; do delays+=("$( ((k == 0 || k == n - 1)) && echo 200 || echo 10)"); done
  (IFS=,; echo "${order[*]} ${delays[*]}")
}

# One case: "ours-webp img2webp ours-webp-smallest img2webp-m6 ours-gif ours-gif-smallest
# gifsicle-O3 gif2webp pixels", a dash for a figure whose tool is missing. Lossy cases are held to
# img2webp -lossy at the same quality (and -m 6 for --smallest); their GIF is the lossless one.
size_case() { # DIR WIDTH OPTIONS...
  local d=$1 w=$2 f k
  shift 2
  local common=("$@" --width "$w") quality="" bounce=0 gifopts=()
  # the GIF takes no quality
  for ((k = 0; k < ${#common[@]}; ++k)); do
    case ${common[$k]} in
      --quality) quality=${common[$((k + 1))]}; k=$((k + 1)); continue ;;
      --bounce) bounce=1 ;;
    esac
    gifopts+=("${common[$k]}")
  done
  mkdir -p "$d"
  # the bitmaps and the WebP in one run, as render -o DIR --animation FILE writes them
  "$transfold" render -o "$d/bmp" --animation "$d/ours.webp" "${common[@]}" >/dev/null
  "$transfold" render --animation "$d/ours-s.webp" --smallest "${common[@]}" >/dev/null
  "$transfold" render --animation "$d/ours.gif" "${gifopts[@]}" >/dev/null
  "$transfold" render --animation "$d/ours-s.gif" --smallest "${gifopts[@]}" >/dev/null
  local bmps=("$d"/bmp/fade*.bmp) order delays
  read -r order delays < <(played "${#bmps[@]}" "$bounce")
  IFS=, read -ra order <<<"$order"
  IFS=, read -ra delays <<<"$delays"
  for f in "${bmps[@]}"; do convert "$f" "PNG24:${f%.bmp}.png"; done
  size() { if [[ -f $1 ]]; then stat -c %s "$1"; else echo -; fi; }
  if have img2webp; then
    local frames=()
    for k in "${!order[@]}"; do frames+=(-d "$((delays[k] * 10))" "${bmps[${order[$k]}]%.bmp}.png"); done
    if [[ -n $quality ]]; then
      img2webp -min_size -lossy -q "$quality" "${frames[@]}" -o "$d/i.webp" >/dev/null 2>&1 || true
      img2webp -min_size -lossy -q "$quality" -m 6 "${frames[@]}" -o "$d/j.webp" >/dev/null 2>&1 || true
    else
      img2webp -lossless -min_size "${frames[@]}" -o "$d/i.webp" >/dev/null 2>&1 || true
      img2webp -lossless -min_size -m 6 -q 100 "${frames[@]}" -o "$d/j.webp" >/dev/null 2>&1 || true
    fi
  fi
  local pixels=ok
  if have gifsicle; then
    # the plain GIF: every frame whole with the colours bmp2png --gif gives it, shown as long as
    # transfold shows it
    "$bmp2png" --gif "$d/bmp/fade*.bmp" >/dev/null
    local plain=()
    for k in "${!order[@]}"; do plain+=(-d "${delays[$k]}" "${bmps[${order[$k]}]%.bmp}.gif"); done
    gifsicle --loopcount=forever "${plain[@]}" -o "$d/plain.gif"
    gifsicle -O3 "$d/plain.gif" -o "$d/o3.gif" 2>/dev/null
    have gif2webp && { gif2webp -min_size "$d/plain.gif" -o "$d/g.webp" >/dev/null 2>&1 || true; }
    if [[ -n $same ]]; then
      "$same" "$d/plain.gif" "$d/ours.gif" "$d/ours-s.gif" >/dev/null || pixels="GIF-DIFFERS"
      "$same" --sums "$d/plain.gif" >"$d/gif.sums"
    fi
  fi
  # what the bitmaps show in the timeline, to which every lossless WebP must decode
  if [[ -n $same ]]; then
    local shown=() spec
    mkdir -p "$d/timeline"
    for k in "${!order[@]}"; do
      ln -s "${bmps[${order[$k]}]}" "$d/timeline/fade$(printf %03d "$k").bmp"
      shown+=("${delays[$k]}")
    done
    spec="$d/timeline:$(IFS=,; echo "${shown[*]}")"
    if [[ -z $quality ]]; then
      "$same" "$spec" "$d/ours.webp" "$d/ours-s.webp" >/dev/null || pixels="WEBP-DIFFERS"
      "$same" --sums "$spec" >"$d/webp.sums"
    fi
  fi
  echo "$(size "$d/ours.webp") $(size "$d/i.webp") $(size "$d/ours-s.webp") $(size "$d/j.webp")" \
    "$(size "$d/ours.gif") $(size "$d/ours-s.gif") $(size "$d/o3.gif") $(size "$d/g.webp") $pixels"
  # only what the browser check reads stays
  rm -rf "$d/bmp" "$d/timeline" "$d/i.webp" "$d/j.webp" "$d/o3.gif" "$d/g.webp" "$d/plain.gif"
}

parallel=$(nproc)
for c in "${!cases[@]}"; do
  IFS='|' read -r name w options <<<"${cases[$c]}"
  if (( SECONDS - started > 210 )); then
    echo "skipped" >"$work/size-$c.txt"
    continue
  fi
  # shellcheck disable=SC2086 # the options are words
  size_case "$work/s-$c" "$w" $options >"$work/size-$c.txt" 2>/dev/null &
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n || true; done
done
wait

# Headless Chromium plays every file of ours: each frame's sum and time, equal neighbours as one
# picture, must be what giflib reads of the plain GIF (the GIFs) and what the bitmaps show (the
# lossless WebPs).
declare -A browser_ok
if [[ -n $browser && -n $same ]] && (( SECONDS - started < 285 )); then
  page=$work/page.html
  {
    echo '<!DOCTYPE html><html><body><pre id="r">pending</pre><script>'
    echo 'const files = ['
    for c in "${!cases[@]}"; do
      for f in ours ours-s; do
        [[ -f $work/s-$c/webp.sums ]] && echo "['$c,$f.webp', 'image/webp', 'file://$work/s-$c/$f.webp'],"
        [[ -f $work/s-$c/gif.sums ]] && echo "['$c,$f.gif', 'image/gif', 'file://$work/s-$c/$f.gif'],"
      done
    done
    cat <<'JS'
];
async function sums(type, url) {
  const data = new Uint8Array(await (await fetch(url)).arrayBuffer());
  const d = new ImageDecoder({data, type});
  await d.tracks.ready; await d.completed;
  const t = d.tracks.selectedTrack, out = [];
  let w = 0, h = 0;
  for (let k = 0; k < t.frameCount; ++k) {
    const f = (await d.decode({frameIndex: k})).image;
    w = f.displayWidth; h = f.displayHeight;
    // as browsers play them: 10 ms or less as 100
    const ms = Math.round(f.duration / 1000) <= 10 ? 100 : Math.round(f.duration / 1000);
    const c = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    c.drawImage(f, 0, 0); f.close();
    const p = c.getImageData(0, 0, w, h).data;
    let s = 0;
    for (let i = 0; i < p.length; i += 4) s = (Math.imul(s, 31) + p[i] * 65536 + p[i + 1] * 256 + p[i + 2]) >>> 0;
    if (out.length > 0 && out[out.length - 1][0] === s) out[out.length - 1][1] += ms; else out.push([s, ms]);
  }
  return w + 'x' + h + out.map(f => ' ' + f[0] + '@' + f[1]).join('');
}
let done = false;
(function tick() { if (!done) setTimeout(tick, 1); })();
(async () => {
  const lines = [];
  for (const [key, type, url] of files) lines.push(key + '=' + await sums(type, url));
  document.getElementById('r').textContent = lines.join('\n');
  done = true;
})().catch(e => { document.getElementById('r').textContent = 'error ' + e; done = true; });
</script></body></html>
JS
  } >"$page"
  sandbox=(); [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
  # what is left of the five minutes, at least 20 s; a case it does not reach is left unchecked
  timeout "$(( SECONDS - started < 275 ? 295 - (SECONDS - started) : 20 ))" "$browser" "${sandbox[@]}" --headless --disable-gpu --no-first-run --disable-background-networking \
    --allow-file-access-from-files --user-data-dir="$work/profile" --virtual-time-budget=6000000 \
    --dump-dom "file://$page" 2>/dev/null | sed -n '/<pre id="r">/,/<\/pre>/p' | sed 's/<[^>]*>//g' \
    >"$work/browser.txt" || true
  while IFS='=' read -r key value; do
    [[ -n $key && -n $value ]] || continue
    c=${key%%,*} file=${key#*,}
    expected=$(cat "$work/s-$c/${file##*.}.sums")
    # one picture is shown for ever, whatever its frame's time
    [[ $value == "$expected" || ( $value != *" "*" "* && ${value%@*} == "${expected%@*}" && $expected != *" "*" "* ) ]] \
      && browser_ok[$c]=${browser_ok[$c]:-yes} || browser_ok[$c]=no
  done <"$work/browser.txt"
elif [[ -n $browser && -n $same ]]; then
  echo "   the browser check is skipped: the time budget is spent"
fi

printf '   %-20s %5s %8s %8s %8s %8s  %8s %8s %8s %8s  %s\n' case width webp img2webp \
  webp-s "-m 6" gif gif-s "gifsicle" gif2webp pixels
printf '   %-20s %5s %8s %8s %8s %8s  %8s %8s %8s %8s\n' "" "" "" "" "smallest" "-q 100" "" \
  smallest "-O3" "-min_size"
size_behind=0 size_lines=0 differ=0 measured=0
for c in "${!cases[@]}"; do
  IFS='|' read -r name w options <<<"${cases[$c]}"
  read -r ow iw sw jw og sg o3 g2 px <"$work/size-$c.txt" || true
  if [[ ${ow:-} == skipped ]]; then
    printf '   %-20s %5s skipped, the time budget is spent\n' "$name" "$w"
    continue
  fi
  if [[ -z ${px:-} ]]; then
    printf '   %-20s %5s FAILED: a tool gave no file\n' "$name" "$w"
    differ=$((differ + 1)) measured=$((measured + 1))
    continue
  fi
  notes=()
  # ours against its peer: a larger file is behind; a missing figure is no comparison
  for pair in "$ow $iw webp" "$sw $jw webp-s" "$og $o3 gif" "$sg $o3 gif-s"; do
    read -r a b what <<<"$pair"
    [[ $a == - || $b == - ]] && continue
    size_lines=$((size_lines + 1))
    if (( a > b )); then
      size_behind=$((size_behind + 1))
      notes+=("$what BEHIND by $((a - b)) bytes")
    fi
  done
  measured=$((measured + 1))
  case ${browser_ok[$c]:-} in
    yes) px="$px, Chromium ok" ;;
    no) px="$px, CHROMIUM-DIFFERS" ;;
    *) [[ -n $browser && -n $same && ($px == ok || -f $work/s-$c/gif.sums) ]] && px="$px, Chromium unchecked" ;;
  esac
  [[ $px == ok* && $px != *DIFFERS* ]] || differ=$((differ + 1))
  printf '   %-20s %5s %8s %8s %8s %8s  %8s %8s %8s %8s  %s %s\n' "$name" "$w" "$ow" "$iw" "$sw" "$jw" \
    "$og" "$sg" "$o3" "$g2" "$px" "${notes[*]}"
done
echo "   Transfold's file larger than its peer's in $size_behind of $size_lines comparisons;" \
  "frames that differ (giflib, libwebp or Chromium) in $differ of $measured cases"
echo "   (pixels: the GIFs against the plain GIF, the lossless WebPs against the bitmaps, each frame and"
echo "   its time, equal neighbours as one picture; q cases are lossy WebPs beside img2webp -lossy at"
echo "   the same quality, -m 6 for --smallest, and their WebPs' pixels are not compared;"
echo "   gif2webp -min_size is a WebP of the plain GIF's pixels, beside the GIF for scale only)"

echo
echo "finished in $((SECONDS - started)) s"
exit 0
