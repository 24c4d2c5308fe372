// The companion tool ladomat_crypt, run as operators run it, and read back by the reader of
// the configuration file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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

// Permissions as chmod writes them ("0640"), for readable failures.
std::string Mode(std::filesystem::perms perms) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(perms));
  return text;
}
std::string Mode(const std::string& path) {
  return Mode(std::filesystem::status(path).permissions());
}

class CryptToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FileExists(tool_)) << tool_ << " missing: build the target ladomat_crypt";
  }

  // Runs the tool with arguments (already quoted as needed) and input on its standard input;
  // returns its exit code.
  int Run(const std::string& arguments, const std::string& input = "") {
    WriteFile(dir_ / "in", input);
    const std::string command = "'" + tool_ + "' " + arguments + " <'" + (dir_ / "in") + "' >'" +
                                (dir_ / "out") + "' 2>'" + (dir_ / "err") + "'";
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
  ASSERT_EQ(Run("config '" + ini_ + "' LOGIN=scott PASS DB_SYSTEM=ORACLE NET8=", "ti ger;=\r\n"), 0)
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

// A key file that gives no key is named with the reason.
TEST_F(CryptToolTest, AKeyFileWithoutAKeyIsNamedWithTheReason) {
  ScopedEnvVar var("LADOMAT_KEY", nullptr);
  const std::string keyFile = dir_ / "ladomat.key";
  for (const auto& [content, reason] :
       {std::pair<const char*, const char*>{nullptr, "No such file or directory"},
        {"", "die Datei ist leer"},
        {"\t \n", "die erste Zeile ist leer"}}) {
    SCOPED_TRACE(reason);
    std::remove(keyFile.c_str());
    if (content != nullptr) WriteFile(keyFile, content);
    EXPECT_EQ(Run("--key-file '" + keyFile + "' value", "tiger\n"), 2) << Err();
    EXPECT_EQ(Err(), "ladomat_crypt: kein Schluessel: LADOMAT_KEY ist nicht gesetzt, und die "
                     "Schluesseldatei '" + keyFile + "' gibt keinen her: " + reason + "\n");
  }
}

TEST_F(CryptToolTest, ValueWithKeyFile) {
  ScopedEnvVar var("LADOMAT_KEY", nullptr);
  WriteFile(dir_ / "ladomat.key", std::string(kKey) + "\r\n");
  ASSERT_EQ(Run("--key-file '" + (dir_ / "ladomat.key") + "' value", "tiger\n"), 0) << Err();
  EXPECT_EQ(Out(), support::EncryptConfigValue("tiger", kKey) + "\n");
}

TEST_F(CryptToolTest, SecretsNeverComeFromTheCommandLine) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  const std::string kArguments[] = {
      "config FILE PASS=tiger",
      "config FILE LOGIN=scott DB_PASSWORD=tiger",
      "value tiger",
  };
  for (const std::string& arguments : kArguments) {
    std::string line = arguments;
    const std::size_t at = line.find("FILE");
    if (at != std::string::npos) line.replace(at, 4, "'" + ini_ + "'");
    SCOPED_TRACE(line);
    EXPECT_EQ(Run(line, "tiger\n"), 1);
    EXPECT_EQ(Out(), "");
    EXPECT_FALSE(FileExists(ini_));
  }
}

// Each entry is given by its key alone, and its value is read from standard input.
TEST_F(CryptToolTest, ReadsEachValueGivenByItsKeyFromStandardInput) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  ASSERT_EQ(Run("config '" + ini_ + "' LOGIN PASS NET8=GZ", "scott\nti ger\r\n"), 0) << Err();
  EXPECT_EQ(support::ReadConfigValue("", "LOGIN", 0, ini_, kKey).value, "scott");
  EXPECT_EQ(support::ReadConfigValue("", "PASS", 0, ini_, kKey).value, "ti ger");
  EXPECT_EQ(support::ReadConfigValue("", "NET8", 0, ini_, kKey).value, "GZ");
  // Input that ends before the last value writes nothing.
  EXPECT_EQ(Run("config '" + (dir_ / "other.ini") + "' LOGIN PASS", "scott\n"), 1);
  EXPECT_FALSE(FileExists(dir_ / "other.ini"));
}

TEST_F(CryptToolTest, ChangesTheNamedEntriesInPlaceAndKeepsEveryOtherByte) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  auto stored = [](const char* plain) { return support::EncryptConfigValue(plain, kKey); };
  // Another product's record first; line breaks of both kinds; the last without one.
  const std::string old = "1;COMPORT;\r\n1;PORT;" + stored("COM1") + " \r\n" +
                          "2;Datenbank;\n2;PASS;" + stored("alt") + "\n" +
                          "3;Datenbank;\r\n3;LOGIN;" + stored("alt");
  WriteFile(ini_, old);
  std::filesystem::permissions(
      ini_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_EQ(Run("config '" + ini_ + "' LOGIN=neu PASS NET8=GZ", "geheim\n"), 0) << Err();
  EXPECT_EQ(ReadFile(ini_), "1;COMPORT;\r\n1;PORT;" + stored("COM1") + " \r\n" +
                                "2;Datenbank;\n2;PASS;" + stored("geheim") + "\n" +
                                "3;Datenbank;\r\n3;LOGIN;" + stored("neu") + "\r\n" +
                                "4;Datenbank;\r\n4;NET8;" + stored("GZ") + "\r\n");
  EXPECT_EQ(ReadFile(ini_ + ".bak"), old);
  EXPECT_FALSE(FileExists(ini_ + ".tmp"));
  EXPECT_EQ(std::filesystem::status(ini_).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// The file holds the login: a new one, and the backup of an old one, is readable by its owner
// alone, whatever the umask; an existing file keeps its permissions (an installation may give
// the job's group read), and its backup gets the same, never broader ones. A file that every
// account may read is named.
TEST_F(CryptToolTest, WritesTheFileAndItsBackupNoMoreReadableThanTheFileWas) {
  namespace fs = std::filesystem;
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  const mode_t umaskBefore = ::umask(022);
  const struct {
    const char* what;
    std::optional<fs::perms> file;    // the file before the run; none: no file
    std::optional<fs::perms> backup;  // an earlier .bak before the run
    fs::perms written;                // the file and its .bak after the run
    bool named;                       // a warning names the file
  } kCases[] = {
      {"a new file", std::nullopt, std::nullopt, fs::perms(0600), false},
      {"a file of the owner alone", fs::perms(0600), std::nullopt, fs::perms(0600), false},
      {"an earlier backup readable by all", fs::perms(0600), fs::perms(0644), fs::perms(0600),
       false},
      {"a file the job's group reads", fs::perms(0640), std::nullopt, fs::perms(0640), false},
      {"a file every account reads", fs::perms(0644), std::nullopt, fs::perms(0644), true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove(ini_);
    fs::remove(ini_ + ".bak");
    if (c.file) {
      WriteFile(ini_, "1;Datenbank;\r\n1;LOGIN;\r\n");
      fs::permissions(ini_, *c.file);
    }
    if (c.backup) {
      WriteFile(ini_ + ".bak", "");
      fs::permissions(ini_ + ".bak", *c.backup);
    }
    ASSERT_EQ(Run("config '" + ini_ + "' LOGIN=scott PASS", "geheim\n"), 0) << Err();
    EXPECT_EQ(Mode(ini_), Mode(c.written));
    if (c.file) {
      EXPECT_EQ(Mode(ini_ + ".bak"), Mode(c.written));
    } else {
      EXPECT_FALSE(FileExists(ini_ + ".bak"));
    }
    EXPECT_EQ(Err().find(ini_ + " und " + ini_ + ".bak sind fuer jedes Konto lesbar") !=
                  std::string::npos,
              c.named)
        << Err();
  }
  ::umask(umaskBefore);
}

TEST_F(CryptToolTest, LeavesAFileAloneWhoseRecordsTheProgramWouldNotFindTheValueIn) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  // A section line without separators has an empty section: its record matches every
  // lookup of the program, whatever its key.
  const std::string old = "COMPORT\r\n1;PORT;COM1\r\n";
  WriteFile(ini_, old);
  EXPECT_EQ(Run("config '" + ini_ + "' PASS", "geheim\n"), 4);
  EXPECT_NE(Err().find("PASS"), std::string::npos) << Err();
  EXPECT_EQ(ReadFile(ini_), old);
  EXPECT_FALSE(FileExists(ini_ + ".tmp"));
  EXPECT_FALSE(FileExists(ini_ + ".bak"));
}

// The line of a run that wrote the file names the entries and never a value, neither one given
// on the command line nor one read from standard input.
TEST_F(CryptToolTest, SaysWhichEntriesItWroteWithoutTheirValues) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  ASSERT_EQ(Run("config '" + ini_ + "' LOGIN=scott PASS NET8=GZ", "geheim\n"), 0) << Err();
  EXPECT_EQ(Out(), "Eintraege geschrieben in " + ini_ + ": LOGIN, PASS, NET8\n");
  EXPECT_EQ(Err(), "");
}

// A change refused names the configuration file, not the temporary file beside it.
TEST_F(CryptToolTest, RefusedChangeNamesTheConfigurationFile) {
  ScopedEnvVar var("LADOMAT_KEY", kKey);
  const struct {
    const char* what;
    bool blockTemporary;  // a folder holding a file where the new file would be written
    int code;
  } kCases[] = {
      {"the program would not read the value back", false, 4},
      {"the new file cannot be written", true, 3},
  };
  // A section line without separators: its record matches every lookup of the program.
  const std::string old = "COMPORT\r\n1;PORT;COM1\r\n";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.blockTemporary) {
      std::filesystem::create_directory(ini_ + ".tmp");
      WriteFile(ini_ + ".tmp/x", "");
    }
    WriteFile(ini_, c.blockTemporary ? "" : old);
    EXPECT_EQ(Run("config '" + ini_ + "' PASS", "geheim\n"), c.code);
    EXPECT_NE(Err().find(ini_ + " bleibt unveraendert"), std::string::npos) << Err();
    EXPECT_EQ(Err().find(ini_ + ".tmp"), std::string::npos) << Err();
    EXPECT_EQ(Err().find("geheim"), std::string::npos) << Err();
    EXPECT_EQ(ReadFile(ini_), c.blockTemporary ? "" : old);
    EXPECT_FALSE(FileExists(ini_ + ".bak"));
  }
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
      "config FILE LOGIN",                          // no = and nothing on standard input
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
