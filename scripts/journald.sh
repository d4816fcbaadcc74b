#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure a system journal runs for the tests, which write the exam's witness into it and
# read it back. Where none runs (a fresh container, a CI machine without systemd as its first
# process), Debian's own systemd-journald is started, as root, and `stop` ends it again.
# Usage: scripts/journald.sh start   prints "started" when it started one, "running" when one ran
#        scripts/journald.sh stop    ends the journald this script started, if any
set -euo pipefail
socket=/run/systemd/journal/socket
pidfile=/run/mechanics-test-journald.pid
journald=/lib/systemd/systemd-journald

running() {
  # A socket file alone may be left over from a journald that is gone: ask it.
  [ -S "$socket" ] && systemd-cat -t mechanics-test-probe true 2>/dev/null
}

case ${1:-} in
start)
  if running; then
    echo running
    exit 0
  fi
  if [ "$(id -u)" != 0 ] || [ ! -x "$journald" ]; then
    echo "journald.sh: no system journal runs and $journald cannot be started here" >&2
    exit 1
  fi
  mkdir -p /run/systemd/journal
  "$journald" </dev/null >/dev/null 2>&1 &
  echo $! >"$pidfile"
  for _ in $(seq 50); do
    running && {
      echo started
      exit 0
    }
    sleep 0.1
  done
  echo "journald.sh: systemd-journald did not come up" >&2
  exit 1
  ;;
stop)
  if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
    rm -f "$pidfile"
  fi
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 1
  ;;
esac
