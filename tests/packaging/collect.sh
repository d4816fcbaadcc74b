#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# mechanics-collect on two machines' homes (mounted here as shares): one account name on both,
# a shared account's folders, an exam still running, a lock from another computer, a killed
# run's lock, a link out of a home; then collected again with --empty once the exam is over.
# Usage: collect.sh MECHANICS-COLLECT
set -uo pipefail
collect=$1
t=$(mktemp -d)
exam=
trap '[ -z "$exam" ] || kill "$exam" 2>/dev/null; rm -rf "$t"' EXIT
fail=0
problem() { echo "collect: $*" >&2; fail=1; }

here=$(hostname)
owner=$(id -un)
[ "$(id -u)" != 0 ] || owner=nobody
run() { # run FOLDER LOG-TEXT: a finished run's files
  mkdir -p "$1" && printf '%s\r\n' "$2" >"$1/log.txt" && printf '[run]\n' >"$1/run.ini"
}
lockfile() { printf '%s\nmechanics-test\n%s\n' "$2" "$3" >"$1/.mechanics-test.lock"; }

run "$t/lab01/ivanov/mechanics-test" "lab01 ivanov"
lockfile "$t/lab01/ivanov/mechanics-test" 999999 "$here"   # left by a killed run
run "$t/lab01/petrov/mechanics-test" "lab01 petrov"
# The exam still runs there: a process of the exam's name holds the lock.
cp "$(command -v sleep)" "$t/mechanics-test"
"$t/mechanics-test" 300 &
exam=$!
lockfile "$t/lab01/petrov/mechanics-test" "$exam" "$here"
run "$t/lab01/shared/exam/sidorov" "lab01 shared sidorov"
run "$t/lab01/shared/exam/kuznetsova" "lab01 shared kuznetsova"
run "$t/lab01/remote/mechanics-test" "lab01 remote"
lockfile "$t/lab01/remote/mechanics-test" 1 elsewhere       # a run on another computer, now
run "$t/secret" "not a student's"
mkdir "$t/lab01/evil" && ln -s "$t/secret" "$t/lab01/evil/mechanics-test"
mkdir -p "$t/lab01/noexam/Documents"
run "$t/lab02/ivanov/mechanics-test" "lab02 ivanov"

class=$t/class
out=$("$collect" --owner "$owner" "$class" lab01="$t/lab01" lab02="$t/lab02" 2>"$t/err")
status=$?
[ $status = 3 ] || problem "with exams running the status is $status, not 3"
for f in lab01/ivanov lab02/ivanov lab01/shared/sidorov lab01/shared/kuznetsova; do
  grep -qx "$f" <<<"$out" || problem "$f not named as collected"
  cmp -s "$class/$f/log.txt" "$t/${f%%/*}/$(cut -d/ -f2 <<<"$f")/$(
    [[ $f == */shared/* ]] && echo "exam/${f##*/}" || echo mechanics-test)/log.txt" ||
    problem "$class/$f/log.txt is not the student's log"
  [ -f "$class/$f/run.ini" ] || problem "$f's record not copied"
done
[ ! -e "$class/lab01/ivanov/.mechanics-test.lock" ] || problem "a lock was copied"
for f in petrov remote; do
  grep -q "lab01/$f: тест ещё идёт" "$t/err" || problem "the running exam of $f is not named"
  [ ! -e "$class/lab01/$f" ] || problem "the running exam of $f was collected"
done
[ ! -e "$class/lab01/evil" ] || problem "a link out of a home was followed"
[ ! -e "$class/lab01/noexam" ] || problem "an account without the exam got a folder"
[ -z "$(find "$class" ! -user "$owner")" ] || problem "copies not owned by $owner"
[ -z "$(find "$class" -maxdepth 1 -name '.collect*')" ] || problem "a temporary folder left"

# A machine named twice would put two students into one folder: refused, nothing made.
"$collect" "$t/class2" lab01="$t/lab01" lab01="$t/lab02" 2>/dev/null
[ $? = 1 ] && [ ! -e "$t/class2" ] || problem "one machine named twice was not refused"
"$collect" --bogus "$t/class2" "$t/lab01" 2>/dev/null
[ $? = 1 ] || problem "an unknown option is not a usage error"

# The exam is over: collected again, with the folders emptied for the next exam.
kill "$exam" && wait "$exam" 2>/dev/null
exam=
rm "$t/lab01/remote/mechanics-test/.mechanics-test.lock"
echo "changed" >>"$t/lab01/ivanov/mechanics-test/log.txt"
"$collect" --owner "$owner" --empty "$class" lab01="$t/lab01" lab02="$t/lab02" >/dev/null 2>"$t/err"
status=$?
[ $status = 0 ] || problem "the second collection ended with $status: $(cat "$t/err")"
grep -q changed "$class/lab01/ivanov/log.txt" || problem "collecting again kept the old copy"
[ -f "$class/lab01/petrov/log.txt" ] || problem "the finished exam was not collected"
left=$(find "$t/lab01" "$t/lab02" -mindepth 3 ! -type d ! -path '*/evil/*')
[ -z "$left" ] || problem "--empty left files behind: $left"
[ -d "$t/lab01/ivanov/mechanics-test" ] || problem "--empty removed the run folder itself"
[ -f "$t/secret/log.txt" ] || problem "--empty followed a link out of a home"
exit $fail
