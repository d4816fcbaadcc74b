#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every installed manual page as man and lintian do and fails on any warning. The
# English pages are ASCII alone, so that man shows them whole under the C locale (it drops
# letters the locale cannot show); each has a Russian page beside it.
# Usage: manpages.sh ROOT (the scratch root install_tree.sh fills)
set -euo pipefail
root=$1
fail=0
problem() { echo "$*" >&2; fail=1; }
shopt -s nullglob
english=("$root"/*/usr/share/man/man1/*.1.gz)
[ ${#english[@]} -gt 0 ] || problem "no manual pages under $root"
for page in "${english[@]}"; do
  if zcat "$page" | LC_ALL=C grep -qP '[^\x00-\x7F]'; then
    problem "$page: not ASCII; under the C locale man drops these letters:"
    zcat "$page" | LC_ALL=C grep -nP '[^\x00-\x7F]' | head -3 >&2
  fi
  warnings=$( { zcat "$page" | groff -ww -z -Tascii -man; } 2>&1)
  warnings+=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "$page:"$'\n'"$warnings"
  russian=${page/\/man\/man1\//\/man\/ru\/man1\/}
  [ -f "$russian" ] || problem "$page has no Russian page $russian"
done
for page in "$root"/*/usr/share/man/ru/man1/*.1.gz; do
  zcat "$page" | grep -q 'ОПИСАНИЕ' || problem "$page: not a Russian page"
  warnings=$( { zcat "$page" | groff -k -ww -z -Tutf8 -man; } 2>&1)
  warnings+=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "$page:"$'\n'"$warnings"
done
exit $fail
