#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and runs every test headless, with a system journal running (started for
# the run and stopped after where none ran).
# Usage: scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
scripts/setup.sh "$build" "$@"
journald="$PWD/scripts/journald.sh"
journal=$("$journald" start)
if [ "$journal" = started ]; then
  # Stopped from wherever the script is by then; the tests' status stays the script's.
  trap 'status=$?; "$journald" stop || true; exit $status' EXIT
fi
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
