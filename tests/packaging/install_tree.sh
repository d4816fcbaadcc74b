#!/usr/bin/env bash
# Installs the build into a scratch root as the package does (prefix /usr) and checks that
# everything a desktop and man need lands where they look for it.
# Usage: install_tree.sh BUILD_DIR ROOT APP_ID VERSION "ICON_SIZES" PROGRAM...
set -euo pipefail
build=$1 root=$2 app_id=$3 version=$4 sizes=$5
shift 5
programs=("$@")

rm -rf "$root"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
fail=0
problem() { echo "install tree: $*" >&2; fail=1; }
need() { [ -f "$usr/$1" ] || problem "missing /usr/$1"; }

for p in "${programs[@]}"; do
  [ -x "$usr/bin/$p" ] || problem "missing program /usr/bin/$p"
  page=share/man/man1/$p.1.gz
  need "$page"
  if [ -f "$usr/$page" ]; then
    zcat "$usr/$page" | grep -q "^\.TH .* \"mechanics-test $version\"" ||
      problem "the manual page of $p does not name version $version in its title line"
  fi
done
desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
need "$desktop"
need "$metainfo"
need share/doc/mechanics-test/copyright
need share/doc/mechanics-test/changelog.gz
need share/icons/hicolor/scalable/apps/mechanics-test.svg

# Every PNG icon holds an image of the size its folder names (width and height from the header).
for s in $sizes; do
  png=share/icons/hicolor/${s}x${s}/apps/mechanics-test.png
  need "$png"
  if [ -f "$usr/$png" ]; then
    read -r w1 w2 w3 w4 h1 h2 h3 h4 < <(od -An -tu1 -j16 -N8 "$usr/$png")
    w=$(((w1 << 24) | (w2 << 16) | (w3 << 8) | w4))
    h=$(((h1 << 24) | (h2 << 16) | (h3 << 8) | h4))
    [ "$w" = "$s" ] && [ "$h" = "$s" ] || problem "$png is ${w}x${h}"
  fi
done

# The desktop entry starts a program and shows an icon that are both installed.
if [ -f "$usr/$desktop" ]; then
  tryexec=$(sed -n 's/^TryExec=//p' "$usr/$desktop")
  [ -x "$usr/bin/$tryexec" ] || problem "the desktop entry's program $tryexec is not installed"
  grep -q "^Exec=.*exec $tryexec\"\$" "$usr/$desktop" ||
    problem "the desktop entry's Exec line does not end by starting $tryexec"
  icon=$(sed -n 's/^Icon=//p' "$usr/$desktop")
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    problem "the desktop entry's icon $icon is not installed"
fi

# The metadata's newest release and the change log's newest entry carry the project's version
# (so do the manual pages' title lines, above).
if [ -f "$usr/$metainfo" ]; then
  released=$(grep -o -m1 '<release version="[^"]*"' "$usr/$metainfo" | cut -d'"' -f2)
  [ "$released" = "$version" ] || problem "metainfo's newest release is $released, not $version"
fi
if [ -f "$usr/share/doc/mechanics-test/changelog.gz" ]; then
  logged=$(zcat "$usr/share/doc/mechanics-test/changelog.gz" | head -1 | sed -n 's/^[^ ]* (\([^)]*\)).*/\1/p')
  [ "$logged" = "$version" ] || problem "the change log's newest entry is $logged, not $version"
fi
exit $fail
