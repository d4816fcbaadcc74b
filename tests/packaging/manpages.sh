#!/usr/bin/env bash
# Formats each installed manual page as man and lintian do and fails on any warning.
# Usage: manpages.sh PAGE.1.gz...
set -euo pipefail
fail=0
for page in "$@"; do
  warnings=$( { zcat "$page" | groff -k -ww -z -Tutf8 -man; } 2>&1)
  warnings+=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:" >&2
    echo "$warnings" >&2
    fail=1
  fi
done
exit $fail
