#!/usr/bin/env bash
# Benchmark: the 20P import against a minimal hand-written loop with the same statements.
#   scripts/bench.sh [records] [--odbc] [--runs N]     (default 200000 records, SQLite)
#   scripts/bench.sh --log [runs] [--runs N]           (ladomat_check --log, default 40000 runs)
# Builds a release build in build-bench (BUILD_DIR to change) and runs build-bench/ladomat_bench,
# which prints the median times, the ratio loop time / program time (above 1 the program is
# faster), the client CPU per record and the program's peak memory; with --log the median time
# of the report on a log of whole runs and on logs of runs without summary lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target ladomat_bench >/dev/null
exec "$build/bench/ladomat_bench" "$@"
