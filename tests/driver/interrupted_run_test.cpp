// What a run leaves when it is cut short or cannot log. A run killed in the middle of its
// writes (a job cancelled, a server shut down) leaves the table as it was, the database
// intact and the work file in place, and a second run with the work file as its source
// imports it; this holds on the embedded database and on MariaDB, and for the Windows build
// under wine. A run whose log folder cannot be written still imports, and ends with the exit
// code of its outcome.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/MariaDbServer.h"
#include "tests/common/Wine.h"
#include "tests/common/WorkTree.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileExists;
using testing_support::WorkTree;
using Rows = std::vector<std::vector<std::string>>;

constexpr int kRecords = 40000;
const char kSeed[] =
    "insert into MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
    "('TERM0','01','A','12345','0600','0000','2020-01-01 00:00:00');"
    "insert into MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
    "('ALT','01','A','12345','0600','0000','2020-01-01 00:00:00');";
const char kRows[] =
    "select M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat from MGSST20P order by 1,2,3,4,5";
const char kImported[] = "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!";

// The database of a case, as far as these tests use it.
class Database {
 public:
  virtual ~Database() = default;
  virtual std::map<std::string, std::string> Env() const = 0;
  virtual void Seed() = 0;  // the table holds kSeed
  virtual Rows Query(const std::string& sql) const = 0;
  // Whether the program is writing its rows, not yet committed.
  virtual bool Writing() const = 0;
  // Once the program was killed: waits until the database has undone its work, then checks
  // the database; "" when it is intact, else what is wrong.
  virtual std::string Check() const = 0;
};

class SqliteDatabase : public Database {
 public:
  std::map<std::string, std::string> Env() const override {
    return {{"LADOMAT_DB", db_.Setting()}};
  }
  void Seed() override {
    db_.Exec(kSeed);
    seededSize_ = fs::file_size(db_.path());
  }
  Rows Query(const std::string& sql) const override { return db_.Rows(sql); }
  // The rows of the transaction no longer fit the page cache and go to the file, the
  // rollback journal holding what it held before.
  bool Writing() const override {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(db_.path(), ec);
    return !ec && size > seededSize_ && FileExists(db_.path() + "-journal");
  }
  // Opening the database rolls back what the killed transaction left (the hot journal).
  std::string Check() const override {
    Rows result = db_.Rows("pragma integrity_check");
    if (result == Rows{{"ok"}}) return "";
    return "integrity_check: " + (result.empty() ? "" : result[0][0]);
  }

 private:
  testing_support::SqliteDb db_;
  std::uintmax_t seededSize_ = 0;
};

class MariaDatabase : public Database {
 public:
  std::map<std::string, std::string> Env() const override { return server().OdbcEnv(); }
  void Seed() override {
    EXPECT_TRUE(server().ResetTables());
    EXPECT_TRUE(server().RunSql(kSeed));
  }
  Rows Query(const std::string& sql) const override { return server().Rows(sql); }
  bool Writing() const override {
    std::string count = server().QueryValue(
        "SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED; SELECT COUNT(*) FROM MGSST20P");
    return !count.empty() && std::stoi(count) >= 1000;
  }
  // The server rolls back the transaction of a connection whose client went away.
  std::string Check() const override {
    if (!server().AwaitNoUserConnections(std::chrono::seconds(60))) {
      return "the connection of the killed program is still open";
    }
    std::string output;
    server().RunSql("CHECK TABLE MGSST20P", &output);
    return output.find("\tOK") != std::string::npos ? "" : "CHECK TABLE: " + output;
  }

 private:
  static const testing_support::MariaDbServer& server() { return testing_support::SharedMariaDb(); }
};

struct KillCase {
  const char* name;
  bool mariadb;
  bool windows;  // the Windows build under wine (which reaches the database over ODBC only)
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KilledRunTest : public ::testing::TestWithParam<KillCase> {};

INSTANTIATE_TEST_SUITE_P(Builds, KilledRunTest,
                         ::testing::Values(KillCase{"SQLite", false, false},
                                           KillCase{"MariaDB", true, false},
                                           KillCase{"WineMariaDB", true, true}),
                         [](const ::testing::TestParamInfo<KillCase>& c) {
                           return std::string(c.param.name);
                         });

TEST_P(KilledRunTest, LeavesTheTableAsItWasAndTheWorkFileForTheNextRun) {
  testing_support::Program program = testing_support::NativeProgram();
  if (GetParam().windows) {
    LADOMAT_REQUIRE_WINE();
    program = testing_support::Wine().program;
  }
  if (GetParam().mariadb) LADOMAT_REQUIRE_MARIADB();
  std::unique_ptr<Database> db;
  if (GetParam().mariadb) {
    db = std::make_unique<MariaDatabase>();
  } else {
    db = std::make_unique<SqliteDatabase>();
  }
  db->Seed();
  const Rows before = db->Query(kRows);
  ASSERT_EQ(before.size(), 2u);

  WorkTree tree(program);
  if (GetParam().mariadb) {
    const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
    tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  }
  const std::string content = testing_support::WithCrLf(testing_support::Records20P(kRecords));
  const std::string source = tree.Put("in.20p", content);
  const std::string work = tree.Path("in.wrk");

  std::unique_ptr<testing_support::Process> run = tree.Start({"in.20p", "20P"}, db->Env());
  ASSERT_TRUE(run->started());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  bool writing = false;
  while (run->Running() && !(writing = db->Writing()) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run->Kill();
  testing_support::Ending ending = run->Wait();
  ASSERT_FALSE(ending.exited) << "the run ended before it could be killed (exit code "
                              << ending.code << "): make the file larger\n"
                              << testing_support::ReadFile(tree.OutputPath()) << tree.LogText();
  EXPECT_EQ(ending.signal, SIGKILL);
  EXPECT_TRUE(writing) << "killed before its writes were seen";

  EXPECT_EQ(db->Check(), "");
  EXPECT_EQ(db->Query(kRows), before);
  EXPECT_FALSE(FileExists(source));
  ASSERT_TRUE(FileExists(work));
  EXPECT_EQ(testing_support::ReadFile(work), content);
  EXPECT_THAT(tree.LogMessages(), ::testing::Not(::testing::Contains(kImported)));

  // The operator starts the run again with the work file as its source.
  WorkTree::Result again = tree.Run({"in.wrk", "20P"}, db->Env());
  EXPECT_EQ(again.exitCode, 0) << again.output << tree.LogText();
  EXPECT_THAT(tree.LogMessages(),
              ::testing::ElementsAre(std::to_string(kRecords) + " von " + std::to_string(kRecords) +
                                         " Datensaetze in MGSST20P eingefuegt",
                                     kImported));
  EXPECT_EQ(db->Query("select count(*) from MGSST20P"), Rows{{std::to_string(kRecords)}});
  EXPECT_EQ(db->Query("select M20Ofb from MGSST20P where M20Trm = 'TERM0'"), Rows{{"0700"}});
  EXPECT_EQ(db->Query("select count(*) from MGSST20P where M20Trm = 'ALT'"), Rows{{"0"}});
  EXPECT_EQ(db->Check(), "");
}

// Whether this process can create files in a folder it made read-only; root can.
bool ModeBlocksWrites(const std::string& folder) {
  const std::string probe = folder + "/probe";
  testing_support::WriteFile(probe, "x");
  bool written = FileExists(probe);
  std::error_code ec;
  fs::remove(probe, ec);
  return !written;
}

TEST(UnwritableLogTest, TheImportRunsToItsExitCodeAndTheTableIsRight) {
  struct Blocker {
    const char* name;
    // Makes the log of the tree unwritable; false when it cannot here.
    bool (*block)(const WorkTree& tree);
  };
  const Blocker blockers[] = {
      {"log folder read-only",
       [](const WorkTree& tree) {
         const std::string folder = fs::path(tree.LogPath()).parent_path().string();
         chmod(folder.c_str(), 0555);
         return ModeBlocksWrites(folder);
       }},
      {"log file is a folder",
       [](const WorkTree& tree) { return fs::create_directory(tree.LogPath()); }},
  };
  struct Outcome {
    const char* name;
    std::string content;
    int exitCode;
    std::size_t rows;
  };
  const Outcome outcomes[] = {
      {"imported", testing_support::Records20P(3), 0, 3},
      // A record one character short: five failed attempts, rolled back to the seeded rows.
      {"failed", testing_support::Records20P(3) + testing_support::Records20P(1).substr(1), 99, 2},
  };
  for (const Blocker& blocker : blockers) {
    for (const Outcome& outcome : outcomes) {
      SCOPED_TRACE(std::string(blocker.name) + ", " + outcome.name);
      SqliteDatabase db;
      db.Seed();
      const Rows before = db.Query(kRows);
      WorkTree tree;
      tree.Put("in.20p", outcome.content);
      const bool blocked = blocker.block(tree);
      WorkTree::Result result{-1, ""};
      if (blocked) result = tree.Run({"in.20p", "20P"}, db.Env());
      chmod(fs::path(tree.LogPath()).parent_path().c_str(), 0755);
      if (!blocked) {
        std::cout << "[   NOTE   ] " << blocker.name << ": not possible for this user (root)\n";
        continue;
      }
      EXPECT_EQ(result.exitCode, outcome.exitCode) << result.output;
      Rows rows = db.Query(kRows);
      EXPECT_EQ(rows.size(), outcome.rows);
      if (outcome.exitCode != 0) {
        EXPECT_EQ(rows, before);
      }
      EXPECT_FALSE(fs::is_regular_file(tree.LogPath()));
    }
  }
}

}  // namespace
