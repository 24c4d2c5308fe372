// The lines that frame every run in the log: the start line that tells interleaved runs apart,
// and the summary line with what the run did, on the embedded database and on MariaDB.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/MariaDbServer.h"
#include "tests/common/WorkTree.h"

namespace {

using testing_support::WorkTree;

// 20P rows: the terminals TERM0.. as Records20P writes them, and stale ones.
std::string Rows20P(int from, int to, const std::string& prefix) {
  std::string sql;
  for (int i = from; i < to; ++i) {
    sql += "insert into MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb) values ('" + prefix +
           std::to_string(i) + "','01','A','12345','0600','0000');";
  }
  return sql;
}

// An engine the program imports into: its preparation and the environment of the run.
class Engine {
 public:
  virtual ~Engine() = default;
  virtual void Reset() = 0;
  virtual void Exec(const std::string& sql) = 0;
  virtual std::map<std::string, std::string> Env() const = 0;
  virtual void Configure(WorkTree& tree) const = 0;
};

class Embedded final : public Engine {
 public:
  void Reset() override { db_ = std::make_unique<testing_support::SqliteDb>(); }
  void Exec(const std::string& sql) override { db_->Exec(sql); }
  std::map<std::string, std::string> Env() const override {
    return {{"LADOMAT_DB", db_->Setting()}};
  }
  void Configure(WorkTree& tree) const override {
    tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  }

 private:
  std::unique_ptr<testing_support::SqliteDb> db_;
};

class MariaDb final : public Engine {
 public:
  void Reset() override { ASSERT_TRUE(Server().ResetTables()); }
  void Exec(const std::string& sql) override { ASSERT_TRUE(Server().RunSql(sql)); }
  std::map<std::string, std::string> Env() const override { return Server().OdbcEnv(); }
  void Configure(WorkTree& tree) const override {
    tree.WriteConfig(Server().user(), Server().password(), "ORACLE", Server().dsn());
  }

 private:
  static const testing_support::MariaDbServer& Server() { return testing_support::SharedMariaDb(); }
};

class RunReportTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "MariaDB") {
      LADOMAT_REQUIRE_MARIADB();
      engine_ = std::make_unique<MariaDb>();
    } else {
      engine_ = std::make_unique<Embedded>();
    }
    engine_->Reset();
    engine_->Configure(tree_);
  }

  // Runs the program on content as in.20p with the further arguments; returns the start and
  // summary lines of the log.
  std::vector<std::string> Run(const std::string& content, std::vector<std::string> options,
                               int expectedExit) {
    tree_.Put("in.20p", content);
    std::vector<std::string> args{"in.20p", "20P"};
    args.insert(args.end(), options.begin(), options.end());
    const WorkTree::Result result = tree_.Run(args, engine_->Env());
    EXPECT_EQ(result.exitCode, expectedExit) << result.output << tree_.LogText();
    std::vector<std::string> frame;
    for (const std::string& line : testing_support::LogLinesOf(tree_.LogText())) {
      if (testing_support::IsRunFrameLine(line)) frame.push_back(line);
    }
    std::remove(tree_.LogPath().c_str());
    return frame;
  }

  WorkTree tree_;
  std::unique_ptr<Engine> engine_;
};

// The start line and the summary line, with the same process id; "<pid>" stands for it.
void ExpectFrame(const std::vector<std::string>& frame, const std::string& start,
                 const std::string& summary) {
  ASSERT_EQ(frame.size(), 2u) << ::testing::PrintToString(frame);
  const std::regex pid(" Prozess=([0-9]+)( |$)");
  std::smatch startPid, endPid;
  ASSERT_TRUE(std::regex_search(frame[0], startPid, pid)) << frame[0];
  ASSERT_TRUE(std::regex_search(frame[1], endPid, pid)) << frame[1];
  EXPECT_EQ(startPid[1].str(), endPid[1].str());
  EXPECT_EQ(std::regex_replace(frame[0], pid, " Prozess=<pid>$2"), start);
  // The seconds depend on the machine; the rest is exact.
  EXPECT_EQ(std::regex_replace(std::regex_replace(frame[1], pid, " Prozess=<pid>$2"),
                               std::regex(" Sekunden=[0-9]+ "), " Sekunden=<s> "),
            summary);
}

// The start line of in.20p with these options.
std::string Start(const std::string& options) {
  return "Ladomat: Start Dateityp=20P Prozess=<pid> Version=" LADOMAT_VERSION " Optionen='" +
         options + "' Quelldatei='in.20p' Arbeitsdatei='in.wrk'";
}

TEST_P(RunReportTest, AnImportThatUpdatesInsertsAndSweeps) {
  // TERM0..2 are there and updated, TERM3..4 inserted; OLD0..3 are swept.
  engine_->Exec(Rows20P(0, 3, "TERM") + Rows20P(0, 4, "OLD"));
  ExpectFrame(Run(testing_support::Records20P(5), {"/maxdel:60%"}, 0), Start("/MAXDEL:60%"),
              "Ladomat: Ende Dateityp=20P Ergebnis=importiert Exitcode=0 Lieferung=keine "
              "gelesen=5 aktualisiert=3 eingefuegt=2 geloescht=4 zko=0 fehlerhaft=0 "
              "verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 "
              "verworfen_zko=0 Versuche=1 Sekunden=<s> Prozess=<pid>");
}

TEST_P(RunReportTest, AnEmptyFileThatEmptiesTheTable) {
  engine_->Exec(Rows20P(0, 6, "OLD"));
  ExpectFrame(Run("", {}, 0), Start("keine"),
              "Ladomat: Ende Dateityp=20P Ergebnis=importiert Exitcode=0 Lieferung=keine "
              "gelesen=0 aktualisiert=0 eingefuegt=0 geloescht=6 zko=0 fehlerhaft=0 "
              "verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 "
              "verworfen_zko=0 Versuche=1 Sekunden=<s> Prozess=<pid>");
}

// A failed run reports that nothing stayed, and what its last attempt did under the
// verworfen_ names. Every attempt starts from the table as the run found it: the last one,
// like the first, updates TERM0 and inserts TERM1.
TEST_P(RunReportTest, AFailedRunReportsItsLastAttemptRolledBack) {
  engine_->Exec(Rows20P(0, 1, "TERM"));
  ExpectFrame(Run(testing_support::Records20P(2) + "kurz\n", {"UPD"}, 99), Start("UPD"),
              "Ladomat: Ende Dateityp=20P Ergebnis=zurueckgerollt Exitcode=99 "
              "Lieferung=Arbeitsdatei gelesen=3 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 "
              "fehlerhaft=1 verworfen_aktualisiert=1 verworfen_eingefuegt=1 "
              "verworfen_geloescht=0 verworfen_zko=0 Versuche=5 Sekunden=<s> Prozess=<pid>");
}

// A threshold stop reports the deletions it undid under their own name: a job adding up
// " geloescht=" finds none.
TEST_P(RunReportTest, AThresholdStopReportsNoDeletionThatStayed) {
  engine_->Exec(Rows20P(0, 4, "OLD"));
  ExpectFrame(Run(testing_support::Records20P(1), {"/MAXDEL:3"}, 95), Start("/MAXDEL:3"),
              "Ladomat: Ende Dateityp=20P Ergebnis=zurueckgerollt Exitcode=95 "
              "Lieferung=Arbeitsdatei gelesen=1 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 "
              "fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=1 "
              "verworfen_geloescht=4 verworfen_zko=0 Versuche=1 Sekunden=<s> Prozess=<pid>");
}

// A source that is no regular file is never renamed: the run ended before anything was
// written, and the delivery is still the source (a work file that never opens: RunTest).
TEST_P(RunReportTest, ASourceThatIsNoRegularFileEndsAsAbgebrochen) {
  tree_.Put("in.20p", "");
  std::filesystem::remove(tree_.Path("in.20p"));
  std::filesystem::create_directory(tree_.Path("in.20p"));
  const WorkTree::Result result = tree_.Run({"in.20p", "20P"}, engine_->Env());
  EXPECT_EQ(result.exitCode, 90) << result.output;
  std::vector<std::string> frame;
  for (const std::string& line : testing_support::LogLinesOf(tree_.LogText())) {
    if (testing_support::IsRunFrameLine(line)) frame.push_back(line);
  }
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_THAT(frame[1], ::testing::HasSubstr(" Ergebnis=abgebrochen Exitcode=90 "
                                             "Lieferung=Quelldatei gelesen=0 "));
}

// A run that ends before it writes anything (here: no source file) says so.
TEST_P(RunReportTest, ARunWithoutASourceEndsBeforeItWrites) {
  const WorkTree::Result result = tree_.Run({"fehlt.20p", "20p"}, engine_->Env());
  EXPECT_EQ(result.exitCode, 90) << result.output;
  std::vector<std::string> frame;
  for (const std::string& line : testing_support::LogLinesOf(tree_.LogText())) {
    if (testing_support::IsRunFrameLine(line)) frame.push_back(line);
  }
  ExpectFrame(frame,
              "Ladomat: Start Dateityp=20P Prozess=<pid> Version=" LADOMAT_VERSION
              " Optionen='keine' Quelldatei='fehlt.20p' Arbeitsdatei='fehlt.wrk'",
              "Ladomat: Ende Dateityp=20P Ergebnis=abgebrochen Exitcode=90 Lieferung=keine "
              "gelesen=0 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 fehlerhaft=0 "
              "verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 "
              "verworfen_zko=0 Versuche=0 Sekunden=<s> Prozess=<pid>");
}

INSTANTIATE_TEST_SUITE_P(Engines, RunReportTest, ::testing::Values("SQLite", "MariaDB"),
                         [](const ::testing::TestParamInfo<std::string>& engine) {
                           return engine.param;
                         });

}  // namespace
