#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the packages scripts/install-packages.sh installs for building the exam bring
# every file the build looks for: each pkg-config module the CMake files ask for (and those
# its .pc file requires), each library its Libs line links, and each Qt 6 module
# find_package names. The package owning each file here must be one of that list or be
# pulled in by one of them, else a fresh machine fails to configure or link where this one
# succeeds. Needs dpkg and apt-cache, and the packages installed.
# Usage: scripts/check-build-packages.sh [SET]   (default: exam, the set the exam's build needs)
set -euo pipefail
cd "$(dirname "$0")/.."
set=${1:-exam}
mapfile -t listed < <(scripts/install-packages.sh --list "$set")
arch=$(dpkg --print-architecture)

# Everything the listed packages pull in through Depends and Pre-Depends.
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null |
  grep -v '^ ' | sed 's/:'"$arch"'$//' | LC_ALL=C sort -u)

fail=0
# need WHAT FILE: the file must come from a package of the list or its closure.
need() {
  local what=$1 file=$2 owner
  if [ -z "$file" ] || [ ! -e "$file" ]; then
    echo "check-build-packages: $what: no file found on this machine" >&2
    fail=1
    return
  fi
  file=$(realpath -s "$file")
  # The name the build finds (a development link such as libz.so belongs to the -dev
  # package, its target to the library's), then where it leads (/lib merged into /usr/lib).
  owner=$(dpkg -S "$(realpath -s "$file")" 2>/dev/null | head -1 | cut -d: -f1) ||
    owner=$(dpkg -S "$(readlink -f "$file")" 2>/dev/null | head -1 | cut -d: -f1) || true
  if [ -z "$owner" ]; then
    echo "check-build-packages: $what: $file belongs to no package" >&2
    fail=1
  elif ! grep -qx "$owner" <<<"$closure"; then
    echo "check-build-packages: $what needs $owner ($file), which install-packages.sh $set" \
      "neither lists nor pulls in" >&2
    fail=1
  else
    echo "$what: $owner"
  fi
}

cmake_files=$(find CMakeLists.txt cmake src tests bench -name CMakeLists.txt -o -name '*.cmake')
# The pkg-config modules named after pkg_check_modules(PREFIX [keywords] module...).
modules=$(grep -hE '^\s*pkg_(check|search)_modules?\(' $cmake_files |
  sed -E 's/.*\(\s*[A-Za-z0-9_]+//; s/\).*//' | tr ' ' '\n' |
  grep -vE '^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH|NO_CMAKE_ENVIRONMENT_PATH)?$' |
  sed -E 's/[<>=].*//' | LC_ALL=C sort -u)
seen=" "
while [ -n "$modules" ]; do
  next=
  for m in $modules; do
    [[ $seen == *" $m "* ]] && continue
    seen+="$m "
    pc=$(pkg-config --path "$m" 2>/dev/null || true)
    need "pkg-config module $m" "$pc"
    [ -n "$pc" ] || continue
    for lib in $(pkg-config --libs-only-l "$m"); do
      need "library ${lib#-l} of $m" "$(gcc -print-file-name="lib${lib#-l}.so")"
    done
    next+=" $(pkg-config --print-requires --print-requires-private "$m" | awk '{print $1}')"
  done
  modules=$next
done

# The Qt 6 modules of every find_package(Qt6 ... COMPONENTS ...).
components=$(grep -hE 'find_package\(Qt6' $cmake_files | sed -E 's/.*COMPONENTS//; s/\).*//' |
  tr ' ' '\n' | grep -vE '^(REQUIRED|QUIET)?$' | LC_ALL=C sort -u)
for c in $components; do
  need "Qt 6 module $c" "$(ls /usr/lib/*/cmake/Qt6"$c"/Qt6"$c"Config.cmake 2>/dev/null | head -1)"
done
exit $fail
