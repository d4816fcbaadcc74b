#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The exam session of the installed tree, headless: its login entry starts the session
# script, which runs the exam under cage (headless backend) as a user who is not root; the
# exam shows its main window in ~/mechanics-test, taken by grim; when the exam ends, the
# session is gone. The screenshot is kept as SHOT.
# Usage: kiosk.sh ROOT SHOT    (ROOT: the exam's installed tree, as packaging_install_tree makes it)
# Without cage, grim or Qt's Wayland platform it is skipped (77), and fails under CI=true.
set -uo pipefail
root=$1 shot=$2
missing=
for tool in cage grim Xwayland convert; do
  command -v $tool >/dev/null || missing+=" $tool"
done
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || missing+=" qt6-wayland"
if [ -n "$missing" ]; then
  echo "kiosk: not installed:$missing" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi

fail=0
problem() { echo "kiosk: $*" >&2; fail=1; }
entry=$root/usr/share/wayland-sessions/mechanics-test.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = /usr/libexec/mechanics-test/kiosk-session ] ||
  problem "the session entry runs $exec_line"
[ -x "$root$exec_line" ] || { problem "$exec_line is not installed"; exit 1; }

t=$(mktemp -d)
session=
trap '[ -z "$session" ] || kill "$session" 2>/dev/null; rm -rf "$t"' EXIT
chmod 755 "$t"
mkdir -p "$t/bin" "$t/home" "$t/run"
cp "$root/usr/bin/mechanics-test" "$root$exec_line" "$t/bin/"
chmod 700 "$t/run"
as=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody:nogroup "$t/home" "$t/run"
  as=(setpriv --reuid nobody --regid nogroup --clear-groups)
fi
env=(env -i PATH="$t/bin:/usr/bin:/bin" HOME="$t/home" XDG_RUNTIME_DIR="$t/run" LANG=ru_RU.UTF-8
     WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman)
"${as[@]}" "${env[@]}" "$t/bin/kiosk-session" >"$t/session.log" 2>&1 &
session=$!

# Shown: the exam's log in ~/mechanics-test is made with its main window.
for _ in $(seq 120); do
  [ -f "$t/home/mechanics-test/log.txt" ] && break
  kill -0 "$session" 2>/dev/null || break
  sleep 0.5
done
[ -f "$t/home/mechanics-test/log.txt" ] || { problem "the exam did not start: $(cat "$t/session.log")"; exit 1; }
sleep 3
socket=$(cd "$t/run" && ls wayland-* | grep -v lock | head -1)
"${as[@]}" "${env[@]}" WAYLAND_DISPLAY="$socket" grim "$t/home/shot.png" || problem "grim took no screenshot"
cp "$t/home/shot.png" "$shot" 2>/dev/null
# The exam fills the screen: the picture is far from the one colour of an empty output.
colours=$(convert "$t/home/shot.png" -format %k info: 2>/dev/null || echo 0)
[ "$colours" -gt 50 ] || problem "the screenshot shows $colours colours: no window"
exam=$(pgrep -P "$session" -x mechanics-test)
[ -n "$exam" ] || problem "the exam is not cage's program"
tr '\0' '\n' <"/proc/$exam/environ" 2>/dev/null | grep -qx 'QT_QPA_PLATFORM=wayland' ||
  problem "the exam does not talk Wayland"

# The exam ends (here as a logout would end it): cage, and with it the session, ends too.
kill -TERM "$exam"
for _ in $(seq 40); do
  kill -0 "$session" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$session" 2>/dev/null; then
  problem "the session outlived the exam"
else
  wait "$session"
  session=
fi
exit $fail
