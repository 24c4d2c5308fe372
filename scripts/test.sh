#!/usr/bin/env bash
# Builds the program and the tests and runs them all with CTest.
#   BUILD_DIR           build directory (default: build)
#   LADOMAT_SANITIZE=ON build with AddressSanitizer and UndefinedBehaviorSanitizer
# The MariaDB tests start their own server on a private socket; on a machine without
# mariadb-server, mariadb-client and odbc-mariadb they are skipped. The skipped tests and the
# reason of each are listed at the end.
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
status=0
summary=Testing/Temporary/ctest-summary.log
mkdir -p Testing/Temporary
ctest --output-on-failure -j"$(nproc)" --timeout 900 | tee "$summary" || status=$?

# CTest names the tests that were skipped; each says why in its output (the Windows build's
# cases without LADOMAT_WINE_EXE, see scripts/test-wine.sh). Their reasons, once each.
awk '
  FNR == NR {
    if (sub(/ \(Skipped\)$/, "")) { sub(/^[ \t]*[0-9]+ - /, ""); skipped[$0] = 1 }
    next
  }
  /^[0-9]+\/[0-9]+ Test: / { name = substr($0, index($0, " Test: ") + 7); next }
  /^Output:$/ { getline; output = 1; reason = ""; gtest = 0; next }
  /^<end of output>$/ {
    output = 0
    if (!(name in skipped)) next
    if (!(reason in names)) order[++count] = reason
    names[reason] = names[reason] "\n    " name
    next
  }
  output && /: Skipped$/ { gtest = 1; reason = ""; next }
  output && /^\[  SKIPPED \]/ { gtest = 0; next }
  output && (gtest || reason == "") && NF > 0 && !/^(Running main|Note: Google Test|\[)/ {
    reason = reason (reason == "" ? "" : " ") $0
  }
  END {
    if (count == 0) exit
    print "Skipped tests, by reason:"
    for (i = 1; i <= count; ++i) printf "  %s:%s\n", order[i], names[order[i]]
  }' "$summary" Testing/Temporary/LastTest.log 2>/dev/null || true
exit "$status"
