#!/usr/bin/env bash
# The fuzz targets, built with clang 14, libFuzzer, AddressSanitizer and UBSan.
#   fuzz/fuzz.sh build                      builds every build/fuzz/TARGET_fuzz (preset fuzz)
#   fuzz/fuzz.sh regress [TARGET...]        runs every file of fuzz/corpus/TARGET once
#   fuzz/fuzz.sh run SECONDS [TARGET...]    fuzzes each target for SECONDS from its corpus
# The targets are textreal, csv, options, batch, dialog, picture and campaign (all when
# none is named). New inputs of a run go to build/fuzz/work/TARGET, findings to
# build/fuzz/artifacts/; the checked-in corpus is only read. The targets that take a
# command line (all but textreal and csv) fuzz with fuzz/command_line.dict.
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
  local target
  for target in "$@"; do
    mkdir -p "$out/work/$target"
    local log="$out/$target.run.log"
    # The targets that take a command line get its words. An input of the dialogue or
    # the pictures is bounded tighter: each pass costs a whole pass, each picture more.
    local dict=() length=4096
    [[ $target == textreal || $target == csv ]] || dict=(-dict="$root/fuzz/command_line.dict")
    [[ $target == dialog ]] && length=1024
    [[ $target == picture ]] && length=512
    echo "$target: fuzzing for $seconds s"
    if ! "$out/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$length" -print_final_stats=1 "${dict[@]}" \
        -artifact_prefix="$out/artifacts/$target-" \
        "$out/work/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
      tail -n 60 "$log"
      return 1
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
      "$log" || tail -n 5 "$log"
  done
}

command=${1:-}
shift || true
seconds=
if [[ $command == run ]]; then
  seconds=${1:?fuzz/fuzz.sh run SECONDS [TARGET...]}
  shift
fi
(($#)) || set -- "${targets[@]}"
case $command in
  build) build ;;
  regress) regress "$@" ;;
  run) run "$seconds" "$@" ;;
  *) sed -n '2,9p' "$0"; exit 2 ;;
esac
