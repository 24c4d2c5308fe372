// The Windows build of the program under wine, run in a working tree like the Linux build:
//
//   testing_support::WorkTree tree(testing_support::Wine().program);
//
// LADOMAT_WINE_EXE names the cross-built Ladomat_Oracle.exe. Without it, or on a machine
// without wine, the tests of the Windows build are skipped; with it, an .exe that is not there
// fails them. The loader is LADOMAT_WINE when set, else wine64 or wine from PATH or
// /usr/lib/wine. The wine prefix is WINEPREFIX when set, else "wine-prefix" in the build
// directory; it is made on first use (wineboot, under a lock that the other test processes
// wait on). A wineserver that stays 30 seconds after its last program serves the runs, so a
// run takes a fraction of a second, not the seconds of a cold start.
//
// The program sees WINEDEBUG=-all (wine's own messages stay out of its output) and no
// display. Wine's odbc32 hands the ODBC calls to the host's unixODBC, which finds the data
// sources through ODBCSYSINI and ODBCINI as for the Linux build.
#pragma once

#include <string>

#include "tests/common/WorkTree.h"

namespace testing_support {

struct WineSetup {
  bool skip = true;    // LADOMAT_WINE_EXE is not set, or wine is not installed
  bool ready = false;  // the prefix is there and program runs the .exe
  std::string error;   // why not
  Program program;
};

// Set up on first call.
const WineSetup& Wine();

// Another program of the Windows build, beside Ladomat_Oracle.exe, run as Wine().program is
// ("ladomat_check.exe", "Ladomat_Oracle_faults.exe").
Program WindowsSibling(const std::string& exe);

}  // namespace testing_support

// In a test: skips it where the Windows build is not to be tested, fails it where it is but
// wine could not be set up.
#define LADOMAT_REQUIRE_WINE()                                             \
  do {                                                                     \
    const ::testing_support::WineSetup& wine_ = ::testing_support::Wine(); \
    if (wine_.skip) GTEST_SKIP() << wine_.error;                           \
    ASSERT_TRUE(wine_.ready) << wine_.error;                               \
  } while (0)
