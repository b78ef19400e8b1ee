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
new_set() { set_dir=$work/sets/$1; mkdir -p "$set_dir"; echo "$2" >"$set_dir/delay"; }
frame() { printf '%s/f%03d.gif' "$set_dir" "$1"; }

new_set spinner-bar 8
for i in $(seq 0 11); do
  convert -size 64x64 xc:white -fill "rgb($((i * 20)),80,200)" \
    -draw "translate 32,32 rotate $((i * 30)) rectangle -4,-28 4,-10" -colors 16 "$(frame "$i")"
done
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
new_set spinner-arc 6
for i in $(seq 0 11); do
  convert -size 48x48 xc:white -stroke '#3070e0' -strokewidth 5 -fill none \
    -draw "arc 6,6 42,42 $((i * 30)),$((i * 30 + 270))" -colors 32 "$(frame "$i")"
done
new_set throbber-pulse 8
for i in $(seq 0 9); do
  r=$((6 + (i < 5 ? i : 10 - i) * 3))
  convert -size 40x40 xc:white -fill "rgb(220,$((60 + i * 12)),60)" -draw "circle 20,20 $((20 + r)),20" \
    -transparent white "$(frame "$i")"
done
new_set bounce 4
for i in $(seq 0 15); do
  y=$(awk "BEGIN{printf \"%d\", 8 + 40 * (1 - (($i - 8) / 8) ^ 2)}")
  convert -size 96x64 xc:'#f4f4f4' -fill '#b0b0b0' -draw "ellipse $((12 + i * 4)),60 8,2 0,360" \
    -fill '#20a040' -draw "circle $((12 + i * 4)),$((60 - y)) $((20 + i * 4)),$((60 - y))" -colors 32 "$(frame "$i")"
done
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
new_set progress-bar 5
for i in $(seq 0 19); do
  convert -size 200x16 xc:'#dddddd' -font DejaVu-Sans -pointsize 10 -fill '#3070e0' -draw "rectangle 1,1 $((i * 10 + 9)),14" \
    -fill black -draw "text 90,12 '$((i * 5)) pct'" "$(frame "$i")"
done
window() { # a window with a title bar and a few lines of text
  convert -size 320x200 xc:white -font DejaVu-Sans -pointsize 11 -fill '#2050a0' -draw 'rectangle 0,0 319,18' -fill white \
    -draw "text 6,13 'Editor'" -fill black "$@"
}
new_set typing 10
text="The quick brown fox jumps over the lazy dog. Loopsmith joins frames."
for i in $(seq 0 23); do
  window -draw "text 8,40 '${text:0:$((i * 3))}'" -draw "rectangle $((8 + i * 18)),30 $((9 + i * 18)),44" \
    -colors 64 "$(frame "$i")"
done
new_set dragging 5
for i in $(seq 0 19); do
  window -fill '#e0a030' -draw "rectangle $((20 + i * 12)),$((60 + i * 4)) $((80 + i * 12)),$((100 + i * 4))" \
    -fill black -draw "text 8,190 'x=$((20 + i * 12))'" -colors 64 "$(frame "$i")"
done
new_set scrolling 8
for i in $(seq 0 15); do
  lines=()
  for l in $(seq 0 9); do lines+=(-draw "text 8,$((40 + l * 16 - i * 4)) 'line $((l + 1)) of the scrolled text, item $((l * 7))'"); done
  window "${lines[@]}" -fill '#2050a0' -draw 'rectangle 0,0 319,18' -colors 32 "$(frame "$i")"
done
new_set pointer 4
for i in $(seq 0 19); do
  x=$((30 + i * 13)); y=$((150 - i * 5))
  window -draw "text 8,60 'Click the button'" -fill '#c0c0c0' -draw 'rectangle 200,120 280,145' \
    -fill black -draw "polygon $x,$y $x,$((y + 16)) $((x + 4)),$((y + 12)) $((x + 11)),$((y + 11))" \
    -colors 32 "$(frame "$i")"
done
if have ffmpeg; then
  for source in testsrc2 mandelbrot gradients; do
    new_set "photo-$source" 10
    seed=; [[ $source == gradients ]] && seed=:seed=1 # gradients are random unless seeded
    ffmpeg -loglevel error -f lavfi -i "$source=size=160x120:rate=10$seed" -frames:v 10 "$set_dir/p%03d.png"
    i=0
    for png in "$set_dir"/p*.png; do convert "$png" -colors 256 "$(frame "$i")"; rm "$png"; i=$((i + 1)); done
  done
fi
"$test_sets" "$work/sets"

# --- one set: every file made, its size, its time, whether it is exact
now() { date +%s%N; }
declare -A bytes exactness times own_times
columns=(plain optimize smallest gifsicle-O3 magick-optimize webp webp-smallest img2webp img2webp-m6 gif2webp)
# COLUMNS="plain optimize ..." measures only those (plain first)
[[ -n ${COLUMNS:-} ]] && read -r -a columns <<<"$COLUMNS"

make_file() { # COLUMN SET_DIR OUT_DIR: writes OUT_DIR/COLUMN.(gif|webp); false when the tool is missing
  local column=$1 dir=$2 out=$3 delay frames
  delay=$(cat "$dir/delay")
  frames=("$dir"/f*.gif)
  case $column in
    plain) "${pin[@]}" "$loopsmith" make -d "$delay" -o "$out/plain.gif" "${frames[@]}" 2>/dev/null ;;
    optimize) "${pin[@]}" "$loopsmith" make --optimize -d "$delay" -o "$out/optimize.gif" "${frames[@]}" 2>/dev/null ;;
    smallest) "${pin[@]}" "$loopsmith" make --smallest -d "$delay" -o "$out/smallest.gif" "${frames[@]}" 2>/dev/null ;;
    webp) "${pin[@]}" "$loopsmith" make -d "$delay" -o "$out/webp.webp" "${frames[@]}" 2>/dev/null ;;
    webp-smallest) "${pin[@]}" "$loopsmith" make --smallest -d "$delay" -o "$out/webp-smallest.webp" "${frames[@]}" 2>/dev/null ;;
    gifsicle-O3) have gifsicle && "${pin[@]}" gifsicle -O3 "$out/plain.gif" -o "$out/gifsicle-O3.gif" ;;
    magick-optimize) "${pin[@]}" convert "$out/plain.gif" -layers optimize "$out/magick-optimize.gif" ;;
    img2webp) have img2webp && "${pin[@]}" img2webp -lossless -min_size -d $((delay * 10)) "$out"/png/*.png -o "$out/img2webp.webp" 2>/dev/null ;;
    img2webp-m6) have img2webp && "${pin[@]}" img2webp -lossless -min_size -m 6 -q 100 -d $((delay * 10)) "$out"/png/*.png -o "$out/img2webp-m6.webp" 2>/dev/null ;;
    gif2webp) have gif2webp && "${pin[@]}" gif2webp -min_size "$out/plain.gif" -o "$out/gif2webp.webp" 2>/dev/null ;;
  esac
}

median() { sort -n | awk '{a[NR] = $1} END {if (NR == 0) print ""; else print a[int((NR + 1) / 2)]}'; }

run_set() {
  local name=$1 dir=$work/sets/$1 out=$work/out/$1 column file start
  mkdir -p "$out/png"
  make_file plain "$dir" "$out"
  # the browser's frames as PNG files, as an image library writes them by default
  convert "$out/plain.gif" -coalesce "$out/png/p%03d.png"
  declare -A samples
  for ((r = 0; r < runs; r++)); do
    for column in "${columns[@]}"; do
      start=$(now)
      make_file "$column" "$dir" "$out" || continue
      samples[$column]+="$((($(now) - start) / 1000000)) "
    done
  done
  for column in "${columns[@]}"; do
    case $column in
      optimize | webp)
        own_times[$name,$column]=$(RUNS=$runs "${pin[@]}" "$encode_time" "$column" "$(cat "$dir/delay")" "$dir"/f*.gif | cut -d' ' -f1)
        ;;
      smallest | webp-smallest) # the slowest, measured once to keep within the 5 minutes
        own_times[$name,$column]=$(RUNS=1 "${pin[@]}" "$encode_time" "$column" "$(cat "$dir/delay")" "$dir"/f*.gif | cut -d' ' -f1)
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
for name in "${sets[@]}"; do run_set "$name"; done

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
printf '\nbytes per set (* = differs from the plain join in giflib/libwebp; smallest exact file last)\n'
printf '%-16s' set; printf ' %15s' "${columns[@]}"; printf ' %s\n' smallest-exact
for name in "${sets[@]}"; do
  printf '%-16s' "$name"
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

printf '\nmilliseconds per set (wall time of the program; in brackets the encoder in process)\n'
printf '%-18s' set; printf ' %15s' "${columns[@]}"; printf '\n'
for name in "${sets[@]}"; do
  printf '%-18s' "$name"
  for column in "${columns[@]}"; do
    value=${times[$name,$column]:-}
    own=${own_times[$name,$column]:-}
    [[ -n $own ]] && value="$value($(printf '%.0f' "$own"))"
    printf ' %15s' "${value:--}"
  done
  printf '\n'
done

printf '\nmedian ratio to gifsicle -O3 (GIF) and to img2webp -lossless -min_size (WebP), and median milliseconds\n'
ratio_median() { # COLUMN REFERENCE
  for name in "${sets[@]}"; do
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
for column in "${columns[@]}"; do
  reference=gifsicle-O3; [[ $column == *webp* ]] && reference=img2webp
  [[ $column == webp-smallest ]] && reference=img2webp-m6
  time_median=$(for name in "${sets[@]}"; do echo "${times[$name,$column]:-}"; done | grep . | median || true)
  printf '%-16s ratio %6s   time %6s ms' "$column" "$(ratio_median "$column" "$reference")" "${time_median:--}"
  if [[ -n ${own_times[${sets[0]},$column]:-} ]]; then
    printf '   time ratio %6s, encoder alone %6s' "$(time_ratio_median "$column" "$reference" times)" \
      "$(time_ratio_median "$column" "$reference" own_times)"
  fi
  printf '\n'
done

printf '\nours against the peers on every set\n'
verdicts=0
check() { # SET COLUMN REFERENCE WHAT
  local a=${bytes[$1,$2]:-} b=${bytes[$1,$3]:-}
  [[ -n $a && -n $b ]] || return 0
  if ((a > b)); then echo "  behind: $1 $2 $a > $4 $b"; verdicts=$((verdicts + 1)); fi
}
for name in "${sets[@]}"; do
  check "$name" optimize plain "the plain join"
  check "$name" optimize gifsicle-O3 "gifsicle -O3"
  check "$name" smallest gifsicle-O3 "gifsicle -O3"
  check "$name" webp img2webp "img2webp -lossless -min_size"
  check "$name" webp-smallest img2webp-m6 "img2webp -m 6 -q 100"
  for column in optimize smallest webp webp-smallest; do
    [[ ${exactness[$name,$column]:-exact} == exact ]] || { echo "  not exact in giflib/libwebp: $name $column"; verdicts=$((verdicts + 1)); }
    if [[ -n $browser && -n ${bytes[$name,$column]:-} ]]; then
      [[ ${browser_ok[$name,$column]:-no} == yes ]] || { echo "  not exact in Chromium: $name $column"; verdicts=$((verdicts + 1)); }
    fi
  done
done
[[ -n $browser ]] || echo "  note: chromium is not installed; the browser check is skipped"
((verdicts == 0)) && echo "  none behind; every file of ours is exact${browser:+ in Chromium too}"
