#!/usr/bin/env bash
# Builds the program and the tests and runs them all with CTest.
#   BUILD_DIR           build directory (default: build)
#   LADOMAT_SANITIZE=ON build with AddressSanitizer and UndefinedBehaviorSanitizer
# The MariaDB tests start their own server on a private socket; on a machine without
# mariadb-server and odbc-mariadb they are skipped.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
sanitize=${LADOMAT_SANITIZE:-OFF}

cmake -S "$root" -B "$build" -DLADOMAT_SANITIZE="$sanitize" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${LADOMAT_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ "$sanitize" = ON ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
  export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
fi
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
