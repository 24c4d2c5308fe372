#!/usr/bin/env bash
# The end-to-end cases of the Windows build under wine (tests/driver/wine_test.cpp and the
# Windows case of the killed run in tests/driver/interrupted_run_test.cpp), which
# scripts/test.sh skips: cross-builds the program for Windows and runs those cases of a Linux
# build against it, on the tests' private MariaDB server. A case that is skipped here fails
# the script.
#   BUILD_DIR       the Linux build with the tests (default: build), as scripts/test.sh made it
#   WIN_BUILD_DIR   the Windows cross-build (default: build-win)
#   WINEPREFIX      the wine prefix (default: wine-prefix in the Windows cross-build)
# Needs g++-mingw-w64-x86-64 and wine64 (apt-get install -y --no-install-recommends wine64:
# no i386 architecture, no display), and what the MariaDB tests need.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
win=${WIN_BUILD_DIR:-$root/build-win}

if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "$0: $build is not a configured build directory: run scripts/test.sh first" >&2
  exit 2
fi
echo "-- cross-building the Windows program in $win"
cmake -S "$root" -B "$win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR="${LADOMAT_WERROR:-OFF}" >/dev/null
cmake --build "$win" -j"$(nproc)"
# The test programs of the Linux build, should they be older than the sources.
echo "-- bringing the test programs of $build up to date"
cmake --build "$build" -j"$(nproc)"

export WINEDEBUG=-all WINEPREFIX=${WINEPREFIX:-$win/wine-prefix}
log="$win/wine-tests.log"
status=0
prefix_note=
[ -d "$WINEPREFIX" ] || prefix_note="; their first program makes the wine prefix $WINEPREFIX (about 15 s)"
echo "-- the cases of the Windows build under wine (ctest -R Wine, output also in $log)$prefix_note"
LADOMAT_WINE_EXE="$win/Ladomat_Oracle.exe" ctest --test-dir "$build" -R Wine -j"$(nproc)" \
  --timeout 600 --output-on-failure --no-tests=error | tee "$log" || status=$?
# The wine server of the cases stays a while after its last program; end it now.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
"$wineserver" -k 2>/dev/null || true
if grep -q '(Skipped)' "$log"; then
  echo "$0: cases of the Windows build were skipped (the reason stands in $build/Testing/Temporary/LastTest.log)" >&2
  exit 1
fi
exit "$status"
