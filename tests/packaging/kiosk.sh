#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The exam session of the installed tree, headless: its login entry starts the session
# script, which runs the exam under cage (headless backend) as a user who is not root. The
# exam fills the screen in ~/mechanics-test; a problem window and the close question stand
# over it; «Да» to the question writes the log's closing lines, and with the exam the
# session is gone. The student's clicks come from DRIVER (kioskdriver.cpp), loaded into the
# exam: cage has no keyboard or pointer to send them through. Each screenshot, taken by
# grim, is kept as SHOT-NAME.png (main, problem, close).
# Usage: kiosk.sh ROOT DRIVER SHOT   (ROOT: the exam's installed tree, as packaging_install_tree
# makes it)
# Without cage, grim or Qt's Wayland platform it is skipped (77), and fails under CI=true.
set -uo pipefail
root=$1 driver=$2 shot=$3
missing=
for tool in cage grim convert compare iconv; do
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
mkdir -p "$t/bin" "$t/lib" "$t/home" "$t/run"
cp "$root$exec_line" "$t/bin/"
cp "$root/usr/bin/mechanics-test" "$driver" "$t/lib/"
# The exam as the session starts it, with the driver loaded into it alone.
cat >"$t/bin/mechanics-test" <<END
#!/bin/sh
export LD_PRELOAD=$t/lib/$(basename "$driver") MECH_KIOSK_COMMANDS=$t/home/commands
export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0
exec $t/lib/mechanics-test "\$@"
END
# cage as the session starts it, turned half round: a headless output handed the exam's
# buffer directly, as cage does for a window that covers it exactly, keeps showing its last
# composed frame to grim. Turned, every frame is composed, and grim turns it back.
cat >"$t/bin/cage" <<END
#!/bin/sh
exec $(command -v cage) -r -r "\$@"
END
chmod 755 "$t/bin/"* "$t/lib/"*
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
log=$t/home/mechanics-test/log.txt

# Started: the exam's log in ~/mechanics-test is made with its main window.
for _ in $(seq 120); do
  [ -f "$log" ] && break
  kill -0 "$session" 2>/dev/null || break
  sleep 0.5
done
[ -f "$log" ] || { problem "the exam did not start: $(grep -v 'output test failed' "$t/session.log")"; exit 1; }
exam=$(pgrep -P "$session" -x mechanics-test)
[ -n "$exam" ] || { problem "the exam is not cage's program"; exit 1; }
tr '\0' '\n' <"/proc/$exam/environ" | grep -qx 'QT_QPA_PLATFORM=wayland' ||
  problem "the exam does not talk Wayland"
tr '\0' '\n' <"/proc/$exam/cmdline" | grep -qx -- '--full-screen' ||
  problem "the session does not start the exam full screen"

# take NAME: a screenshot of the whole output, kept as SHOT-NAME.png.
take() {
  local socket
  socket=$(cd "$t/run" && ls wayland-* | grep -v lock | head -1)
  rm -f "$t/home/shot.png"
  "${as[@]}" "${env[@]}" WAYLAND_DISPLAY="$socket" grim "$t/home/shot.png" ||
    problem "grim took no screenshot of the $1"
  cp "$t/home/shot.png" "$shot-$1.png" 2>/dev/null
}
# pixel NAME X Y: the colour of one pixel of that screenshot.
pixel() { convert "$shot-$1.png" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }
# changed A B: how many pixels differ between two screenshots.
changed() { compare -metric AE "$shot-$1.png" "$shot-$2.png" null: 2>&1 | cut -d' ' -f1; }
# click COMMAND: the driver does it; then the screen settles.
click() {
  echo "$1" >"$t/home/commands"
  for _ in $(seq 50); do
    [ -e "$t/home/commands" ] || break
    sleep 0.1
  done
  [ -e "$t/home/commands" ] && problem "the exam did not take \"$1\""
  sleep 2
}

# The exam fills the screen: its corners show the window, not the empty output's black.
sleep 3
take main
for corner in "0 0" "1279 0" "0 719" "1279 719"; do
  colour=$(pixel main $corner)
  case $colour in black | "srgb(0,0,0)" | "") problem "the screen's corner $corner is $colour: the exam does not fill it" ;; esac
done
# A problem window stands over it, in the middle (a large part of the screen changes), not
# over the whole screen (its corners stay the frame's).
click "open 1"
take problem
[ "$(changed main problem)" -gt 100000 ] || problem "no problem window over the exam"
[ "$(pixel problem 1279 719)" = "$(pixel main 1279 719)" ] || problem "the problem window fills the screen"

# The close button asks; «Да» writes the closing lines and ends the exam, and the session.
click close
take close
[ "$(changed problem close)" -gt 10000 ] || problem "no question over the exam"
kill -0 "$exam" 2>/dev/null || problem "the exam ended without its question"
iconv -f CP1251 -t UTF-8 "$log" | grep -q 'Конец тестирования' &&
  problem "the closing lines were written before the answer"
click yes
for _ in $(seq 40); do
  kill -0 "$session" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$session" 2>/dev/null; then
  problem "the session outlived the exam"
else
  wait "$session" || problem "the session ended with status $?"
  session=
fi
iconv -f CP1251 -t UTF-8 "$log" | grep -q '^Конец тестирования' ||
  problem "no closing lines in the log: $(iconv -f CP1251 -t UTF-8 "$log")"
iconv -f CP1251 -t UTF-8 "$log" | grep -q '^Правильные ответы' ||
  problem "no right answers in the log"
exit $fail
