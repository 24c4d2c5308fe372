// Wiping secrets and keeping them out of core files.
#include "support/Secure.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

TEST(SecureTest, WipesTheWholeBufferOfAText) {
  std::string secret(100, 'x');
  secret.resize(10);  // the cut bytes stay in the buffer
  const std::size_t capacity = secret.capacity();
  support::SecureWipe(secret);
  EXPECT_TRUE(secret.empty());
  ASSERT_EQ(secret.capacity(), capacity);
  const char* bytes = secret.data();
  EXPECT_TRUE(std::all_of(bytes, bytes + capacity, [](char c) { return c == '\0'; }));

  unsigned char raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  support::SecureWipe(raw + 2, 4);
  EXPECT_EQ(std::string(raw, raw + 8), std::string("\1\2\0\0\0\0\7\10", 8));
}

// Raises the core limit as far as the hard limit lets, forbids core dumps and exits with 0
// when they are forbidden.
void ForbidAndExit() {
  const rlimit allowed{RLIM_INFINITY, RLIM_INFINITY};
  setrlimit(RLIMIT_CORE, &allowed);
  support::ForbidCoreDumps();
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  const bool forbidden =
      core.rlim_cur == 0 && core.rlim_max == 0 && prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
  std::exit(forbidden ? 0 : 1);
}

TEST(SecureTest, AProcessThatForbidsCoreDumpsLeavesNone) {
  EXPECT_EXIT(ForbidAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
