#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each manual page of a program names exactly the long options its --help lists.
# Usage: manpage_options.sh PROGRAM PAGE...
set -euo pipefail
program=$1
shift
help=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
fail=0
for page in "$@"; do
  man=$(zcat -f "$page" | sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
  if [ "$help" != "$man" ]; then
    echo "options in --help but not in $page:" $(comm -23 <(echo "$help") <(echo "$man")) >&2
    echo "options in $page but not in --help:" $(comm -13 <(echo "$help") <(echo "$man")) >&2
    fail=1
  fi
done
exit $fail
