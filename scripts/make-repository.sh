#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes or updates the lab's signed apt repository from the two packages, with Debian's
# reprepro and gpg. The exam's package goes into the component "exam", the teacher's tools
# into "tools", so that an exam machine, whose sources line names "exam" alone, cannot
# install a program that shows answers.
#
# The repository is signed with the school's key, kept in KEYDIR (default
# ~/.mechanics-test-repository-key): made there at the first run, never inside the
# repository. Keep KEYDIR safe and backed up; whoever holds it can sign packages every exam
# machine installs.
#
# Usage: scripts/make-repository.sh [--key-dir KEYDIR] REPO PACKAGE.deb...
#   REPO/public is what a web server or a file share serves: dists/, pool/ and the key
#   mechanics-test.gpg the machines trust; REPO/conf and REPO/db are reprepro's own.
# A package of a version the repository holds already is left as it is; a newer one takes
# the older one's place, and machines get it with apt-get upgrade.
set -euo pipefail
keydir=${HOME:-/root}/.mechanics-test-repository-key
if [ "${1:-}" = --key-dir ]; then
  keydir=$2
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: $0 [--key-dir KEYDIR] REPO PACKAGE.deb..." >&2
  exit 1
fi
repo=$1
shift
for deb in "$@"; do
  [ -f "$deb" ] || { echo "make-repository: no package $deb" >&2; exit 1; }
done
codename=bookworm

mkdir -p "$keydir" "$repo/conf" "$repo/public"
chmod 700 "$keydir"
export GNUPGHOME=$keydir
if ! gpg --batch --list-secret-keys --with-colons 2>/dev/null | grep -q '^sec'; then
  echo "make-repository: making the school's signing key in $keydir"
  gpg --batch --quiet --passphrase '' \
    --quick-gen-key "Mechanics test lab repository <root@$(hostname -f 2>/dev/null || hostname)>" \
    ed25519 sign never
fi
key=$(gpg --batch --list-secret-keys --with-colons | awk -F: '$1 == "fpr" {print $10; exit}')

cat >"$repo/conf/distributions" <<TEXT
Origin: mechanics-test lab
Label: mechanics-test
Codename: $codename
Architectures: $(dpkg --print-architecture)
Components: exam tools
Description: The mechanics test for the lab's machines
SignWith: $key
TEXT
# The public part apart from reprepro's database, so that serving it shows no more.
printf 'outdir +b/public\n' >"$repo/conf/options"
gpg --batch --yes --export "$key" >"$repo/public/mechanics-test.gpg"
gpg --batch --yes --armor --export "$key" >"$repo/public/mechanics-test.asc"

for deb in "$@"; do
  name=$(dpkg-deb -f "$deb" Package)
  component=exam
  [ "$name" = mechanics-test ] || component=tools
  reprepro -b "$repo" -C "$component" -S education -P optional includedeb "$codename" "$deb"
done
reprepro -b "$repo" export "$codename"
echo "make-repository: $repo/public is the repository, signed by $key"
reprepro -b "$repo" list "$codename"
