#!/usr/bin/env bash
# The manual page of a program names exactly the long options its --help lists.
# Usage: manpage_options.sh PROGRAM PAGE.1.gz
set -euo pipefail
program=$1 page=$2
help=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
man=$(zcat -f "$page" | sed 's/\\-/-/g' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
if [ "$help" != "$man" ]; then
  echo "options in --help but not in $page:" $(comm -23 <(echo "$help") <(echo "$man")) >&2
  echo "options in $page but not in --help:" $(comm -13 <(echo "$help") <(echo "$man")) >&2
  exit 1
fi
