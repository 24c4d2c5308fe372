// The sample files imported on the embedded database and on MariaDB over ODBC, the way the
// program reaches Oracle: both leave the same rows and the same log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "import/Importers.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/ImportLog.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/WorkTree.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

// The columns of GZS301ASW that every installation has; the dates print alike on both
// databases ('YYYY-MM-DD HH:MM:SS').
const char kAswQuery[] =
    "select AswNum,AswSto,AswGvo,AswGbi,AswPnr,AswNam,AswSpr,AswBkl,AswPin,AswCod,AswGrp,AswLiz,"
    "AswMnd,AswAtp,AswAan,AswMta,AswSal,AswBk2,AswSta,AswDat,AswErf,AswMap";

// A sample and what it leaves, from samples/expected: one query per table it writes, in the
// order of the table's columns, the time of the write as a flag.
struct Sample {
  std::string type;                       // the file type argument: its code, lower case
  std::vector<std::string> queries;       // the rows to compare, ordered
  std::vector<std::size_t> expectedRows;  // of each query, as samples/expected holds them
};

// The query of an expected-rows file's table: its columns, a column that holds the time of the
// import as "later than 2000", ordered by the other columns.
std::string QueryOf(const testing_support::TableFile& file) {
  std::string select;
  std::string order;
  for (std::size_t i = 0; i < file.columns.size(); ++i) {
    const bool time = std::any_of(file.rows.begin(), file.rows.end(), [&](const auto& row) {
      return i < row.size() && row[i] == testing_support::kImportTimeField;
    });
    select += (i == 0 ? "select " : ",") + file.columns[i] + (time ? " > '2000-01-01'" : "");
    if (!time) order += (order.empty() ? " order by " : ",") + std::to_string(i + 1);
  }
  return select + " from " + file.table + order;
}

// The sample of every registered file type.
std::vector<Sample> Samples() {
  std::vector<Sample> samples;
  for (const import::RegisteredType& entry : import::FileTypes()) {
    Sample sample;
    sample.type = testing_support::Lower(std::string(entry.code()));
    for (const testing_support::TableFile& file :
         testing_support::ReadExpectation(entry.code()).after) {
      sample.queries.push_back(QueryOf(file));
      sample.expectedRows.push_back(file.rows.size());
    }
    samples.push_back(sample);
  }
  return samples;
}

// The result rows of the mariadb client in batch mode: tab-separated, NULL as "NULL".
Rows ParseRows(const std::string& output) {
  Rows rows;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::istringstream values(line);
    for (std::string value; std::getline(values, value, '\t');) {
      row.push_back(value == "NULL" ? "<NULL>" : value);
    }
    if (!line.empty() && line.back() == '\t') row.push_back("");
    rows.push_back(row);
  }
  return rows;
}

std::map<std::string, std::string> OdbcEnv(const testing_support::MariaDbServer& server) {
  return {{"LADOMAT_DB", ""}, {"ODBCSYSINI", server.odbcSysIni()}, {"ODBCINI", server.odbcIni()}};
}

// Imports samples/sample.<type> in the working tree once per entry of runs, each entry the
// options of that run; returns the exit codes.
std::vector<int> ImportSample(testing_support::WorkTree& tree, const std::string& type,
                              const std::map<std::string, std::string>& env,
                              const std::vector<Lines>& runs) {
  const std::string name = "sample." + type;
  const std::string content =
      testing_support::ReadFile(testing_support::SourceDir() + "/samples/" + name);
  EXPECT_FALSE(content.empty()) << name;
  std::vector<int> exitCodes;
  for (const Lines& options : runs) {
    tree.Put(name, content);
    Lines args{name, type};
    args.insert(args.end(), options.begin(), options.end());
    exitCodes.push_back(tree.Run(args, env).exitCode);
  }
  return exitCodes;
}

// The rows of a query on MariaDB, as SqliteDb::Rows gives them.
Rows MariaRows(const testing_support::MariaDbServer& server, const std::string& query) {
  std::string output;
  EXPECT_TRUE(server.RunSql(query + ";", &output)) << output;
  return ParseRows(output);
}

// Runs SQL that changes a table of the shared server, and its undo when the test ends: the
// other tests of the process find the tables as the schema made them.
class ScopedAlter {
 public:
  ScopedAlter(const testing_support::MariaDbServer& server, const std::string& change,
              std::string undo)
      : server_(server), undo_(std::move(undo)) {
    std::string output;
    EXPECT_TRUE(server_.RunSql(change, &output)) << output;
  }
  ~ScopedAlter() {
    std::string output;
    EXPECT_TRUE(server_.RunSql(undo_, &output)) << output;
  }
  ScopedAlter(const ScopedAlter&) = delete;
  ScopedAlter& operator=(const ScopedAlter&) = delete;

 private:
  const testing_support::MariaDbServer& server_;
  std::string undo_;
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << "sample." << sample.type; }

// Each sample is imported twice: the first run inserts every row, the second, in update mode,
// finds every row again and updates it; a row that the update failed to find would be
// inserted twice (the short FTG records are such rows by design: the sweep deletes the rows
// of the first run).
class ImportBackendsTest : public ::testing::TestWithParam<Sample> {
 protected:
  Lines Import(testing_support::WorkTree& tree, const std::map<std::string, std::string>& env) {
    EXPECT_EQ(ImportSample(tree, GetParam().type, env, {{}, {"UPD"}}), (std::vector<int>{0, 0}))
        << tree.LogText();
    return tree.LogMessages();
  }
};

INSTANTIATE_TEST_SUITE_P(Samples, ImportBackendsTest, ::testing::ValuesIn(Samples()),
                         [](const auto& param) { return param.param.type; });

TEST_P(ImportBackendsTest, SampleImportsAlikeOnSqliteAndMariaDb) {
  LADOMAT_REQUIRE_MARIADB();
  const Sample& sample = GetParam();

  testing_support::SqliteDb sqlite;
  const std::string setup = testing_support::SetupSql(sample.type);
  if (!setup.empty()) sqlite.Exec(setup);
  testing_support::WorkTree sqliteTree;
  sqliteTree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  const Lines sqliteLog = Import(sqliteTree, {{"LADOMAT_DB", sqlite.Setting()}});

  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  if (!setup.empty()) {
    ASSERT_TRUE(server.RunSql(setup));
  }
  testing_support::WorkTree mariaTree;
  mariaTree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  const Lines mariaLog = Import(mariaTree, OdbcEnv(server));

  EXPECT_EQ(mariaLog, sqliteLog);
  ASSERT_FALSE(sample.queries.empty()) << "samples/expected has no rows of sample." << sample.type;
  for (std::size_t i = 0; i < sample.queries.size(); ++i) {
    SCOPED_TRACE(sample.queries[i]);
    EXPECT_EQ(MariaRows(server, sample.queries[i]), sqlite.Rows(sample.queries[i]));
    EXPECT_EQ(sqlite.Rows(sample.queries[i]).size(), sample.expectedRows[i]);
  }
}

// A data source as an administrator writes it, without the driver's found-rows option, gives
// the tables of the tests' own data source, which has it: the program asks for found rows
// itself. Each file holds its first record twice and is imported twice; an update that counted
// changed rows would find nothing the second time and insert the record again.
TEST_P(ImportBackendsTest, APlainDataSourceGivesTheTablesOfOneWithFoundRows) {
  LADOMAT_REQUIRE_MARIADB();
  const Sample& sample = GetParam();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  const std::string name = "sample." + sample.type;
  std::string content =
      testing_support::ReadFile(testing_support::SourceDir() + "/samples/" + name);
  content.insert(0, content.substr(0, content.find('\n') + 1));
  const std::string setup = testing_support::SetupSql(sample.type);

  // The rows of every query after each of the two runs.
  auto importTwice = [&](const std::string& dsn) {
    std::vector<std::vector<Rows>> tables;
    EXPECT_TRUE(server.ResetTables());
    if (!setup.empty()) {
      EXPECT_TRUE(server.RunSql(setup));
    }
    testing_support::WorkTree tree;
    tree.WriteConfig(server.user(), server.password(), "ORACLE", dsn);
    for (int run = 0; run < 2; ++run) {
      tree.Put(name, content);
      EXPECT_EQ(tree.Run({name, sample.type}, OdbcEnv(server)).exitCode, 0)
          << dsn << ", run " << run + 1 << "\n"
          << tree.LogText();
      std::vector<Rows> rows;
      for (const std::string& query : sample.queries) rows.push_back(MariaRows(server, query));
      tables.push_back(rows);
    }
    return tables;
  };
  const std::vector<std::vector<Rows>> withOption = importTwice(server.dsn());
  const std::vector<std::vector<Rows>> plain = importTwice(server.plainDsn());
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain, withOption);
  // The same file again leaves the tables as the first run did.
  EXPECT_EQ(plain[1], plain[0]);
  // The record given twice is one row: every table holds the rows of the sample once.
  for (std::size_t i = 0; i < sample.queries.size(); ++i) {
    EXPECT_EQ(plain[0][i].size(), sample.expectedRows[i]) << sample.queries[i];
  }
}

// ---- Tables of older installations ------------------------------------------------------

// Without AswKst and AswKal every record falls back to the statements without them.
TEST(ImportOlderTablesTest, IdnWritesWithoutAswKstAndAswKal) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  ScopedAlter alter(server, "ALTER TABLE GZS301ASW DROP COLUMN AswKst, DROP COLUMN AswKal;",
                    "ALTER TABLE GZS301ASW ADD COLUMN AswKst VARCHAR(30), "
                    "ADD COLUMN AswKal VARCHAR(3);");

  testing_support::SqliteDb sqlite;  // the full table, for the values expected
  testing_support::WorkTree sqliteTree;
  sqliteTree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  ImportSample(sqliteTree, "idn", {{"LADOMAT_DB", sqlite.Setting()}}, {{}});

  testing_support::WorkTree tree;
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  // The second run finds every row through the update without the two columns.
  EXPECT_EQ(ImportSample(tree, "idn", OdbcEnv(server), {{}, {}}), (std::vector<int>{0, 0}))
      << tree.LogText();
  const Lines imported = testing_support::ReadExpectation("idn").log.value_or(Lines{});
  ASSERT_FALSE(imported.empty()) << "samples/expected has no log of sample.idn";
  Lines twice = imported;
  twice.insert(twice.end(), imported.begin(), imported.end());
  EXPECT_EQ(tree.LogMessages(), twice);
  const std::string query = kAswQuery + std::string(" from GZS301ASW order by 1,3,8");
  EXPECT_EQ(MariaRows(server, query), sqlite.Rows(query));
  EXPECT_EQ(MariaRows(server, query).size(),
            testing_support::ExpectedTable("idn", "GZS301ASW").rows.size());
}

// The update names TswAmp whatever the table has, so it fails; the insert's fallback is not
// reached.
TEST(ImportOlderTablesTest, SldFailsWithoutTswAmpAndRollsBack) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  ScopedAlter alter(server, "ALTER TABLE O2002TSW DROP COLUMN TswAmp;",
                    "ALTER TABLE O2002TSW ADD COLUMN TswAmp VARCHAR(5);");
  ASSERT_TRUE(server.RunSql("insert into O2002TSW (TswIdn, TswSto) values ('OLD', '0009');"));
  const std::string query = "select TswIdn,TswSto from O2002TSW order by 1";
  const Rows before = MariaRows(server, query);
  ASSERT_EQ(before, (Rows{{"OLD", "0009"}}));

  testing_support::WorkTree tree;
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  EXPECT_EQ(ImportSample(tree, "sld", OdbcEnv(server), {{}}), std::vector<int>{99});
  EXPECT_EQ(MariaRows(server, query), before);
  // The driver puts its own version and the server's in front of the server's text:
  // "[ma-3.1.15][10.11.6-MariaDB]Unknown column ...".
  const std::string serverVersion = server.QueryValue("SELECT VERSION()");
  ASSERT_NE(serverVersion, "");
  const auto serverMessage = ::testing::AllOf(
      ::testing::MatchesRegex("Datenbankmeldung: SQLSTATE 42S22, Code 1054: \\[ma-[0-9.]+\\]\\[.*"),
      ::testing::EndsWith("[" + serverVersion + "]Unknown column 'TswAmp' in 'SET'"));
  std::vector<::testing::Matcher<std::string>> expected;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    expected.push_back("Fehler in SQL_O2002Tsw_Write(): -904");
    expected.push_back(serverMessage);
    if (attempt < 5) {
      expected.push_back("1. Versuch zur Wiederherstellung der Datenbankverbindung!");
      expected.push_back("Die Verbindung zur Datenbank wurde wiederhergestellt!");
    }
  }
  expected.push_back("Die Schnittstellendatei vom Dateityp 'SLD' konnte nicht importiert werden!");
  EXPECT_THAT(tree.LogMessages(), ::testing::ElementsAreArray(expected));
}

}  // namespace
