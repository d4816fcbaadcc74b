#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs with apt-get the Debian 12 packages one task needs, only those missing (as root).
# Usage: scripts/install-packages.sh [--list] SET...   (--list prints the packages, one a line)
#   exam     build and run the exam: compiler, CMake, Qt, the exam's fonts and Qt's Russian texts
#   display  a virtual display and a screenshot tool, for running the exam without a display
#   all      everything the tests, the sanitizer and fuzzing builds and the packages need
set -euo pipefail

# The teacher's review writes spreadsheets through libxlsxwriter, found by pkg-config when the
# build is configured, so the exam's build needs them too.
# libxlsxwriter's pkg-config file asks for zlib, which libxlsxwriter-dev does not pull in.
# libsystemd-dev: the exam writes its witness into the system journal and the review reads it.
# libqpdf-dev: the review joins the parts of its PDF, rendered on every core, into one file.
exam=(cmake ninja-build g++ git qt6-base-dev fonts-liberation2 fonts-dejavu-core
      qt6-translations-l10n pkgconf libxlsxwriter-dev zlib1g-dev libsystemd-dev libqpdf-dev
      ccache)
display=(xvfb xauth imagemagick)
# The tests run the exam on a virtual display too; clang builds the fuzzers and clang-format
# checks the sources' layout; the rest makes
# and checks the packages and their icons, menu entry, metadata and manual pages.
# unzip and poppler-utils read the review's spreadsheet and PDF back; the tests write into a
# running system journal (systemd's journald, started by scripts/journald.sh where none runs)
# and send journals to a collecting server over the loopback (systemd-journal-remote).
# The exam session runs under cage with Qt's Wayland platform and is photographed by grim;
# reprepro and gnupg make the lab's signed package repository; rsync copies the run folders
# for mechanics-collect, from another machine through ssh (a loopback sshd in the tests); debootstrap makes the fresh Debian tree the build is tried in.
tools=(x11-apps clang libclang-rt-14-dev clang-format
       librsvg2-bin desktop-file-utils appstream man-db groff-base dpkg-dev file lintian
       unzip poppler-utils
       systemd systemd-journal-remote
       cage xwayland qt6-wayland grim
       reprepro gnupg rsync openssh-client openssh-server debootstrap)

list=false
if [ "${1:-}" = --list ]; then
  list=true
  shift
fi
wanted=()
for set in "$@"; do
  case $set in
  exam) wanted+=("${exam[@]}") ;;
  display) wanted+=("${display[@]}") ;;
  all) wanted+=("${exam[@]}" "${display[@]}" "${tools[@]}") ;;
  *)
    echo "usage: $0 [--list] exam|display|all..." >&2
    exit 1
    ;;
  esac
done

if $list; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
