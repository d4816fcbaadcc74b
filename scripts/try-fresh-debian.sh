#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Follows the README on a fresh minimal Debian 12 tree, as a new user would, and times each
# step: debootstrap --variant=minbase bookworm, then inside it (chroot) the first apt line,
# git clone of this commit, scripts/run.sh and, unless "run" is given, scripts/test.sh. The
# figures, the load average while each ran and the build folder's size are printed at the
# end and kept in TREE/figures.txt. Needs root, the network to Debian's archive, about 4 GB
# in TREE and a long while (the whole build runs on the tree's empty compiler cache).
# Usage: scripts/try-fresh-debian.sh TREE [run|all]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$1
which=${2:-all}
mirror=${MECH_DEBIAN_MIRROR:-http://deb.debian.org/debian}
commit=$(git rev-parse HEAD)
figures=$tree/figures.txt

step() { # step NAME COMMAND...: runs it, notes its time and the load around it
  local name=$1 start end load0 load1
  shift
  load0=$(cut -d' ' -f1 /proc/loadavg)
  start=$(date +%s)
  "$@"
  end=$(date +%s)
  load1=$(cut -d' ' -f1 /proc/loadavg)
  printf '%-40s %5.1f min  (load %s -> %s)\n' "$name" "$(echo "($end - $start) / 60" | bc -l)" \
    "$load0" "$load1" | tee -a "$figures"
}

quiet() { "$@" >/dev/null; }
# compilations TARGET...: how many files the build of those targets compiles.
compilations() {
  in_tree sh -c "cd /root/mechanics-test/build && ninja -t commands $*" | grep -c -- ' -c ' || true
}

mkdir -p "$tree"
: >"$figures"
if [ ! -x "$tree/bin/sh" ]; then
  step "debootstrap --variant=minbase bookworm" quiet debootstrap --variant=minbase bookworm \
    "$tree" "$mirror"
fi
# Recursive binds: the system journal the tests start needs the cgroup mounts under /sys, and
# the pseudo-terminals under /dev.
mounted=()
for m in proc sys dev; do
  mkdir -p "$tree/$m"
  mount --rbind "/$m" "$tree/$m"
  mount --make-rslave "$tree/$m"
  mounted=("$tree/$m" "${mounted[@]}")
done
trap 'for m in "${mounted[@]}"; do umount -R -l "$m" || true; done' EXIT
in_tree() { chroot "$tree" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

step "apt-get install git ca-certificates" \
  in_tree sh -c 'apt-get update -qq && apt-get install -y -qq git ca-certificates >/dev/null'
rm -rf "$tree/root/mechanics-test"
git clone -q --no-local "$PWD" "$tree/root/mechanics-test"
git -C "$tree/root/mechanics-test" checkout -q "$commit"
step "scripts/run.sh" in_tree sh -c 'cd /root/mechanics-test && bash scripts/run.sh'
echo "compilations: the exam's $(compilations mechanics-test) of $(compilations all)" |
  tee -a "$figures"
echo "build folder after run.sh: $(du -sh "$tree/root/mechanics-test/build" | cut -f1)" |
  tee -a "$figures"
if [ "$which" = all ]; then
  step "scripts/test.sh" in_tree sh -c 'cd /root/mechanics-test && CI=true bash scripts/test.sh'
  echo "build folder after test.sh: $(du -sh "$tree/root/mechanics-test/build" | cut -f1)" |
    tee -a "$figures"
fi
echo "tree: $(du -sh -x "$tree" | cut -f1)" | tee -a "$figures"
