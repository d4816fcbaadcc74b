#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs each package's part of the build into a scratch root as the packages do (prefix
# /usr) and checks it: exactly the files its list names (so the exam's package never gets the
# teacher's tools), and everything a desktop and man need where they look for it.
# Usage: install_tree.sh BUILD_DIR ROOT VERSION BUILD_VERSION
set -euo pipefail
build=$1 root=$2 version=$3 build_version=$4
here=$(cd "$(dirname "$0")" && pwd)

fail=0
problem() { echo "install tree: $*" >&2; fail=1; }

rm -rf "$root"
for component in exam tools; do
  DESTDIR=$root/$component cmake --install "$build" --prefix /usr --component $component >/dev/null
  got=$(cd "$root/$component" && find . ! -type d | sed 's|^\.||' | LC_ALL=C sort)
  want=$(grep -v '^#' "$here/$component.files" | LC_ALL=C sort)
  if [ "$got" != "$want" ]; then
    problem "the $component part holds other files than $component.files names:"
    diff <(echo "$want") <(echo "$got") | grep '^[<>]' | sed 's/^</  missing:/; s/^>/  extra:  /' >&2
  fi
done

exam=$root/exam/usr
tools=$root/tools/usr
for p in mechanics-test mechanics-sheet mechanics-review mechanics-practice; do
  usr=$tools
  [ $p = mechanics-test ] && usr=$exam
  [ -x "$usr/bin/$p" ] || problem "/usr/bin/$p is not executable"
  for page in "$usr/share/man/man1/$p.1.gz" "$usr/share/man/ru/man1/$p.1.gz"; do
    [ -f "$page" ] || continue
    zcat "$page" | grep -q "^\.TH .* \"mechanics-test $version\"" ||
      problem "$page does not name version $version in its title line"
  done
done

# Every PNG icon holds an image of the size its folder names (width and height from the header).
for png in "$exam"/share/icons/hicolor/*/apps/mechanics-test.png; do
  s=$(basename "$(dirname "$(dirname "$png")")")
  read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
  h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
  [ "${w}x${h}" = "$s" ] || problem "$png is ${w}x${h}"
done

# The desktop entry starts the installed exam in its home folder and shows an installed icon.
desktop=$(ls "$exam"/share/applications/*.desktop)
tryexec=$(sed -n 's/^TryExec=//p' "$desktop")
[ "$tryexec" = mechanics-test ] && [ -x "$exam/bin/$tryexec" ] ||
  problem "the desktop entry's program $tryexec is not the installed exam"
grep -qx "Exec=$tryexec --home" "$desktop" ||
  problem "the desktop entry does not start the exam with --home"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$exam/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  problem "the desktop entry's icon $icon is not installed"

# The practice program's entry starts the installed program and shows its installed icon.
practice=$(ls "$tools"/share/applications/*.desktop)
tryexec=$(sed -n 's/^TryExec=//p' "$practice")
[ "$tryexec" = mechanics-practice ] && [ -x "$tools/bin/$tryexec" ] ||
  problem "the practice entry's program $tryexec is not the installed one"
icon=$(sed -n 's/^Icon=//p' "$practice")
[ -f "$tools/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  problem "the practice entry's icon $icon is not installed"

# The metadata's newest release and each change log's newest entry are this build; the
# metadata and the desktop entry share the identifier, lower-case reverse-DNS.
metainfo=$(ls "$exam"/share/metainfo/*.metainfo.xml)
id=$(basename "$metainfo" .metainfo.xml)
[[ $id =~ ^[a-z0-9_]+(\.[a-z0-9_]+){2,}$ ]] || problem "the identifier $id is not lower-case reverse-DNS"
[ "$(basename "$desktop" .desktop)" = "$id" ] || problem "the desktop entry is not named $id"
grep -q "<id>$id</id>" "$metainfo" || problem "the metadata does not name itself $id"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
  problem "the metadata does not name the licence GPL-3.0-or-later"
released=$(grep -o -m1 '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)
[ "$released" = "$build_version" ] || problem "metainfo's newest release is $released, not $build_version"
for log in "$exam"/share/doc/*/changelog.gz "$tools"/share/doc/*/changelog.gz; do
  logged=$(zcat "$log" | head -1 | sed -n 's/^[^ ]* (\([^)]*\)).*/\1/p')
  [ "$logged" = "$build_version" ] || problem "$log's newest entry is $logged, not $build_version"
done
exit $fail
