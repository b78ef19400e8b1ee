#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (cmake --preset fuzz, in build-fuzz/) and runs each for SECONDS seconds (default 60):
#   loopsmith_gif_parts_fuzzer  splitting GIF files (ReadGifParts) and the palette mend
#   loopsmith_make_fuzzer       the whole of Make: two or three fuzzed files joined in memory and
#                               the animation read back (images per frame, screen, one loop block)
#   loopsmith_encode_fuzzer     the encoders' table decoder against giflib, and the optimised GIF
#                               of what composites, which must show the same frames
#   bmp2png_bmp_reader_fuzzer   the BMP decoder of bmp2png and Transfold's picture loading
# The corpus grows in build-fuzz/corpus/NAME between runs; an input that crashes, leaks or hangs,
# or whose run the undefined-behaviour checks report (the targets recover from none), is kept as
# build-fuzz/findings/NAME-crash-... (or leak-, timeout-, oom-) and the script fails.
# Needs clang and its runtime: bash scripts/setup.sh --fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [[ "$seconds" -eq 0 ]]; then
  echo "usage: $0 [SECONDS]   (each fuzzer runs that long; default 60)" >&2
  exit 2
fi

# each fuzzer with the folder of seeds it starts from (one that does not exist: none)
fuzzers=(
  "loopsmith_gif_parts_fuzzer:loopsmith/tests/core/fuzz/seeds"
  "loopsmith_make_fuzzer:loopsmith/tests/core/fuzz/make_seeds"
  "loopsmith_encode_fuzzer:loopsmith/tests/encode/fuzz/seeds"
  "bmp2png_bmp_reader_fuzzer:transfold/tests/bmp2png/fuzz/seeds"
)
targets=()
for entry in "${fuzzers[@]}"; do
  targets+=("${entry%%:*}")
done

cmake --preset fuzz >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}"

# a report of undefined behaviour ends the run as a crash does, with where it happened
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

failed=0
for entry in "${fuzzers[@]}"; do
  name="${entry%%:*}"
  seed_dir="${entry#*:}"
  binary=$(find build-fuzz -type f -name "$name" -perm -u+x | head -n 1)
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus" build-fuzz/findings
  seeds=()
  [[ -d "$seed_dir" ]] && seeds=("$seed_dir")
  echo "== $name for ${seconds}s"
  # the BMP decoder may take pictures of up to 512 MB, so the memory limit leaves room for one
  if ! "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$name-" "$corpus" "${seeds[@]}"; then
    echo "== $name found a fault; the input is in build-fuzz/findings/" >&2
    failed=1
  fi
done
exit "$failed"
