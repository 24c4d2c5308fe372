// The companion tool ladomat_crypt, run as operators run it, and read back by the reader of
// the configuration file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/Blowfish.h"
#include "support/Config.h"
#include "tests/common/Testing.h"

namespace {

using testing_support::BinaryDir;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::ScopedEnvVar;
using testing_support::TempDir;
using testing_support::WriteFile;

constexpr const char* kKey = "QWERTYU";

class CryptToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FileExists(tool_)) << tool_ << " missing: build the target ladomat_crypt";
  }

  // Runs the tool with arguments (already quoted as needed); returns its exit code.
  int Run(const std::string& arguments) {
    const std::string command =
        "'" + tool_ + "' " + arguments + " >'" + (dir_ / "out") + "' 2>'" + (dir_ / "err") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadFile(dir_ / "out"); }
  std::string Err() const { return ReadFile(dir_ / "err"); }

  TempDir dir_;
  const std::string tool_ = BinaryDir() + "/ladomat_crypt";
  const std::string ini_ = dir_ / "Quarvelin.Ini";
};

TEST_F(CryptToolTest, WritesFileThatLookupsByKeyRead) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  ASSERT_EQ(Run("config '" + ini_ + "' LOGIN=scott 'PASS=ti ger;=' DB_SYSTEM=ORACLE NET8="), 0)
      << Err();

  auto stored = [](const char* plain) { return support::EncryptConfigValue(plain, kKey); };
  EXPECT_EQ(ReadFile(ini_), "1;Datenbank;\r\n1;LOGIN;" + stored("scott") + "\r\n" +
                                "2;Datenbank;\r\n2;PASS;" + stored("ti ger;=") + "\r\n" +
                                "3;Datenbank;\r\n3;DB_SYSTEM;" + stored("ORACLE") + "\r\n" +
                                "4;Datenbank;\r\n4;NET8;\r\n");

  struct Lookup {
    const char* key;
    const char* value;
  };
  constexpr Lookup kLookups[] = {
      {"LOGIN", "scott"}, {"PASS", "ti ger;="}, {"DB_SYSTEM", "ORACLE"}, {"NET8", ""}};
  for (const Lookup& l : kLookups) {
    SCOPED_TRACE(l.key);
    const support::ConfigEntry entry = support::ReadConfigValue("", l.key, 0, ini_, kKey);
    EXPECT_EQ(entry.key, l.key);
    EXPECT_EQ(entry.value, l.value);
  }
}

TEST_F(CryptToolTest, ValueWithKeyFile) {
  ScopedEnvVar var("LADOMAT_KEY", nullptr);
  WriteFile(dir_ / "ladomat.key", std::string(kKey) + "\r\n");
  ASSERT_EQ(Run("--key-file '" + (dir_ / "ladomat.key") + "' value tiger"), 0) << Err();
  EXPECT_EQ(Out(), support::EncryptConfigValue("tiger", kKey) + "\n");
}

TEST_F(CryptToolTest, MissingKeyWritesNothing) {
  ScopedEnvVar var("LADOMAT_KEY", nullptr);
  EXPECT_EQ(Run("config '" + ini_ + "' LOGIN=scott"), 2);
  EXPECT_NE(Err().find("LADOMAT_KEY"), std::string::npos) << Err();
  EXPECT_FALSE(FileExists(ini_));
}

TEST_F(CryptToolTest, RejectsWhatTheFileCannotHold) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  const std::string kArguments[] = {
      "config FILE LOGIN",                          // no =
      "config FILE =scott",                         // empty key name
      "config FILE 'LO;GIN=scott'",                 // separator in the key name
      "config FILE LOGIN=a LOGIN=b",                // key given twice
      "--section '' config FILE LOGIN=scott",       // empty section
      "config FILE LOGIN=" + std::string(97, 'x'),  // more than 12 blocks
      "config FILE",
      "value",
      "frobnicate",
  };
  for (const std::string& arguments : kArguments) {
    std::string line = arguments;
    const std::size_t at = line.find("FILE");
    if (at != std::string::npos) line.replace(at, 4, "'" + ini_ + "'");
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(line), 1);
    EXPECT_FALSE(FileExists(ini_));
  }
}

}  // namespace
