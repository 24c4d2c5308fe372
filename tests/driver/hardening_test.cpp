// The program, run in a working tree on the embedded database, given bytes that no upstream
// system should write (a NUL inside a record, the DOS end-of-file mark), and what it leaves
// behind of its secrets.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

// The source is a FIFO: the program waits in the open of its work file until the test opens
// the other end, which gives the test the time to look at the running process.
TEST_F(HardeningTest, TheRunningProgramCannotLeaveACoreFile) {
  rlimit own{};
  ASSERT_EQ(getrlimit(RLIMIT_CORE, &own), 0);
  if (own.rlim_max == 0) GTEST_SKIP() << "core files are forbidden for this user anyway";
  const std::string source = tree.Path("in.dat");
  const std::string work = tree.Path("in.wrk");
  ASSERT_EQ(mkfifo(source.c_str(), 0600), 0);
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
    setenv("LADOMAT_WAIT_SCALE", "0", 1);
    setenv("LADOMAT_DB", database.c_str(), 1);
    if (chdir(tree.Path(".").c_str()) == 0) {
      execl(program.c_str(), program.c_str(), "in.dat", "20P", static_cast<char*>(nullptr));
    }
    _exit(127);
  }

  // Once the program waits for a writer, its limits are those it set for itself.
  std::string limits;
  int writer = -1;
  int status = 0;
  for (int i = 0; i < 1000 && writer < 0; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) FAIL() << "the program ended early";
    writer = open(work.c_str(), O_WRONLY | O_NONBLOCK);  // fails until the program reads
    if (writer < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
      limits = testing_support::ReadFile("/proc/" + std::to_string(pid) + "/limits");
    }
  }
  ASSERT_GE(writer, 0) << "the program never opened its work file";
  close(writer);  // an empty file: the run ends
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_THAT(limits, ::testing::ContainsRegex("Max core file size +0 +0 "));
}

}  // namespace
