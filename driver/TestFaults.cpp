// Linked only into Ladomat_Oracle_faults, the program built for the tests (never installed):
// before main runs, the faults that the setting LADOMAT_TEST_FAULTS names go onto the
// machine's files (support/FileFaults.h), so that a test makes a read or a rename of a run in
// a process of its own fail, the Windows build's under wine included. The installed program
// has no such part and never reads the setting.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/Env.h"
#include "support/FileFaults.h"

namespace {

class InstalledFaults {
 public:
  InstalledFaults() : env_(support::CurrentEnv()) {
    std::string setting;
    if (!support::GetEnvVar("LADOMAT_TEST_FAULTS", setting) || setting.empty()) return;
    if (!env_.faults.Add(setting)) {
      std::fprintf(stderr, "LADOMAT_TEST_FAULTS ist ungueltig: %s\n", setting.c_str());
      std::exit(2);
    }
    scope_.emplace(env_);
  }

 private:
  support::FaultEnv env_;
  std::optional<support::ScopedEnv> scope_;
};

const InstalledFaults g_installedFaults;

}  // namespace
