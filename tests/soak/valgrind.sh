#!/usr/bin/env bash
# tests/soak/valgrind.sh [EXE] [PASSES]: PASSES passes (default 1,000) of the soak's mix
# under valgrind's memcheck; any error or leak, of any kind, fails the run. The one block
# suppressed (valgrind.supp) is the C++ runtime's own emergency pool for exceptions.
# valgrind computes x87 arithmetic in 64 bits and does not trap, so the run checks memory
# only; the figures shown may differ from a native run. EXE defaults to the release build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/release/earthradius}
[[ -x $exe ]] || { echo "no executable $exe: build the release preset first" >&2; exit 1; }
passes=${2:-1000}
log=$(mktemp)
output=$(mktemp)
trap 'rm -f "$log" "$output"' EXIT
status=0
"$here/soak.py" "$exe" "$passes" --input-only |
  valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
    --track-origins=yes --suppressions="$here/valgrind.supp" --error-exitcode=99 --log-file="$log" "$exe" >"$output" || status=$?
grep -E 'ERROR SUMMARY|in use at exit|total heap usage|definitely|indirectly|possibly|still reachable|suppressed:' "$log" |
  sed 's/^==[0-9]*== *//'
questions=$(grep -ao ' once more (y/n) ? ' "$output" | wc -l)
echo "$questions passes, exit status $status"
if ((status != 0 || questions != passes)); then
  echo "valgrind run failed with status $status" >&2
  cat "$log" >&2
  exit 1
fi
