#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package version rises with every commit, so that apt takes each newer build as an
# upgrade: in a scratch clone, the version of the commit before HEAD, of HEAD and of a new
# commit on top must each be higher than the one before, and above the first package, 1.0.
# Usage: version_rises.sh SOURCE_DIR
set -euo pipefail
source=$1
if [ "$(git -C "$source" rev-parse --is-shallow-repository 2>/dev/null)" != false ]; then
  echo "not a full git clone: nothing to compare" >&2
  exit 77
fi
project=$(sed -n 's/^project(mechanics-test VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$source" "$work/repo"
cd "$work/repo"
version() {
  cmake -DPROJECT_SOURCE_DIR="$work/repo" -DPROJECT_VERSION="$project" \
    -P "$source/cmake/BuildVersion.cmake" 2>&1
}
git -c advice.detachedHead=false checkout -q HEAD~1
before=$(version)
git checkout -q -
head=$(version)
git -c user.name=check -c user.email=check@localhost commit -q --allow-empty -m next
after=$(version)
echo "HEAD~1: $before, HEAD: $head, a new commit: $after"
fail=0
for v in "$before" "$head" "$after"; do
  [[ $v =~ ^$project\+git[0-9]+\.[0-9a-f]{7}$ ]] || { echo "$v: not $project+gitN.HASH" >&2; fail=1; }
done
dpkg --compare-versions "$before" gt 1.0 || { echo "$before is not above 1.0" >&2; fail=1; }
dpkg --compare-versions "$head" gt "$before" || { echo "$head is not above $before" >&2; fail=1; }
dpkg --compare-versions "$after" gt "$head" || { echo "$after is not above $head" >&2; fail=1; }
exit $fail
