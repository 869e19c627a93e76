#!/usr/bin/env bash
# The fuzz targets, built with clang 14, libFuzzer, AddressSanitizer and UBSan.
#   fuzz/fuzz.sh build [TARGET...]          builds build/fuzz/TARGET_fuzz
#   fuzz/fuzz.sh regress [TARGET...]        runs every file of fuzz/corpus/TARGET once
#   fuzz/fuzz.sh run SECONDS [TARGET...]    fuzzes each target for SECONDS from its corpus
# The targets are textreal, dialog and csv (all when none is named). New inputs of a run go to
# build/fuzz/work/TARGET, findings to build/fuzz/artifacts/; the checked-in corpus is only
# read.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build/fuzz}
cxx=${FUZZ_CXX:-clang++-14}
targets=(textreal dialog csv)

# The program's own rules: no contraction, no fast-math; the sanitizers stop at the first
# report. Only the fuzz build's files replace the console streams and the end of the run.
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -ffp-contract=off -Wall -Wextra
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$root")

sources_textreal=(fuzz/textreal_fuzz.cc KernDos/textreal.cc)
sources_csv=(fuzz/csv_fuzz.cc Batch/csv.cc)
sources_dialog=(fuzz/dialog_fuzz.cc fuzz/console_memory.cc fuzz/report_memory.cc Runtime/letters.cc
                KernDos/kerndos.cc KernDos/realform.cc KernDos/textreal.cc
                ModulDos/moduldos.cc Mathe/mathe.cc Mathe/vektor.cc
                main/details.cc main/dialog.cc main/questions.cc Compute/observation.cc
                Compute/pass.cc Compute/radius.cc Compute/sites.cc Compute/sun.cc Compute/uncertainty.cc
                Runtime/parallel.cc Runtime/posix/cores.cc)

build() {
  mkdir -p "$out"
  local target
  for target in "$@"; do
    local -n sources="sources_$target"
    (cd "$root" && "$cxx" "${flags[@]}" "${sources[@]}" -o "$out/${target}_fuzz")
  done
}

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
    echo "$target: fuzzing for $seconds s"
    if ! "$out/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 \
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
  build) build "$@" ;;
  regress) regress "$@" ;;
  run) run "$seconds" "$@" ;;
  *) sed -n '2,8p' "$0"; exit 2 ;;
esac
