#!/usr/bin/env bash
# The fuzz targets, built with clang 14, libFuzzer, AddressSanitizer and UBSan.
#   fuzz/fuzz.sh build                      builds every build/fuzz/TARGET_fuzz (preset fuzz)
#   fuzz/fuzz.sh regress [TARGET...]        runs every file of fuzz/corpus/TARGET once
#   fuzz/fuzz.sh run SECONDS [TARGET[:WORKERS]...]
#                                           fuzzes each target for SECONDS from its corpus,
#                                           on WORKERS processes at once (1 if not given)
# The targets are textreal, csv, options, batch, dialog, picture and campaign (all when
# none is named), one after the other. New inputs of a run go to build/fuzz/work/TARGET,
# which its workers share, findings to build/fuzz/artifacts/; the checked-in corpus is only
# read. The targets that take a command line (all but textreal and csv) fuzz with
# fuzz/command_line.dict. A run ends with each target's executions and their rate, all
# workers' together, and the coverage of what its corpus holds then (libFuzzer's cov and ft,
# from running it once).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/fuzz
targets=(textreal csv options batch dialog picture campaign)

# The fuzz preset builds the targets (fuzz/CMakeLists.txt) into build/fuzz.
build() { (cd "$root" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz); }

regress() {
  local target
  for target in "$@"; do
    local files=("$root/fuzz/corpus/$target"/*)
    echo "$target: ${#files[@]} corpus files"
    "$out/${target}_fuzz" -timeout=10 "${files[@]}" 2>"$out/$target.regress.log" ||
      { tail -n 40 "$out/$target.regress.log"; return 1; }
  done
}

run() {
  local seconds=$1
  shift
  mkdir -p "$out/artifacts"
  local asked
  for asked in "$@"; do
    local target=${asked%%:*} workers=1
    [[ $asked == *:* ]] && workers=${asked#*:}
    local logs="$out/logs/$target" work="$out/work/$target"
    rm -rf "$logs"
    mkdir -p "$work" "$logs"
    # The targets that take a command line get its words. An input of the dialogue or
    # the pictures is bounded tighter: each pass costs a whole pass, each picture more.
    local dict=() length=4096
    [[ $target == textreal || $target == csv ]] || dict=(-dict="$root/fuzz/command_line.dict")
    [[ $target == dialog ]] && length=1024
    [[ $target == picture ]] && length=512
    echo "$target: fuzzing for $seconds s on $workers workers"
    # Each worker logs to $logs/fuzz-N.log; libFuzzer's own lines go to $logs/run.log.
    if ! (cd "$logs" && "$out/${target}_fuzz" -jobs="$workers" -workers="$workers" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$length" \
        -print_final_stats=1 "${dict[@]}" -artifact_prefix="$out/artifacts/$target-" \
        "$work" "$root/fuzz/corpus/$target" >run.log 2>&1) ||
        grep -q -E '^==[0-9]+==|^SUMMARY|deadly signal|Test unit written' "$logs"/fuzz-*.log; then
      tail -n 60 "$logs"/fuzz-*.log
      return 1
    fi
    summarise "$target" "$logs" "$work"
  done
}

# The workers' executions and rates added up, and the corpus's coverage run once.
summarise() {
  local target=$1 logs=$2 work=$3
  awk '/^stat::number_of_executed_units/ {runs += $2}
       /^stat::average_exec_per_sec/ {rate += $2}
       /^stat::peak_rss_mb/ {if ($2 > rss) rss = $2}
       END {printf "%s: %d executions, %d exec/s, peak RSS %d MB\n", t, runs, rate, rss}' \
    t="$target" "$logs"/fuzz-*.log
  "$out/${target}_fuzz" -runs=0 -timeout=10 -rss_limit_mb=2048 "$work" "$root/fuzz/corpus/$target" \
    2>&1 | grep -o 'INITED.*' | sed "s/^/$target: /"
}

command=${1:-}
shift || true
seconds=
if [[ $command == run ]]; then
  seconds=${1:?fuzz/fuzz.sh run SECONDS [TARGET[:WORKERS]...]}
  shift
fi
(($#)) || set -- "${targets[@]}"
case $command in
  build) build ;;
  regress) regress "$@" ;;
  run) run "$seconds" "$@" ;;
  *) sed -n '2,16p' "$0"; exit 2 ;;
esac
