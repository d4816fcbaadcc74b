#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The lab's repository as an exam machine uses it (as root, on a machine without the
# packages): scripts/make-repository.sh makes it from the two packages with a new key, an
# exam machine's sources line (a file: address, the key it trusts) installs mechanics-test by
# name and cannot reach the tools; a newer package added to the repository comes with
# apt-get upgrade. apt reads only this source and keeps its lists apart, so the machine's own
# sources stay as they are.
# Usage: repository.sh EXAM.deb TOOLS.deb
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exam_deb=$(realpath "$1") tools_deb=$(realpath "$2")
t=$(mktemp -d)
chmod 755 "$t"
cleanup() {
  apt-get remove -y -qq -o DPkg::Lock::Timeout=300 mechanics-test >/dev/null 2>&1 || true
  rm -rf "$t"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
fail() { echo "repository: $*" >&2; exit 1; }

bash "$here/../../scripts/make-repository.sh" --key-dir "$t/key" "$t/repo" "$exam_deb" "$tools_deb" >/dev/null
public=$t/repo/public
[ ! -e "$public/conf" ] && [ ! -e "$public/db" ] || fail "the public part shows reprepro's own files"
find "$t/repo" -name '*.key' -o -name 'private-keys*' | grep -q . && fail "a secret key lies in the repository"
gpgv --keyring "$public/mechanics-test.gpg" "$public/dists/bookworm/InRelease" 2>/dev/null ||
  fail "the repository's index is not signed by the key it publishes"

# The exam machine's two lines: the key and the sources line, as the README gives them.
mkdir -p "$t/keyrings" "$t/lists/partial"
cp "$public/mechanics-test.gpg" "$t/keyrings/"
echo "deb [signed-by=$t/keyrings/mechanics-test.gpg] file:$public bookworm exam" >"$t/exam.list"
apt=(-o Dir::Etc::sourcelist="$t/exam.list" -o Dir::Etc::sourceparts=/nonexistent
     -o Dir::State::Lists="$t/lists" -o APT::Get::List-Cleanup=false -o APT::Sandbox::User=root
     -o DPkg::Lock::Timeout=300)
apt-get "${apt[@]}" update -qq || fail "apt-get update refused the repository"
apt-get "${apt[@]}" install -y -qq --no-install-recommends mechanics-test >/dev/null ||
  fail "mechanics-test could not be installed by name"
version=$(dpkg-query -W -f='${Version}' mechanics-test)
[ "$version" = "$(dpkg-deb -f "$exam_deb" Version)" ] || fail "installed $version"
if apt-get "${apt[@]}" install -y -qq --simulate mechanics-test-tools >/dev/null 2>&1; then
  fail "an exam machine's source offers the teacher's tools"
fi

# A newer exam in the repository is an upgrade.
dpkg-deb -R "$exam_deb" "$t/newer"
sed -i "s/^Version: .*/Version: $version.1/" "$t/newer/DEBIAN/control"
dpkg-deb -b "$t/newer" "$t/newer.deb" >/dev/null
bash "$here/../../scripts/make-repository.sh" --key-dir "$t/key" "$t/repo" "$t/newer.deb" >/dev/null
apt-get "${apt[@]}" update -qq || fail "apt-get update refused the updated repository"
apt-get "${apt[@]}" upgrade -y -qq >/dev/null || fail "apt-get upgrade failed"
[ "$(dpkg-query -W -f='${Version}' mechanics-test)" = "$version.1" ] ||
  fail "apt-get upgrade did not take the newer exam"

# A repository whose index was changed after signing is refused (by a machine that has not
# read it before: one that has keeps the lists it read and warns).
sed -i 's/^Origin: .*/Origin: someone else/' "$public/dists/bookworm/InRelease"
mkdir -p "$t/fresh/partial"
if apt-get "${apt[@]}" -o Dir::State::Lists="$t/fresh" update -qq >/dev/null 2>&1; then
  fail "apt-get update took an index changed after signing"
fi
echo "repository: installed $version by name, upgraded to $version.1, a changed index refused"
