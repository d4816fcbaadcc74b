#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mechanics-collect from another machine by ssh and rsync: an sshd of its own on the loopback
# plays the exam machine "lab09". A folder a student named with quotes and a command
# substitution is collected under its name and emptied by --empty, and runs nothing.
# Needs root and sshd: skipped (77) without them, failed under CI=true.
# Usage: collect_ssh.sh MECHANICS-COLLECT
set -uo pipefail
collect=$1
if [ "$(id -u)" != 0 ] || [ ! -x /usr/sbin/sshd ] || ! command -v rsync >/dev/null; then
  echo "collect-ssh: needs root, sshd (openssh-server) and rsync" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
fi
t=$(mktemp -d)
trap '[ -f "$t/sshd.pid" ] && kill "$(cat "$t/sshd.pid")"; rm -rf "$t"' EXIT
fail=0
problem() { echo "collect-ssh: $*" >&2; fail=1; }

ssh-keygen -q -t ed25519 -N '' -f "$t/hostkey"
ssh-keygen -q -t ed25519 -N '' -f "$t/id"
port=$((20000 + RANDOM % 20000))
cat >"$t/sshd_config" <<TEXT
Port $port
ListenAddress 127.0.0.1
HostKey $t/hostkey
PermitRootLogin prohibit-password
AuthorizedKeysFile $t/id.pub
PidFile $t/sshd.pid
UsePAM no
StrictModes no
TEXT
cat >"$t/ssh_config" <<TEXT
Host lab09
  HostName 127.0.0.1
  Port $port
  User root
  IdentityFile $t/id
  StrictHostKeyChecking no
  UserKnownHostsFile /dev/null
  LogLevel ERROR
TEXT
mkdir -p /run/sshd "$t/bin"
/usr/sbin/sshd -f "$t/sshd_config" || { echo "collect-ssh: sshd did not start" >&2; exit 1; }
# The teacher's ssh (and rsync's) with this machine's settings.
printf '#!/bin/sh\nexec /usr/bin/ssh -F %s "$@"\n' "$t/ssh_config" >"$t/bin/ssh"
chmod +x "$t/bin/ssh"

homes=$t/homes
name="o'brien \$(touch $t/ran) x"
mkdir -p "$homes/ivanov/mechanics-test" "$homes/shared/exam/$name"
echo ivanov >"$homes/ivanov/mechanics-test/log.txt"
echo obrien >"$homes/shared/exam/$name/log.txt"
printf '1\nmechanics-test\nvm\n' >"$homes/ivanov/mechanics-test/.mechanics-test.lock"

for _ in $(seq 20); do PATH=$t/bin:$PATH ssh lab09 true 2>/dev/null && break; sleep 0.2; done
PATH=$t/bin:$PATH "$collect" --empty --owner nobody "$t/class" "lab09:$homes" >"$t/out" 2>"$t/err"
status=$?
[ $status = 0 ] || problem "collecting by ssh ended with $status: $(cat "$t/err")"
[ "$(cat "$t/class/lab09/ivanov/log.txt" 2>/dev/null)" = ivanov ] || problem "ivanov's log not collected"
[ "$(cat "$t/class/lab09/shared/$name/log.txt" 2>/dev/null)" = obrien ] ||
  problem "the folder named with quotes not collected: $(cat "$t/out")"
[ ! -e "$t/class/lab09/ivanov/.mechanics-test.lock" ] || problem "the lock was copied"
[ ! -e "$t/ran" ] || problem "a folder's name ran as a command"
[ -z "$(find "$homes" -type f)" ] || problem "--empty left files on the exam machine"
exit $fail
