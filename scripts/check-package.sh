#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks it with lintian, installs it with
# apt-get, runs the installed programs once in a scratch folder and removes the package again.
# Usage (as root): scripts/check-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" --target package
deb=$(ls -t "$build"/mechanics-test_*.deb | head -1)
echo "package: $deb"
# Errors fail the check; warnings are listed for the reader.
lintian --fail-on error --info "$deb"

work=$(mktemp -d)
cleanup() {
  apt-get remove -y -qq mechanics-test >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$PWD/$deb" >/dev/null
dpkg-query -W -f='installed: ${Package} ${Version}\n' mechanics-test

cd "$work"
/usr/bin/mechanics-sheet --problem 2 --params 1,1,1,2,1,1,1,1,1 --key key.csv --png pages
test -s key.csv && test -s pages/p2_1-1-1-2-1-1-1-1-1.png

# The exam has no way to end by itself before 40 minutes: let it run a few seconds, then stop
# it. Ending by the signal (status 124) is the expected outcome; a crash gives another status.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/mechanics-test || status=$?
if [ "$status" != 124 ]; then
  echo "the installed exam ended with status $status before it was stopped" >&2
  exit 1
fi
head -c 7 log.txt | grep -q '^\*\*\*\*\*\* ' || { echo "the installed exam wrote no log.txt" >&2; exit 1; }
echo "installed programs ran: key.csv, a PNG page, log.txt in the working folder"
