#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages from a finished build and checks them as CI does: packing
# twice gives the same bytes, each one's files match its list (the exam's package holds no program that prints answers), lintian
# (no error, no warning, no hardening tag), then installs both with apt-get, runs the installed
# programs once in a scratch folder and removes them again.
#
# It installs and removes the packages mechanics-test and mechanics-test-tools, so it refuses
# to run where either is installed already: an administrator's installation stays as it is.
# Usage (as root): scripts/check-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
build=${1:-build}
packages=(mechanics-test mechanics-test-tools)

for p in "${packages[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    echo "check-package: $p $(dpkg-query -W -f='${Version}' "$p") is installed on this machine." >&2
    echo "The check installs and removes the packages it builds; it leaves this one alone." >&2
    echo "Run it on a machine without them, or remove them first: apt-get remove ${packages[*]}" >&2
    exit 1
  fi
done

cmake --build "$build" --target package
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)

# Packing again gives the same bytes: file times come from the commit, not from the clock.
first=$(cd "$build" && sha256sum ./*_"${version}"_"${arch}".deb)
sleep 1
cmake --build "$build" --target package >/dev/null
second=$(cd "$build" && sha256sum ./*_"${version}"_"${arch}".deb)
if [ "$first" != "$second" ]; then
  echo "check-package: packing the same build twice gave different packages:" >&2
  diff <(echo "$first") <(echo "$second") >&2
  exit 1
fi
fail=0
debs=()
for p in "${packages[@]}"; do
  deb=$build/${p}_${version}_${arch}.deb
  echo "== $deb"
  [ -f "$deb" ] || { echo "check-package: $deb was not made" >&2; exit 1; }
  debs+=("$PWD/$deb")

  # Exactly the files of its list.
  case $p in
  mechanics-test) list=tests/packaging/exam.files ;;
  mechanics-test-tools) list=tests/packaging/tools.files ;;
  esac
  got=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | LC_ALL=C sort)
  want=$(grep -v '^#' "$list" | LC_ALL=C sort)
  if [ "$got" != "$want" ]; then
    echo "check-package: $p holds other files than $list names:" >&2
    diff <(echo "$want") <(echo "$got") | grep '^[<>]' | sed 's/^</  missing:/; s/^>/  extra:  /' >&2
    fail=1
  fi
  if [ "$p" = mechanics-test ] && dpkg-deb -c "$deb" | grep -qE 'mechanics-(sheet|review)'; then
    echo "check-package: the exam's package holds a teacher's tool" >&2
    fail=1
  fi
  dpkg-deb -f "$deb" Package Version Depends Recommends Breaks Replaces
  twice=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | sort | uniq -d)
  if [ -n "$twice" ]; then
    echo "check-package: $p depends on $twice more than once" >&2
    fail=1
  fi

  # Errors and warnings fail the check, and so does any hardening tag; the rest is listed.
  tags=$(lintian -I --pedantic --tag-display-limit 0 "$deb" 2>&1 || true)
  [ -z "$tags" ] || echo "$tags"
  if grep -qE '^[EW]: ' <<<"$tags"; then
    echo "check-package: lintian finds errors or warnings in $p" >&2
    fail=1
  fi
  if grep -q 'hardening-' <<<"$tags"; then
    echo "check-package: $p is not built with the hardening flags" >&2
    fail=1
  fi
done
[ $fail = 0 ] || exit 1

work=$(mktemp -d)
cleanup() {
  apt-get remove -y -qq "${packages[@]}" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "${debs[@]}" >/dev/null
dpkg-query -W -f='installed: ${Package} ${Version}\n' "${packages[@]}"

cd "$work"
for p in mechanics-test mechanics-sheet mechanics-review; do
  out=$(/usr/bin/$p --version)
  [ "${out%%$'\n'*}" = "$p $version" ] || { echo "$p --version says: $out" >&2; exit 1; }
done
/usr/bin/mechanics-sheet --problem 2 --params 1,1,1,2,1,1,1,1,1 --key key.csv --png pages
test -s key.csv && test -s pages/p2_1-1-1-2-1-1-1-1-1.png

# The exam has no way to end by itself before 40 minutes: let it run a few seconds, then stop
# it. Ending by the signal (status 124) is the expected outcome; a crash gives another status.
mkdir run && cd run
status=0
QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/mechanics-test || status=$?
if [ "$status" != 124 ]; then
  echo "the installed exam ended with status $status before it was stopped" >&2
  exit 1
fi
head -c 7 log.txt | grep -q '^\*\*\*\*\*\* ' || { echo "the installed exam wrote no log.txt" >&2; exit 1; }
cd ..
/usr/bin/mechanics-review run | grep -q "run	" || { echo "the installed review read no run" >&2; exit 1; }
echo "installed programs ran: --version, key.csv, a PNG page, log.txt, the review of that run"

# The same packages from the lab's signed repository, installed by name and upgraded.
cd "$top"
apt-get remove -y -qq "${packages[@]}" >/dev/null
bash tests/packaging/repository.sh "${debs[@]}"
