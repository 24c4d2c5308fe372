#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (-fsanitize=fuzzer,address,undefined) and
# runs each for a bounded time from its seed corpus in fuzz/corpus/<target>/.
#   BUILD_DIR      build directory (default: build-fuzz)
#   FUZZ_SECONDS   time per target (default 60)
#   FUZZ_TARGETS   targets to run (default: all of them)
# Inputs the fuzzer finds go to BUILD_DIR/corpus/<target>/, never into the repository. Each
# target prints one line, libFuzzer's result ("Done <n> runs in <s> second(s)"); its whole
# output (progress, the sanitizer's report) goes to BUILD_DIR/logs/<target>.log, whose end is
# printed when the target fails. A crash or a sanitizer report fails the script; the input
# that caused it stays in BUILD_DIR/artifacts/ and is shown in the output. The targets' own
# scratch files go to a temporary folder that the script removes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-"record_fuzz config_fuzz decrypt_fuzz translate_fuzz"}

CXX=${CXX:-clang++} cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLADOMAT_FUZZ=ON -DLADOMAT_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_targets

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The targets write their scratch files (config_fuzz: the configuration file it reads) into
# the temporary folder; a target stopped at its time limit leaves its file behind.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$build/artifacts" "$build/logs"
failed=()
for target in $targets; do
  corpus="$build/corpus/$target"
  output="$build/logs/$target.log"
  mkdir -p "$corpus"
  rm -f "$build/artifacts/$target"-*
  status=0
  TMPDIR=$scratch "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$corpus" "$root/fuzz/corpus/$target" \
    >"$output" 2>&1 || status=$?
  result=$(grep -m1 -E '^Done [0-9]+ runs|^SUMMARY: ' "$output" || echo "no result line")
  echo "== $target (${seconds} s): $result"
  if [ "$status" != 0 ]; then
    failed+=("$target")
    echo "-- $target failed with exit code $status; the end of its output ($output):"
    tail -n 60 "$output"
    for input in "$build/artifacts/$target"-*; do
      [ -e "$input" ] || continue
      echo "-- input kept as $input:"
      od -A d -c "$input" | head -n 40
    done
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}" >&2
  exit 1
fi
echo "fuzzing: no findings (progress of each target in $build/logs/)"
