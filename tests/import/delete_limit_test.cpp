// The deletion threshold /MAXDEL: a sweep that would delete more rows than it allows stops the
// run with 95, and the table stays as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/common/ImportLog.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::Contains;
using Lines = std::vector<std::string>;

// A database the program reaches: the embedded one, or the tests' MariaDB server.
struct Target {
  std::string name;
  std::map<std::string, std::string> env;
  std::function<std::string(const std::string&)> query;  // first value of a query
  std::function<void(const std::string&)> exec;
};

Target Embedded(const testing_support::SqliteDb& db) {
  return {"SQLite",
          {{"LADOMAT_DB", db.Setting()}},
          [&db](const std::string& sql) {
            auto rows = db.Rows(sql);
            return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
          },
          [&db](const std::string& sql) { db.Exec(sql); }};
}

Target OnMariaDb(const testing_support::MariaDbServer& server) {
  return {"MariaDB", server.OdbcEnv(),
          [&server](const std::string& sql) { return server.QueryValue(sql); },
          [&server](const std::string& sql) { EXPECT_TRUE(server.RunSql(sql)) << sql; }};
}

struct Case {
  std::vector<std::string> options;
  int exitCode;
  std::string rowsAfter;  // of MGSST20P
};

// A table of 10 rows and a file that holds 2 of them: the sweep deletes 8.
void TenRowsAndAFileOfTwo(const Target& target, testing_support::WorkTree& tree) {
  const Case cases[] = {
      {{"/MAXDEL:5"}, 95, "10"}, {{"/maxdel:50%"}, 95, "10"}, {{"/MAXDEL:79%"}, 95, "10"},
      {{"/MAXDEL:8"}, 0, "2"},   {{"/MAXDEL:80%"}, 0, "2"},   {{}, 0, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(target.name + (c.options.empty() ? " without /MAXDEL" : " " + c.options[0]));
    target.exec("delete from MGSST20P");
    tree.Put("all.20p", testing_support::Records20P(10));
    ASSERT_EQ(tree.Run({"all.20p", "20P"}, target.env).exitCode, 0);
    ASSERT_EQ(target.query("select count(*) from MGSST20P"), "10");
    std::remove(tree.Path("../../Quarvelin_php/log/ladomat.log").c_str());

    const std::string source = tree.Put("in.20p", testing_support::Records20P(2));
    Lines args{"in.20p", "20P"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(tree.Run(args, target.env).exitCode, c.exitCode) << tree.LogText();
    EXPECT_EQ(target.query("select count(*) from MGSST20P"), c.rowsAfter);
    const Lines messages = tree.LogMessages();
    if (c.exitCode == 95) {
      // The stop, the rows it names (tests/import/row_keys_test.cpp), the run's failure.
      EXPECT_EQ(messages.size(), 3u) << tree.LogText();
      EXPECT_THAT(messages, Contains(::testing::StartsWith(
                                "Ladomat: [20P <pid>] Dateityp '20P': der Abgleich wuerde 8 Zeilen loeschen, "
                                "erlaubt sind hoechstens ")));
      EXPECT_THAT(messages, Contains(testing_support::NotImportedLine("20P")));
      // The work file stays, as after any failed run.
      EXPECT_TRUE(testing_support::FileExists(tree.Path("in.wrk")));
    } else {
      EXPECT_EQ(messages, testing_support::ImportedLines("20P", "MGSST20P", 2, 2));
    }
  }
}

TEST(DeleteLimitTest, StopsASweepPastTheThresholdOnSqlite) {
  testing_support::SqliteDb db;
  testing_support::WorkTree tree;
  tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  TenRowsAndAFileOfTwo(Embedded(db), tree);
  // The log names the threshold as given.
  db.Exec("delete from MGSST20P");
  tree.Put("all.20p", testing_support::Records20P(10));
  ASSERT_EQ(tree.Run({"all.20p", "20P"}, {{"LADOMAT_DB", db.Setting()}}).exitCode, 0);
  tree.Put("in.20p", testing_support::Records20P(2));
  EXPECT_EQ(tree.Run({"in.20p", "20P", "/MAXDEL:50%"}, {{"LADOMAT_DB", db.Setting()}}).exitCode,
            95);
  EXPECT_THAT(tree.LogMessages(),
              Contains("Ladomat: [20P <pid>] Dateityp '20P': der Abgleich wuerde 8 Zeilen loeschen, erlaubt "
                       "sind hoechstens 50% von 10 markierten Zeilen = 5 (/MAXDEL). Import "
                       "abgebrochen, nichts geaendert!"));
}

TEST(DeleteLimitTest, StopsASweepPastTheThresholdOnMariaDb) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  testing_support::WorkTree tree;
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.plainDsn());
  TenRowsAndAFileOfTwo(OnMariaDb(server), tree);
}

// The stop of a threshold as the import gives it: deleted rows past allowed ("limit" as the
// log names the threshold).
import::ImportError LimitStop(long deleted, long allowed, const std::string& limit) {
  import::ImportError stop;
  stop.kind = import::ImportError::Kind::kDeleteLimit;
  stop.expected = allowed;
  stop.actual = deleted;
  stop.fileType = "20P";
  stop.limit = limit;
  return stop;
}

// Each form of the threshold at its edge, on the embedded database: a count allows exactly its
// number of deleted rows, a percentage p% of the marked rows rounded down (the stop names what
// it came to).
TEST(DeleteLimitTest, EachThresholdHoldsAtItsEdge) {
  using import::DeleteLimit;
  constexpr DeleteLimit::Kind kRows = DeleteLimit::Kind::kRows;
  constexpr DeleteLimit::Kind kPercent = DeleteLimit::Kind::kPercent;
  const struct {
    int rows;  // in MGSST20P before the run, every one marked
    int kept;  // records of the file: the sweep deletes rows - kept
    DeleteLimit limit;
    import::ImportError stop;  // none where the import passes
  } cases[] = {
      // A count: n deleted rows pass, n + 1 do not.
      {10, 2, {kRows, 8}, {}},
      {10, 2, {kRows, 7}, LimitStop(8, 7, "7")},
      {10, 10, {kRows, 0}, {}},
      {10, 9, {kRows, 0}, LimitStop(1, 0, "0")},
      // A percentage that gives a whole number: 80% of 10 is 8.
      {10, 2, {kPercent, 80}, {}},
      {10, 1, {kPercent, 80}, LimitStop(9, 8, "80% von 10 markierten Zeilen = 8")},
      // Rounded down: 43% of 7 is 3.01, so 3; 42% of 7 is 2.94, so 2 (rounded to the nearest
      // it would allow 3).
      {7, 4, {kPercent, 43}, {}},
      {7, 4, {kPercent, 42}, LimitStop(3, 2, "42% von 7 markierten Zeilen = 2")},
      // 29% of 7 is 2.03, so 2; 28% of 7 is 1.96, so 1 (rounded up, or to the nearest, 2).
      {7, 5, {kPercent, 29}, {}},
      {7, 5, {kPercent, 28}, LimitStop(2, 1, "28% von 7 markierten Zeilen = 1")},
      // The ends of the range: 100% allows every row, 0% none.
      {10, 0, {kPercent, 100}, {}},
      {10, 10, {kPercent, 0}, {}},
      {10, 9, {kPercent, 0}, LimitStop(1, 0, "0% von 10 markierten Zeilen = 0")},
  };
  testing_support::EmbeddedImport run;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.limit.kind) + " " + std::to_string(c.limit.value) +
                 " against " + std::to_string(c.rows - c.kept) + " of " +
                 std::to_string(c.rows) + " marked rows deleted");
    run.db.Exec("delete from MGSST20P");
    ASSERT_EQ(run.Import("20P", testing_support::Records20P(c.rows)).exitCode, 0);
    const testing_support::ImportAttempt attempt =
        run.Attempt("20P", c.kept > 0 ? testing_support::Records20P(c.kept) : "", false, c.limit);
    EXPECT_EQ(attempt.status, c.stop.Failed() ? import::ImportStatus::kDeleteLimitExceeded
                                              : import::ImportStatus::kImported);
    EXPECT_EQ(attempt.error, c.stop);
    EXPECT_EQ(attempt.counts.swept, c.rows - c.kept);
  }
}

// BKL in update mode marks nothing and sweeps the rows already at status 4: a number limits
// them; a percentage has no base there and allows no deletion.
TEST(DeleteLimitTest, BklInUpdateModeCountsTheRowsAlreadyAtStatus4) {
  testing_support::SqliteDb db;
  testing_support::WorkTree tree;
  tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  const std::map<std::string, std::string> env{{"LADOMAT_DB", db.Setting()}};
  const std::string sample =
      testing_support::ReadFile(testing_support::SourceDir() + "/samples/sample.bkl");
  const struct {
    std::string option;
    int exitCode;
    std::string rowsAfter;
  } cases[] = {
      {"/MAXDEL:1", 95, "6"}, {"/MAXDEL:100%", 95, "6"}, {"/MAXDEL:2", 0, "4"}, {"", 0, "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    db.Exec("delete from GZS301AWB");
    tree.Put("in.bkl", sample);
    ASSERT_EQ(tree.Run({"in.bkl", "bkl"}, env).exitCode, 0);
    db.Exec(
        "insert into GZS301AWB (AwbAsw,AwbBkl,AwbLiz,AwbMnd,AwbZuv,AwbSta) values "
        "('ALT1','B1','L1','M1','Z',4), ('ALT2','B1','L1','M1','Z',4)");
    ASSERT_EQ(db.Rows("select count(*) from GZS301AWB")[0][0], "6");
    tree.Put("in.bkl", sample);
    Lines args{"in.bkl", "bkl", "UPD"};
    if (!c.option.empty()) args.push_back(c.option);
    EXPECT_EQ(tree.Run(args, env).exitCode, c.exitCode) << tree.LogText();
    EXPECT_EQ(db.Rows("select count(*) from GZS301AWB")[0][0], c.rowsAfter);
  }
}

}  // namespace
