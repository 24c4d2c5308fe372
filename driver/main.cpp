// Ladomat_Oracle: loads one interface file into the schema GZSYSTEM.
#include <string>
#include <vector>

#include "db/Client.h"
#include "db/SQLHlp.h"
#include "driver/Run.h"
#include "support/Config.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <crtdbg.h>
#include <stdlib.h>
#include <windows.h>
#endif

namespace {

// A scheduled run has nobody to answer a dialog, and one would hold the job until someone
// logs on: no message box of the system (a failing drive or DLL load, a crash) nor of the C
// runtime (assert, abort); its reports go to standard error.
void NoDialogs() {
#if defined(_WIN32)
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#if defined(_MSC_VER) || defined(_UCRT)
  _set_abort_behavior(0, _WRITE_ABORT_MSG | _CALL_REPORTFAULT);
#endif
  for (int report : {_CRT_WARN, _CRT_ERROR, _CRT_ASSERT}) {
    (void)report;  // unused where the runtime has no debug reports
    (void)_CrtSetReportMode(report, _CRTDBG_MODE_FILE);
    (void)_CrtSetReportFile(report, _CRTDBG_FILE_STDERR);
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  NoDialogs();
  // The run holds the database password; no core file may keep it.
  support::ForbidCoreDumps();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  driver::RunDeps deps = driver::DefaultRunDeps();
  return driver::Run(args, deps);
}
