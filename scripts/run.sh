#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the exam needs to build and run (Debian 12, as root), builds the exam alone and
# starts it in run/. Without a display it runs on a virtual one in a scratch folder, saves a
# screenshot of what shows into run/ and ends the program, leaving no run behind.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  scripts/install-packages.sh exam
else
  scripts/install-packages.sh exam display
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target mechanics-test --parallel "$(nproc)"
exe=$PWD/build/src/app/mechanics-test
# The program writes log.txt and its statement files into the working directory.
workdir=${MECH_WORKDIR:-$PWD/run}
mkdir -p "$workdir"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cd "$workdir"
  exec "$exe"
fi
shot=$workdir/screenshot.png
echo "No display found: starting the program on a virtual display."
# The look is taken in a scratch folder: the run it starts is ended by a signal, and a cut
# run left in run/ would be continued by the next start there instead of a fresh one.
scratch=$(mktemp -d)
cd "$scratch"
# A display number no other X server holds: Xvfb picks it and writes it to the pipe.
exec {numbers}< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
read -r -t 30 -u "$numbers" display || { echo "Xvfb did not start." >&2; exit 1; }
DISPLAY=:$display QT_QPA_PLATFORM=xcb "$exe" &
app=$!
# The first start on a fresh system builds the font cache and may take long on a busy
# machine: the screenshot waits for the window (more than the empty screen's one colour).
shown=
for _ in $(seq 120); do
  sleep 1
  kill -0 "$app" 2>/dev/null || break
  DISPLAY=:$display import -window root "$shot" 2>/dev/null || continue
  if [ "$(identify -format %k "$shot" 2>/dev/null)" -gt 1 ]; then
    # Taken again once the first tick has shown the clock.
    sleep 2
    DISPLAY=:$display import -window root "$shot" 2>/dev/null && shown=yes
    break
  fi
done
kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
if [ -z "$shown" ]; then
  echo "The program showed no window within two minutes on the virtual display." >&2
  exit 1
fi
echo "Screenshot of the program's main window: $shot"
