#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the statement reader for the given number of seconds in all (default 60):
#   scripts/fuzz.sh 300            three quarters on the parse stage, a quarter on the whole reader
#   scripts/fuzz.sh 300 parse      only the parse stage (fuzz_rtf_parse)
#   scripts/fuzz.sh 300 whole      only the whole reader with its document (fuzz_rtf)
#   scripts/fuzz.sh 40 log         the run log reader of mechanics-review: three quarters on its
#                                  parse stage (fuzz_runlog_parse), a quarter on the whole reader
#                                  (fuzz_runlog)
# Configures build-fuzz with clang, builds only the fuzz targets it runs, runs each on a copy of
# fuzz/corpus and exits non-zero when one finds a crash, a hang or a sanitizer report. The input
# that failed is kept in build-fuzz/artifacts/.
#
# Both read long inputs from the start (so deep nesting and long words come early). The parse
# stage reads inputs up to 2 KiB, four times the longest statement and enough to pass every limit
# of the reader (1000 nested groups, 32-letter words, clamped numbers), about 13 000 of them per
# second of processor time. The whole reader reads inputs up to 16 KiB, some 700 per second, since
# each is laid out and drawn.
#
# AddressSanitizer keeps 16 MB of freed memory in quarantine instead of 256 MB, and no stack of
# where each block was allocated (its store of stacks only grows, by some 20 MB per million
# inputs): the fuzzers' memory then stays flat, near 80 MB for the parse stage, instead of passing
# 450 MB in the first half minute. A report still shows where the fault happened; running the
# fuzzer on the saved input alone (build-fuzz/fuzz/fuzz_rtf_parse build-fuzz/artifacts/...) shows
# the allocation stacks too.
set -eu

seconds=${1:-60}
which=${2:-both}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

case "$which" in
parse) targets=fuzz_rtf_parse ;;
whole) targets=fuzz_rtf ;;
log) targets="fuzz_runlog_parse fuzz_runlog" ;;
both) targets="fuzz_rtf_parse fuzz_rtf" ;;
*)
    echo "usage: $0 [seconds] [parse|whole|both|log]" >&2
    exit 1
    ;;
esac

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMECH_FUZZ=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets

corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
trap 'exit 130' INT TERM
mkdir -p "$build/artifacts"

# run TARGET SECONDS MAX_LEN [SEEDS DICTIONARY]
run() {
    target=$1
    time=$2
    maxlen=$3
    seeds=${4:-$root/fuzz/corpus}
    dict=${5:-$root/fuzz/rtf.dict}
    rm -rf "${corpus:?}/$target"
    mkdir "$corpus/$target"
    cp "$seeds"/* "$corpus/$target"/
    echo "== $target for $time s"
    QT_QPA_PLATFORM=offscreen \
    ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:quarantine_size_mb=16:malloc_context_size=0} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    LSAN_OPTIONS=suppressions="$root/fuzz/lsan.supp" \
        "$build/fuzz/$target" \
        -max_total_time="$time" -timeout=10 -max_len="$maxlen" -len_control=0 \
        -rss_limit_mb=2048 -print_final_stats=1 -dict="$dict" \
        -artifact_prefix="$build/artifacts/$target-" "$corpus/$target"
}

case "$which" in
parse) run fuzz_rtf_parse "$seconds" 2048 ;;
whole) run fuzz_rtf "$seconds" 16384 ;;
log)
    whole=$((seconds / 4))
    [ "$whole" -ge 1 ] || whole=1
    parse=$((seconds - whole))
    [ "$parse" -ge 1 ] || parse=1
    # The parse stage reads inputs up to 4 KiB: a forty-minute run's log is about 2 KiB, and
    # every limit of the line parsers (nine-digit numbers, the longest label) is passed well
    # within it; some 4 200 of them a second on a two-core machine at a load of 13, more than
    # the 3 400 a million in five minutes needs. The whole reader reads up to 64 KiB.
    run fuzz_runlog_parse "$parse" 4096 "$root/fuzz/corpus-log" "$root/fuzz/runlog.dict"
    run fuzz_runlog "$whole" 65536 "$root/fuzz/corpus-log" "$root/fuzz/runlog.dict"
    ;;
both)
    # libFuzzer reads 0 seconds as "no limit": each target gets at least one.
    whole=$((seconds / 4))
    [ "$whole" -ge 1 ] || whole=1
    parse=$((seconds - whole))
    [ "$parse" -ge 1 ] || parse=1
    run fuzz_rtf_parse "$parse" 2048
    run fuzz_rtf "$whole" 16384
    ;;
esac
