/*
 * Tests LoadConfigKey, which returns true and sets key from the variable named kConfigKeyVariable
 * when it holds text, and otherwise from the first line of the key file. Trailing white space and
 * a leading UTF-8 byte-order mark are cut from that line. An empty result, an empty file or a
 * missing file gives false.
 */
#include "support/ConfigKey.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/Testing.h"

namespace {

using support::LoadConfigKey;
using testing_support::ScopedEnvVar;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(ConfigKeyTest, VariableComesBeforeKeyFile) {
  TempDir dir;
  WriteFile(dir / "ladomat.key", "ASDFGHJ\r\n");
  ScopedEnvVar var(support::kConfigKeyVariable, "QWERTYU");
  std::string key;
  EXPECT_TRUE(LoadConfigKey(dir / "ladomat.key", key));
  EXPECT_EQ(key, "QWERTYU");
}

TEST(ConfigKeyTest, KeyFileFirstLineWithoutLineBreak) {
  struct Case {
    const char* file;
    bool found;
    const char* key;
  };
  constexpr Case kCases[] = {
      {"QWERTYU\r\nsecond line\r\n", true, "QWERTYU"},
      {"QWERTYU\nsecond line\n", true, "QWERTYU"},
      {"QWERTYU", true, "QWERTYU"},
      {"QWERTYU\r", true, "QWERTYU"},
      {" QWE RTYU \n", true, " QWE RTYU"},           // inner and leading blanks belong to the key
      {"QWERTYU \t\r\r\n", true, "QWERTYU"},         // trailing white space does not
      {"\xEF\xBB\xBFQWERTYU\r\n", true, "QWERTYU"},  // nor a UTF-8 byte-order mark
      {"QW\357\273\277ERTYU\n", true, "QW\357\273\277ERTYU"},  // the mark only at the start
      {"", false, ""},
      {"\r\nQWERTYU\r\n", false, ""},  // an empty first line is no key
      {"\xEF\xBB\xBF \r\nQWERTYU\r\n", false, ""},
  };
  TempDir dir;
  const std::string path = dir / "ladomat.key";
  // nullptr unsets the variable and "" sets it empty; both run the whole table, showing that an
  // empty variable falls back to the file just as an unset one does.
  for (const char* variable : {static_cast<const char*>(nullptr), ""}) {
    ScopedEnvVar var(support::kConfigKeyVariable, variable);
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string("LADOMAT_KEY ") + (variable ? "empty" : "unset") + ", file \"" +
                   c.file + "\"");
      WriteFile(path, c.file);
      // The key is checked only on success, so nothing is asserted about it after a false return.
      std::string key = "stale";
      EXPECT_EQ(LoadConfigKey(path, key), c.found);
      if (c.found) {
        EXPECT_EQ(key, c.key);
      }
    }
  }
}

TEST(ConfigKeyTest, NeitherVariableNorKeyFile) {
  TempDir dir;
  ScopedEnvVar var(support::kConfigKeyVariable, nullptr);
  std::string key;
  EXPECT_FALSE(LoadConfigKey(dir / "missing.key", key));
}

}  // namespace
