#!/bin/sh
# Fuzzes the statement reader for the given number of seconds (default 60):
#   scripts/fuzz.sh 300
# Configures build-fuzz with clang, builds only the fuzz target, runs it on a copy of
# fuzz/corpus (inputs up to 16 KiB from the start, so deep nesting and long words come early)
# and exits non-zero when it finds a crash, a hang or a sanitizer report. The input
# that failed is kept in build-fuzz/artifacts/.
set -eu

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMECH_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_rtf

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
trap 'exit 130' INT TERM
cp "$root"/fuzz/corpus/*.rtf "$corpus"/
mkdir -p "$build/artifacts"

QT_QPA_PLATFORM=offscreen \
ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0} \
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
LSAN_OPTIONS=suppressions="$root/fuzz/lsan.supp" \
    "$build/fuzz/fuzz_rtf" \
    -max_total_time="$seconds" -timeout=10 -max_len=16384 -len_control=0 \
    -dict="$root/fuzz/rtf.dict" \
    -artifact_prefix="$build/artifacts/" "$corpus"
