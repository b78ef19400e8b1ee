#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# loopsmith/bench/size_bench.sh BUILD_DIR: the sizes of the web animations Loopsmith makes
# (the plain join, --optimize, --smallest, the WebP at both efforts) beside what gifsicle,
# ImageMagick and libwebp's own tools make of the same frames, per set and as medians, with the
# median time of each (runs interleaved), and whether each file shows every frame of the plain
# join for the same time, read by giflib and libwebp and, when chromium is installed, by headless
# Chromium. The sets are made here: spinners, throbbers and progress bars, screen-recording-like
# pictures (typing, dragging, scrolling, a pointer over a window), photo-like frames of ffmpeg's
# test sources, and GIF files built as the tests build theirs (loopsmith_test_sets). Beside each
# of our wall times (the program as a user starts it, syncing its output) it prints the encoder's
# own time in process (loopsmith_encode_time). A peer that is not installed is skipped with a note.
set -euo pipefail

build=${1:?usage: size_bench.sh BUILD_DIR}
build=$(cd "$build" && pwd)
loopsmith=$build/loopsmith/loopsmith
same=$build/loopsmith/bench/loopsmith_same_frames
encode_time=$build/loopsmith/bench/loopsmith_encode_time
test_sets=$build/loopsmith/bench/loopsmith_test_sets
for program in "$loopsmith" "$same" "$encode_time" "$test_sets"; do
  [[ -x $program ]] || { echo "size_bench: $program is missing; build with -DBUILD_BENCHMARKS=ON" >&2; exit 2; }
done
runs=${RUNS:-3} # RUNS=N: interleaved runs per figure
# SLOW_RUNS=N: runs of the slowest columns (ours --smallest, img2webp -m 6) and of ImageMagick's,
# whose time no bound holds, fewer to keep the whole bench within 5 minutes; their runs are the
# first N of the interleaved ones
slow_runs=${SLOW_RUNS:-1}
((slow_runs <= runs)) || slow_runs=$runs
slow_columns=(smallest webp-smallest img2webp-m6 magick-optimize)
# CPUS=LIST (as taskset takes it, "0,1" or "2-3") runs every tool, ours and the peers, on those
# processors only: the figures of a machine with fewer of them
pin=()
if [[ -n ${CPUS:-} ]]; then
  command -v taskset >/dev/null 2>&1 || { echo "size_bench: CPUS needs taskset (util-linux)" >&2; exit 2; }
  pin=(taskset -c "$CPUS")
  echo "every tool runs on processors $CPUS"
fi
# KEEP=FOLDER keeps the sets and files there to look at
if [[ -n ${KEEP:-} ]]; then
  work=$KEEP; rm -rf "$work"; mkdir -p "$work"
else
  # every tool writes into one tmpfs folder where there is one, so that no tool's output pays for
  # a disk's sync and the others' not
  if [[ -d /dev/shm && -w /dev/shm ]]; then work=$(mktemp -d -p /dev/shm); else work=$(mktemp -d); fi
  trap 'rm -rf "$work"' EXIT
fi
echo "every tool writes its files under $work ($(df --output=fstype "$work" | tail -1))"

have() { command -v "$1" >/dev/null 2>&1; }
for tool in gifsicle convert img2webp gif2webp ffmpeg; do
  have "$tool" || echo "note: $tool is not installed; its columns are skipped (scripts/setup.sh --bench)"
done
have convert || { echo "size_bench: ImageMagick's convert draws the sets; install it" >&2; exit 2; }

# --- the sets: frames f000.gif ... in $work/sets/NAME, and the delay in hundredths in NAME/delay
# each set is drawn in a process of its own, side by side, as nothing of it is timed
new_set() { set_dir=$work/sets/$1; mkdir -p "$set_dir"; echo "$2" >"$set_dir/delay"; }
made_jobs=()
frame() { printf '%s/f%03d.gif' "$set_dir" "$1"; }

(
new_set spinner-bar 8
for i in $(seq 0 11); do
  convert -size 64x64 xc:white -fill "rgb($((i * 20)),80,200)" \
    -draw "translate 32,32 rotate $((i * 30)) rectangle -4,-28 4,-10" -colors 16 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set throbber-dots 6
for i in $(seq 0 7); do
  args=()
  for d in $(seq 0 7); do
    x=$(awk "BEGIN{printf \"%d\", 16 + 11 * cos($d * 0.785398)}")
    y=$(awk "BEGIN{printf \"%d\", 16 + 11 * sin($d * 0.785398)}")
    grey=$(((d - i + 8) % 8 * 28))
    args+=(-fill "rgb($grey,$grey,$grey)" -draw "circle $x,$y $((x + 3)),$y")
  done
  convert -size 32x32 xc:white "${args[@]}" -transparent white "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set spinner-arc 6
for i in $(seq 0 11); do
  convert -size 48x48 xc:white -stroke '#3070e0' -strokewidth 5 -fill none \
    -draw "arc 6,6 42,42 $((i * 30)),$((i * 30 + 270))" -colors 32 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set throbber-pulse 8
for i in $(seq 0 9); do
  r=$((6 + (i < 5 ? i : 10 - i) * 3))
  convert -size 40x40 xc:white -fill "rgb(220,$((60 + i * 12)),60)" -draw "circle 20,20 $((20 + r)),20" \
    -transparent white "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set bounce 4
for i in $(seq 0 15); do
  y=$(awk "BEGIN{printf \"%d\", 8 + 40 * (1 - (($i - 8) / 8) ^ 2)}")
  convert -size 96x64 xc:'#f4f4f4' -fill '#b0b0b0' -draw "ellipse $((12 + i * 4)),60 8,2 0,360" \
    -fill '#20a040' -draw "circle $((12 + i * 4)),$((60 - y)) $((20 + i * 4)),$((60 - y))" -colors 32 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set progress-stripes 6
for i in $(seq 0 7); do
  stripes=()
  for s in $(seq -1 12); do
    x=$((s * 16 + i * 2))
    stripes+=(-draw "polygon $x,18 $((x + 8)),18 $((x + 16)),2 $((x + 8)),2")
  done
  convert -size 160x20 xc:'#3070e0' -fill '#60a0ff' "${stripes[@]}" -fill none -stroke '#204080' \
    -draw 'rectangle 0,0 159,19' -colors 16 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set progress-bar 5
for i in $(seq 0 19); do
  convert -size 200x16 xc:'#dddddd' -font DejaVu-Sans -pointsize 10 -fill '#3070e0' -draw "rectangle 1,1 $((i * 10 + 9)),14" \
    -fill black -draw "text 90,12 '$((i * 5)) pct'" "$(frame "$i")"
done
) &
made_jobs+=($!)
window() { # a window with a title bar and a few lines of text
  convert -size 320x200 xc:white -font DejaVu-Sans -pointsize 11 -fill '#2050a0' -draw 'rectangle 0,0 319,18' -fill white \
    -draw "text 6,13 'Editor'" -fill black "$@"
}
(
new_set typing 10
text="The quick brown fox jumps over the lazy dog. Loopsmith joins frames."
for i in $(seq 0 23); do
  window -draw "text 8,40 '${text:0:$((i * 3))}'" -draw "rectangle $((8 + i * 18)),30 $((9 + i * 18)),44" \
    -colors 64 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set dragging 5
for i in $(seq 0 19); do
  window -fill '#e0a030' -draw "rectangle $((20 + i * 12)),$((60 + i * 4)) $((80 + i * 12)),$((100 + i * 4))" \
    -fill black -draw "text 8,190 'x=$((20 + i * 12))'" -colors 64 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set scrolling 8
for i in $(seq 0 15); do
  lines=()
  for l in $(seq 0 9); do lines+=(-draw "text 8,$((40 + l * 16 - i * 4)) 'line $((l + 1)) of the scrolled text, item $((l * 7))'"); done
  window "${lines[@]}" -fill '#2050a0' -draw 'rectangle 0,0 319,18' -colors 32 "$(frame "$i")"
done
) &
made_jobs+=($!)
(
new_set pointer 4
for i in $(seq 0 19); do
  x=$((30 + i * 13)); y=$((150 - i * 5))
  window -draw "text 8,60 'Click the button'" -fill '#c0c0c0' -draw 'rectangle 200,120 280,145' \
    -fill black -draw "polygon $x,$y $x,$((y + 16)) $((x + 4)),$((y + 12)) $((x + 11)),$((y + 11))" \
    -colors 32 "$(frame "$i")"
done
) &
made_jobs+=($!)
if have ffmpeg; then
  for source in testsrc2 mandelbrot gradients; do
    (
      new_set "photo-$source" 10
      seed=; [[ $source == gradients ]] && seed=:seed=1 # gradients are random unless seeded
      ffmpeg -loglevel error -f lavfi -i "$source=size=160x120:rate=10$seed" -frames:v 10 "$set_dir/p%03d.png"
      i=0
      for png in "$set_dir"/p*.png; do convert "$png" -colors 256 "$(frame "$i")"; rm "$png"; i=$((i + 1)); done
    ) &
    made_jobs+=($!)
  done
fi
for job in "${made_jobs[@]}"; do wait "$job"; done
declare -A class # made, test or real, for the medians of each class
for dir in "$work"/sets/*/; do class[$(basename "$dir")]=made; done
"$test_sets" "$work/sets"
for dir in "$work"/sets/*/; do [[ -n ${class[$(basename "$dir")]:-} ]] || class[$(basename "$dir")]=test; done

# the real sets: animated GIFs from Debian packages (real_sets.txt), fetched into the cache by
# scripts/setup.sh --bench, split into single-image frames as a user splits them, each frame with
# its own delay in NAME/delays: real-NAME as stored (gifsicle --explode: each frame's own box,
# place, colour table, transparency and disposal), real-NAME-whole as shown (-coalesce +adjoin)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/loopsmith-bench
real_list=$(dirname "${BASH_SOURCE[0]}")/real_sets.txt
split_real() { # GIF FORM SET_DIR
  local gif=$1 form=$2 dir=$3 part
  mkdir -p "$dir"
  identify -format '%T\n' "$gif" >"$dir/delays"
  if [[ $form == stored ]]; then
    gifsicle --no-warnings --explode "$gif" -o "$dir/part"
    for part in "$dir"/part.*; do mv "$part" "$(printf '%s/f%03d.gif' "$dir" "$((10#${part##*.}))")"; done
  else
    convert "$gif" -coalesce +adjoin "$dir/f%03d.gif"
  fi
}
if [[ -d $cache ]]; then
  real_missing=() real_jobs=()
  while read -r name package forms path; do
    [[ -z $name || $name == \#* ]] && continue
    if [[ ! -f $cache/$package/$path ]]; then real_missing+=("$name ($package)"); continue; fi
    for form in ${forms//,/ }; do
      set_name=real-$name; [[ $form == whole ]] && set_name+=-whole
      [[ $form == stored ]] && ! have gifsicle && { real_missing+=("$set_name (gifsicle)"); continue; }
      split_real "$cache/$package/$path" "$form" "$work/sets/$set_name" &
      real_jobs+=($!)
      class[$set_name]=real
    done
  done <"$real_list"
  for job in "${real_jobs[@]}"; do wait "$job"; done
  ((${#real_missing[@]} == 0)) || echo "note: real sets skipped, their GIF or tool missing: ${real_missing[*]}"
else
  echo "note: the real sets are skipped: $cache is missing; scripts/setup.sh --bench fetches them"
fi

# --- one set: every file made, its size, its time, whether it is exact
now() { date +%s%N; }
declare -A bytes exactness times own_times
columns=(plain optimize smallest gifsicle-O3 magick-optimize webp webp-smallest img2webp img2webp-m6 gif2webp)
# COLUMNS="plain optimize ..." measures only those (plain first)
[[ -n ${COLUMNS:-} ]] && read -r -a columns <<<"$COLUMNS"

# the frames of a set with their delays, as loopsmith make takes them (-d DELAY FRAME per frame
# when the set has NAME/delays) and as img2webp takes the PNG frames (a delay of 0 or 1 played as
# browsers play it, 100 ms); the delays joined by commas for loopsmith_encode_time
set_frames() { # SET_DIR OUT_DIR
  local dir=$1 out=$2 i=0 frame delay
  local -a delays pngs
  frame_args=(); png_args=(); delay_list=
  pngs=("$out"/png/*.png)
  if [[ -f $dir/delays ]]; then mapfile -t delays <"$dir/delays"; else delays=("$(cat "$dir/delay")"); fi
  for frame in "$dir"/f*.gif; do
    delay=${delays[i]:-${delays[0]}}
    if [[ -f $dir/delays ]]; then frame_args+=(-d "$delay" "$frame"); else frame_args+=("$frame"); fi
    delay_list+=${delay_list:+,}$delay
    ((delay > 1)) || delay=10
    [[ -z ${pngs[i]:-} ]] || png_args+=(-d $((delay * 10)) "${pngs[i]}")
    i=$((i + 1))
  done
  [[ -f $dir/delays ]] || { frame_args=(-d "${delays[0]}" "${frame_args[@]}"); delay_list=${delays[0]}; }
}

make_file() { # COLUMN OUT_DIR: writes OUT_DIR/COLUMN.(gif|webp) from the set_frames of the set; false when the tool is missing
  local column=$1 out=$2
  case $column in
    plain) "${pin[@]}" "$loopsmith" make -o "$out/plain.gif" "${frame_args[@]}" 2>/dev/null ;;
    optimize) "${pin[@]}" "$loopsmith" make --optimize -o "$out/optimize.gif" "${frame_args[@]}" 2>/dev/null ;;
    smallest) "${pin[@]}" "$loopsmith" make --smallest -o "$out/smallest.gif" "${frame_args[@]}" 2>/dev/null ;;
    webp) "${pin[@]}" "$loopsmith" make -o "$out/webp.webp" "${frame_args[@]}" 2>/dev/null ;;
    webp-smallest) "${pin[@]}" "$loopsmith" make --smallest -o "$out/webp-smallest.webp" "${frame_args[@]}" 2>/dev/null ;;
    gifsicle-O3) have gifsicle && "${pin[@]}" gifsicle -O3 "$out/plain.gif" -o "$out/gifsicle-O3.gif" ;;
    magick-optimize) "${pin[@]}" convert "$out/plain.gif" -layers optimize "$out/magick-optimize.gif" ;;
    img2webp) have img2webp && "${pin[@]}" img2webp -lossless -min_size "${png_args[@]}" -o "$out/img2webp.webp" 2>/dev/null ;;
    img2webp-m6) have img2webp && "${pin[@]}" img2webp -lossless -min_size -m 6 -q 100 "${png_args[@]}" -o "$out/img2webp-m6.webp" 2>/dev/null ;;
    gif2webp) have gif2webp && "${pin[@]}" gif2webp -min_size "$out/plain.gif" -o "$out/gif2webp.webp" 2>/dev/null ;;
  esac
}

median() { sort -n | awk '{a[NR] = $1} END {if (NR == 0) print ""; else print a[int((NR + 1) / 2)]}'; }

prepare_set() { # NAME: the plain join and the browser's frames of it as PNG files, as an image library writes them by default
  local dir=$work/sets/$1 out=$work/out/$1
  mkdir -p "$out/png"
  set_frames "$dir" "$out"
  make_file plain "$out"
  convert "$out/plain.gif" -coalesce "$out/png/p%03d.png"
}

run_set() {
  local name=$1 dir=$work/sets/$1 out=$work/out/$1 column file start
  set_frames "$dir" "$out"
  declare -A samples
  for ((r = 0; r < runs; r++)); do
    for column in "${columns[@]}"; do
      ((r < slow_runs)) || [[ " ${slow_columns[*]} " != *" $column "* ]] || continue
      start=$(now)
      make_file "$column" "$out" || continue
      samples[$column]+="$((($(now) - start) / 1000000)) "
    done
  done
  for column in "${columns[@]}"; do
    case $column in
      optimize | webp)
        own_times[$name,$column]=$(RUNS=$runs "${pin[@]}" "$encode_time" "$column" "$delay_list" "$dir"/f*.gif | cut -d' ' -f1)
        ;;
      smallest | webp-smallest) # only where the program's start and sync are a part worth telling apart
        (($(tr ' ' '\n' <<<"${samples[$column]:-0}" | grep . | median) < 1000)) &&
          own_times[$name,$column]=$(RUNS=$slow_runs "${pin[@]}" "$encode_time" "$column" "$delay_list" "$dir"/f*.gif | cut -d' ' -f1)
        ;;
    esac
    file=$(ls "$out/$column".* 2>/dev/null || true)
    [[ -n $file ]] || continue
    bytes[$name,$column]=$(stat -c %s "$file")
    times[$name,$column]=$(tr ' ' '\n' <<<"${samples[$column]}" | grep . | median)
    if "$same" "$out/plain.gif" "$file" >/dev/null; then exactness[$name,$column]=exact; else exactness[$name,$column]=differs; fi
  done
}

sets=()
# SETS="typing dragging ..." measures only those sets
for dir in "$work"/sets/*/; do
  name=$(basename "$dir")
  [[ -z ${SETS:-} || " $SETS " == *" $name "* ]] && sets+=("$name")
done
echo "${#sets[@]} sets to measure, made in ${SECONDS} s"
((${#sets[@]} > 0)) || { echo "size_bench: no set is named in SETS=$SETS" >&2; exit 2; }
# prepared side by side, as nothing of it is timed; then measured one set after the other
prepare_jobs=()
for name in "${sets[@]}"; do
  prepare_set "$name" &
  prepare_jobs+=($!)
done
for job in "${prepare_jobs[@]}"; do wait "$job"; done
echo "prepared by ${SECONDS} s"
for name in "${sets[@]}"; do run_set "$name"; done

echo "measured by ${SECONDS} s"
# --- headless Chromium: our files frame by frame, summed as loopsmith_same_frames --sums sums
browser=$(command -v chromium || command -v chromium-browser || true)
declare -A browser_ok
if [[ -n $browser ]]; then
  page=$work/page.html
  {
    echo '<!DOCTYPE html><html><body><pre id="r">pending</pre><script>'
    echo 'const files = ['
    for name in "${sets[@]}"; do
      for column in plain optimize smallest webp webp-smallest; do
        file=$(ls "$work/out/$name/$column".* 2>/dev/null || true)
        [[ -n $file ]] || continue
        type=image/gif; [[ $file == *.webp ]] && type=image/webp
        echo "['$name,$column', '$type', '$(base64 -w0 "$file")'],"
      done
    done
    cat <<'JS'
];
async function sums(type, b64) {
  const d = new ImageDecoder({data: Uint8Array.from(atob(b64), c => c.charCodeAt(0)), type});
  await d.tracks.ready; await d.completed;
  const t = d.tracks.selectedTrack, out = [];
  let w = 0, h = 0;
  for (let k = 0; k < t.frameCount; ++k) {
    const f = (await d.decode({frameIndex: k})).image;
    w = f.displayWidth; h = f.displayHeight;
    // played as browsers play it: 10 ms or less as 100
    const ms = Math.round(f.duration / 1000) <= 10 ? 100 : Math.round(f.duration / 1000);
    const c = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    c.drawImage(f, 0, 0); f.close();
    const p = c.getImageData(0, 0, w, h).data;
    let s = 0;
    for (let i = 0; i < p.length; i += 4) {
      const v = p[i + 3] === 0 ? 0 : p[i + 3] * 16777216 + p[i] * 65536 + p[i + 1] * 256 + p[i + 2];
      s = (Math.imul(s, 31) + v) >>> 0;
    }
    if (out.length > 0 && out[out.length - 1][0] === s) out[out.length - 1][1] += ms; else out.push([s, ms]);
  }
  return w + 'x' + h + out.map(f => ' ' + f[0] + ':' + f[1]).join('');
}
let done = false;
(function tick() { if (!done) setTimeout(tick, 1); })();
(async () => {
  const lines = [];
  for (const [name, type, b64] of files) lines.push(name + '=' + await sums(type, b64));
  document.getElementById('r').textContent = lines.join('\n');
  done = true;
})().catch(e => { document.getElementById('r').textContent = 'error ' + e; done = true; });
</script></body></html>
JS
  } >"$page"
  sandbox=(); [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
  "$browser" "${sandbox[@]}" --headless --disable-gpu --no-first-run --disable-background-networking \
    --user-data-dir="$work/profile" --virtual-time-budget=6000000 --dump-dom "file://$page" 2>/dev/null \
    | sed -n '/<pre id="r">/,/<\/pre>/p' | sed 's/<[^>]*>//g' >"$work/browser.txt" || true
  while IFS='=' read -r key value; do
    [[ -n $key && -n $value ]] || continue
    name=${key%,*}; column=${key#*,}
    expected=$("$same" --sums "$work/out/$name/plain.gif")
    [[ $value == "$expected" ]] && browser_ok[$key]=yes || browser_ok[$key]=no
  done <"$work/browser.txt"
fi

# --- the report
echo "checked in Chromium by ${SECONDS} s"
name_width=16
for name in "${sets[@]}"; do ((${#name} < name_width)) || name_width=$((${#name} + 1)); done
classes=(made test real)
printf '\nbytes per set (* = differs from the plain join in giflib/libwebp; smallest exact file last)\n'
printf '%-*s' "$name_width" set; printf ' %15s' "${columns[@]}"; printf ' %s\n' smallest-exact
for name in "${sets[@]}"; do
  printf '%-*s' "$name_width" "$name"
  best=; best_column=
  for column in "${columns[@]}"; do
    value=${bytes[$name,$column]:-}
    mark=; [[ -n $value && ${exactness[$name,$column]} != exact ]] && mark='*'
    printf ' %15s' "${value:--}$mark"
    if [[ -n $value && ${exactness[$name,$column]} == exact ]] && { [[ -z $best ]] || ((value < best)); }; then
      best=$value; best_column=$column
    fi
  done
  printf ' %s\n' "$best_column"
done

printf '\nmilliseconds per set (wall time of the program; in brackets the encoder in process; %s run(s) of %s, %s of the others)\n' \
  "$slow_runs" "${slow_columns[*]}" "$runs"
printf '%-*s' "$name_width" set; printf ' %15s' "${columns[@]}"; printf '\n'
for name in "${sets[@]}"; do
  printf '%-*s' "$name_width" "$name"
  for column in "${columns[@]}"; do
    value=${times[$name,$column]:-}
    own=${own_times[$name,$column]:-}
    [[ -n $own ]] && value="$value($(printf '%.0f' "$own"))"
    printf ' %15s' "${value:--}"
  done
  printf '\n'
done

in_class() { [[ -z $1 || ${class[$2]:-} == "$1" ]]; } # CLASS SET: every set when CLASS is empty
ratio_median() { # COLUMN REFERENCE [CLASS]
  for name in "${sets[@]}"; do
    in_class "${3:-}" "$name" || continue
    [[ -n ${bytes[$name,$1]:-} && -n ${bytes[$name,$2]:-} ]] && awk "BEGIN{printf \"%.3f\n\", ${bytes[$name,$1]} / ${bytes[$name,$2]}}"
  done | median
}
time_ratio_median() { # COLUMN REFERENCE TIMES: times under 5 ms count as 5 ms
  local -n ours=$3
  for name in "${sets[@]}"; do
    [[ -n ${ours[$name,$1]:-} && -n ${times[$name,$2]:-} ]] &&
      awk "BEGIN{a = ${ours[$name,$1]}; b = ${times[$name,$2]}; if (a < 5) a = 5; if (b < 5) b = 5; printf \"%.2f\n\", a / b}"
  done | median
}
reference_of() { # COLUMN: what its ratio is taken to
  case $1 in
    webp-smallest) echo img2webp-m6 ;;
    *webp*) echo img2webp ;;
    *) echo gifsicle-O3 ;;
  esac
}
printf '\nmedian ratio to gifsicle -O3 (GIF), img2webp -lossless -min_size (WebP) and -m 6 -q 100 (webp-smallest),'
printf ' of every set and of each class; and median milliseconds\n'
printf '%-16s %6s' column all; for c in "${classes[@]}"; do printf ' %6s' "$c"; done; printf '\n'
for column in "${columns[@]}"; do
  reference=$(reference_of "$column")
  printf '%-16s %6s' "$column" "$(ratio_median "$column" "$reference")"
  for c in "${classes[@]}"; do printf ' %6s' "$(ratio_median "$column" "$reference" "$c")"; done
  time_median=$(for name in "${sets[@]}"; do echo "${times[$name,$column]:-}"; done | grep . | median || true)
  printf '   time %6s ms' "${time_median:--}"
  if [[ " ${!own_times[*]} " == *",$column "* ]]; then
    printf '   time ratio %6s, encoder alone %6s' "$(time_ratio_median "$column" "$reference" times)" \
      "$(time_ratio_median "$column" "$reference" own_times)"
  fi
  printf '\n'
done

printf '\nours against the peers on every set: bytes no more than the peer'"'"'s, wall time within the bound'
printf ' (under 5 ms counts as 5 ms), the median of each class within its bound\n'
verdicts=0
behind() { echo "  behind: $*"; verdicts=$((verdicts + 1)); }
check() { # SET COLUMN REFERENCE WHAT: no more bytes than the reference, where it shows the same frames
  local a=${bytes[$1,$2]:-} b=${bytes[$1,$3]:-} by
  [[ -n $a && -n $b ]] || return 0
  ((a > b)) || return 0
  by="by $((a - b)) ($(awk "BEGIN{printf \"%+.1f\", 100 * ($a - $b) / $b}") %)"
  if [[ ${exactness[$1,$3]} == exact ]]; then
    behind "$1 $2 $a bytes > $4 $b bytes, $by"
  else
    echo "  note: $1 $2 $a bytes > $4 $b bytes, $by, not counted: its frames differ from the plain join's"
  fi
}
check_time() { # SET COLUMN REFERENCE FACTOR WHAT: at most FACTOR times the reference's wall time
  local a=${times[$1,$2]:-} b=${times[$1,$3]:-}
  [[ -n $a && -n $b ]] || return 0
  ((a >= 5)) || a=5
  ((b >= 5)) || b=5
  awk "BEGIN{exit !($a <= $4 * $b)}" ||
    behind "$1 $2 $a ms > $4 x $5 $b ms: $(awk "BEGIN{printf \"%.2f\", $a / $b}") x its time"
}
check_median() { # COLUMN BOUND [CLASS]: the median ratio to gifsicle -O3 at most BOUND
  local value
  value=$(ratio_median "$1" gifsicle-O3 "${3:-}")
  [[ -n $value ]] || return 0
  awk "BEGIN{exit !($value <= $2)}" || behind "median $1 of ${3:-all} sets $value > $2 of gifsicle -O3"
}
for name in "${sets[@]}"; do
  check "$name" optimize plain "the plain join"
  check "$name" optimize gifsicle-O3 "gifsicle -O3"
  check "$name" smallest gifsicle-O3 "gifsicle -O3"
  check "$name" webp img2webp "img2webp -lossless -min_size"
  check "$name" webp gif2webp "gif2webp -min_size"
  check "$name" webp-smallest img2webp-m6 "img2webp -m 6 -q 100"
  check_time "$name" optimize gifsicle-O3 2 "gifsicle -O3"
  check_time "$name" smallest gifsicle-O3 20 "gifsicle -O3"
  check_time "$name" webp img2webp 1 "img2webp -lossless -min_size"
  check_time "$name" webp-smallest img2webp-m6 0.5 "img2webp -m 6 -q 100"
  for column in optimize smallest webp webp-smallest; do
    [[ ${exactness[$name,$column]:-exact} == exact ]] || behind "$name $column not exact in giflib/libwebp"
    if [[ -n $browser && -n ${bytes[$name,$column]:-} ]]; then
      [[ ${browser_ok[$name,$column]:-no} == yes ]] || behind "$name $column not exact in Chromium"
    fi
  done
done
for c in "" "${classes[@]}"; do
  check_median optimize 0.97 "$c"
  check_median smallest 0.95 "$c"
done
[[ -n $browser ]] || echo "  note: chromium is not installed; the browser check is skipped"
((verdicts == 0)) && echo "  none behind in bytes or time; every file of ours is exact${browser:+ in Chromium too}"
((verdicts == 0)) || echo "  $verdicts behind"
