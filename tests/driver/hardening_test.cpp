// The program, run in a working tree on the embedded database, given bytes that no upstream
// system should write (a NUL inside a record, the DOS end-of-file mark) or a source that is no
// regular file, and what it leaves behind of its secrets.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/common/WorkTree.h"

namespace {

using ::testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;
using namespace std::string_literals;

// A record of fixed-width fields, each padded with blanks to its width, and a line break in
// its last position.
std::string Record(const std::vector<std::pair<std::string, std::size_t>>& fields) {
  std::string line;
  for (auto [text, width] : fields) {
    text.resize(width, ' ');
    line += text;
  }
  return line + "\n";
}

std::string Record20P(const std::string& trm, const std::string& sch) {
  return Record({{trm, 255}, {sch, 2}, {"A", 1}, {"12345", 5}, {"0600", 4}, {"0800", 4}});
}

std::string Record35P(const std::string& trm, const std::string& bkl, const std::string& zko) {
  return Record({{trm, 255},
                 {"001", 3},
                 {bkl, 5},
                 {"01", 2},
                 {"01", 2},
                 {"001", 3},
                 {zko, 5},
                 {"00001", 5},
                 {"J", 1}});
}

class HardeningTest : public ::testing::Test {
 protected:
  HardeningTest() { tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO"); }

  testing_support::WorkTree::Result Import(const std::string& type, const std::string& content) {
    tree.Put("in.dat", content);
    return tree.Run({"in.dat", type}, {{"LADOMAT_DB", db.Setting()}});
  }

  testing_support::WorkTree tree;
  testing_support::SqliteDb db;
};

TEST_F(HardeningTest, AFieldEndsAtItsFirstNul) {
  // "\0001": NUL, then "1".
  auto result = Import("20P", Record20P("T1\0xyz"s, "01") + Record20P("T2", "\0001"s));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(db.Rows("select M20Trm,M20Sch from MGSST20P order by 1"),
            (Rows{{"T1", "01"}, {"T2", "<NULL>"}}));
}

TEST_F(HardeningTest, AZkoMarkFollowedByNulIsAZkoRecord) {
  db.Exec("insert into GZS401ZLS values ('TERM01','01','00000');");
  auto result = Import("35P", Record35P("TERM01", "*ZKO\0"s, "00042"));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(db.Rows("select ZLSZKO from GZS401ZLS"), (Rows{{"00042"}}));
  EXPECT_EQ(db.Rows("select count(*) from MGSST35P"), (Rows{{"0"}}));
}

TEST_F(HardeningTest, ALineQuotedInTheLogEndsAtItsFirstNul) {
  auto result = Import("20P", "ab\0cd\n"s);
  EXPECT_EQ(result.exitCode, 99);
  const std::string log = tree.LogText();
  EXPECT_EQ(log.find('\0'), std::string::npos);
  EXPECT_EQ(tree.LogMessages().front(), "Falsche Satzlaenge! 'ab' Laenge Soll/Ist (272/6)");
}

// The end mark, with nothing but line breaks and further marks behind it, ends the file. A
// Ctrl-Z with a record behind it would lose that record: the run fails and keeps the table.
TEST_F(HardeningTest, CtrlZEndsTheFileOnlyAsItsEndMark) {
  auto result = Import("20P", Record20P("T1", "01") + "\x1A\r\n\x1A");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(db.Rows("select M20Trm from MGSST20P"), (Rows{{"T1"}}));
  EXPECT_THAT(tree.LogMessages(),
              ElementsAre("1 von 1 Datensaetze in MGSST20P eingefuegt",
                          "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
  result = Import("20P", Record20P("T2", "01") + "\x1A" + Record20P("T1", "01"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(db.Rows("select M20Trm from MGSST20P"), (Rows{{"T1"}}));
}

// The program waits between two attempts (a record of a wrong length, the real 10 seconds),
// which gives the test the time to look at the running process.
TEST_F(HardeningTest, TheRunningProgramCannotLeaveACoreFile) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &own), 0);
  if (own.rlim_max == 0) GTEST_SKIP() << "core files are forbidden for this user anyway";
  tree.Put("in.dat", "kurz\n");
  const std::string program = testing_support::BinaryDir() + "/Ladomat_Oracle";
  const std::string database = db.Setting();

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const rlimit allowed{own.rlim_max, own.rlim_max};
    setrlimit(RLIMIT_CORE, &allowed);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    setenv("LADOMAT_KEY", testing_support::WorkTree::kKey, 1);
    setenv("LADOMAT_WAIT_SCALE", "1", 1);
    setenv("LADOMAT_DB", database.c_str(), 1);
    if (chdir(tree.Path(".").c_str()) == 0) {
      execl(program.c_str(), program.c_str(), "in.dat", "20P", static_cast<char*>(nullptr));
    }
    _exit(127);
  }

  // Once the first attempt failed, the program waits with the limits it set for itself.
  std::string limits;
  int status = 0;
  for (int i = 0; i < 1000 && limits.empty(); ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the program ended early";
    if (tree.LogText().find("Falsche Satzlaenge") == std::string::npos) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
      limits = testing_support::ReadFile("/proc/" + std::to_string(pid) + "/limits");
    }
  }
  kill(pid, SIGKILL);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_FALSE(limits.empty()) << "the first attempt never ended";
  EXPECT_THAT(limits, ::testing::ContainsRegex("Max core file size +0 +0 "));
}

// A source that is no regular file that reads: a FIFO (whose open would wait for a writer),
// a device (which reads as an empty file), a file whose first read fails, a folder. Neither
// the run nor the check waits on it; the run keeps the earlier work file and ends with 90,
// the check names the reason and ends with 2.
struct OddSource {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::string reason;
};

std::vector<OddSource> OddSources() {
  return {
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "ist keine regulaere Datei"},
      {"a link to a FIFO",
       [](const std::string& path) {
         ASSERT_EQ(mkfifo((path + ".fifo").c_str(), 0600), 0);
         std::filesystem::create_symlink(path + ".fifo", path);
       },
       "ist keine regulaere Datei"},
      {"a character device",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
       "ist keine regulaere Datei"},
      {"a file whose read fails",
       [](const std::string& path) { std::filesystem::create_symlink("/proc/self/mem", path); },
       "Input/output error"},
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "Is a directory"},
  };
}

// Runs a started program to its end, for at most 20 seconds.
testing_support::Ending EndOf(testing_support::Process& process) {
  return process.Wait(std::chrono::seconds(20));
}

TEST_F(HardeningTest, NoRunWaitsOnASourceThatIsNoRegularFile) {
  for (bool earlierWork : {true, false}) {
    for (const OddSource& odd : OddSources()) {
      SCOPED_TRACE(std::string(odd.name) + (earlierWork ? ", an earlier work file" : ""));
      testing_support::WorkTree oddTree;
      oddTree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
      odd.make(oddTree.Path("in.dat"));
      if (earlierWork) oddTree.Put("in.wrk", Record20P("ALT", "01"));
      const auto run = oddTree.Start({"in.dat", "20P"}, {{"LADOMAT_DB", db.Setting()}});
      const testing_support::Ending ending = EndOf(*run);
      EXPECT_TRUE(ending.exited && ending.code == 90) << "the run did not end with 90";
      EXPECT_THAT(oddTree.LogMessages(),
                  ElementsAre("Quelldatei auf Server nicht gefunden.",
                              "Ladomat: [20P <pid>] Die Quelldatei 'in.dat' kann nicht gelesen "
                              "werden: " +
                                  odd.reason + "." +
                                  (earlierWork ? " Die Arbeitsdatei 'in.wrk' eines frueheren "
                                                 "Laufs bleibt erhalten."
                                               : "")));
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(oddTree.Path("in.dat"))));
      if (earlierWork) {
        EXPECT_EQ(testing_support::ReadFile(oddTree.Path("in.wrk")), Record20P("ALT", "01"));
      } else {
        EXPECT_FALSE(std::filesystem::exists(oddTree.Path("in.wrk")));
      }
    }
  }
}

TEST_F(HardeningTest, NoCheckWaitsOnAFileThatIsNoRegularFile) {
  const std::string checkTool = testing_support::BinaryDir() + "/ladomat_check";
  for (const OddSource& odd : OddSources()) {
    SCOPED_TRACE(odd.name);
    testing_support::TempDir dir;
    odd.make(dir / "in.dat");
    const std::string reason = odd.reason == "Is a directory" ? "ist ein Verzeichnis" : odd.reason;
    // The file check and the log report.
    const std::vector<std::vector<std::string>> checks = {{"in.dat", "20P"}, {"--log", "in.dat"}};
    for (const std::vector<std::string>& args : checks) {
      testing_support::Spawn check;
      check.argv = {checkTool};
      check.argv.insert(check.argv.end(), args.begin(), args.end());
      check.workDir = dir.path().string();
      check.outputPath = dir / "check.out";
      std::filesystem::remove(check.outputPath);
      testing_support::Process process(check);
      const testing_support::Ending ending = EndOf(process);
      EXPECT_TRUE(ending.exited && ending.code == 2) << args.front() << ": did not end with 2";
      const std::string said = testing_support::ReadFile(check.outputPath);
      // A file that opens fails in the check's first read.
      if (odd.reason == "Input/output error" && args.front() == "in.dat") {
        EXPECT_THAT(said,
                    ::testing::EndsWith(
                        "\nladomat_check: Lesefehler in in.dat nach Zeile 0: " + reason + "\n"));
      } else {
        EXPECT_EQ(said, "ladomat_check: in.dat kann nicht gelesen werden: " + reason + "\n")
            << args.front();
      }
    }
  }
}

// The faults of LADOMAT_TEST_FAULTS belong to the program built for the tests alone: the
// program that is installed has no word of the setting and imports as ever.
TEST_F(HardeningTest, TheInstalledProgramReadsNoTestFaults) {
  const std::string program =
      testing_support::ReadFile(testing_support::BinaryDir() + "/Ladomat_Oracle");
  EXPECT_EQ(program.find("LADOMAT_TEST_FAULTS"), std::string::npos);
  tree.Put("in.dat", Record20P("T1", "01"));
  const auto result = tree.Run(
      {"in.dat", "20P"}, {{"LADOMAT_DB", db.Setting()}, {"LADOMAT_TEST_FAULTS", "rename:in.dat"}});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(db.Rows("select M20Trm from MGSST20P"), (Rows{{"T1"}}));
}

}  // namespace
