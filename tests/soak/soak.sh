#!/usr/bin/env bash
# tests/soak/soak.sh [EXE]: 1,000 and 1,000,000 passes through a pipe (soak.py), then the
# peak resident memory of both. Address randomisation is switched off for the two runs,
# so the page counts repeat exactly. Memory must not grow with the passes: the longer run
# may lie at most 16 KiB (four pages) above the shorter, the room malloc's free lists take
# once to settle (the heap's top moves by a page or two in the first 30,000 passes, then
# stays). EXE defaults to build/release/earthradius.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(realpath "${1:-$here/../../build/release/earthradius}")
[[ -x $exe ]] || { echo "no executable $exe: build the release preset first" >&2; exit 1; }
wrapper=$(mktemp)
trap 'rm -f "$wrapper"' EXIT
printf '#!/bin/sh\nexec setarch %s -R %q\n' "$(uname -m)" "$exe" >"$wrapper"
chmod +x "$wrapper"

line=$("$here/soak.py" "$wrapper" 1000)
echo "$line"
short=$(sed -n 's/.*peak RSS \([0-9]*\) KiB/\1/p' <<<"$line")
line=$("$here/soak.py" "$wrapper" 1000000)
echo "$line"
long=$(sed -n 's/.*peak RSS \([0-9]*\) KiB/\1/p' <<<"$line")
echo "peak RSS: $short KiB after 1,000 passes, $long KiB after 1,000,000 passes"
if ((long > short + 16)); then
  echo "soak failed: memory grows with the passes" >&2
  exit 1
fi
