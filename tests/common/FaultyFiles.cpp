/*
 * Each wait goes to FakeEnv first, then to the test's onSleep hook.
 */
#include "tests/common/FaultyFiles.h"

namespace testing_support {

void FaultyFiles::SleepSeconds(double seconds) {
  FakeEnv::SleepSeconds(seconds);
  if (onSleep) onSleep(seconds);
}

}  // namespace testing_support
