#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two clones of the commit checked out (at different moments, in different folders) build
# the two Debian packages with no SOURCE_DATE_EPOCH given; the packages must be byte for byte
# the same. The build takes the commit's time for every time it stores; a file time, a path
# or a clock read that leaks into a package shows here.
# Usage: scripts/check-reproducible.sh [COMMIT]   (default: HEAD; uncommitted changes are not built)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse "${1:-HEAD}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE

for n in 1 2; do
  clone=$work/clone-$n
  git clone -q --no-local "$PWD" "$clone"
  git -C "$clone" checkout -q "$commit"
  # The compiler cache may serve the second clone what the first compiled: the paths in the
  # objects are relative to the clone, so a hit is the same object a compile would give.
  export CCACHE_BASEDIR=$clone CCACHE_NOHASHDIR=1
  cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  # Only what the packages hold is built; cpack then packs it without building the tests.
  cmake --build "$clone/build" --parallel "$(nproc)" \
    --target mechanics-test mechanics-sheet mechanics-review mechanics-practice mech_data
  (cd "$clone/build" && cpack -G DEB >/dev/null)
  (cd "$clone/build" && sha256sum ./*.deb) >"$work/sums-$n"
  # The second checkout's files get other times.
  sleep 2
done
cat "$work/sums-1"
if ! cmp -s "$work/sums-1" "$work/sums-2"; then
  echo "check-reproducible: two clones of $commit built different packages:" >&2
  diff "$work/sums-1" "$work/sums-2" >&2 || true
  for deb in "$work"/clone-1/build/*.deb; do
    other=$work/clone-2/build/${deb##*/}
    cmp -s "$deb" "$other" && continue
    echo "== ${deb##*/}: files that differ" >&2
    for d in 1 2; do mkdir -p "$work/x$d" && dpkg-deb -x "$work/clone-$d/build/${deb##*/}" "$work/x$d"; done
    diff -rq "$work/x1" "$work/x2" >&2 || true
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") >&2 || true
    rm -rf "$work/x1" "$work/x2"
  done
  exit 1
fi
echo "check-reproducible: two clones of $commit built the same packages"
