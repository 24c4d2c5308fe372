// The sample files imported on the embedded database and on MariaDB over ODBC, the way the
// program reaches Oracle: both leave the same rows and the same log.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/MariaDbServer.h"
#include "tests/common/WorkTree.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Sample {
  std::string type;                  // the file type argument
  std::string setup;                 // SQL run on both databases before the import
  std::vector<std::string> queries;  // the rows to compare, ordered; write times as a flag
  std::size_t rows;                  // of the first query, as samples/README.md lists them
};

const Sample kSamples[] = {
    {"20p",
     "",
     {"select M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat > '2000-01-01' from MGSST20P "
      "order by 1,2,3,4,5"},
     4},
    {"35p",
     "insert into GZS401ZLS (ZLSTRM, ZLSLES, ZLSZKO) values ('TERM01', '01', '00000');",
     {"select M35Trm,M35Fir,M35Bkl,M35Les,M35Wle,M35Wpl,M35Zko,M35Zzo,M35Bch,"
      "M35Dat > '2000-01-01' from MGSST35P order by 1,2,3,4,5,6",
      "select ZLSTRM,ZLSLES,ZLSZKO from GZS401ZLS order by 1,2"},
     3},
    {"41p",
     "",
     {"select M41Trm,M41Fir,M41Zpl,M41Wnr,M41Zzo,M41Tnr,M41Von,M41Bis,M41Dat > '2000-01-01' "
      "from MGSST41P order by 1,2,3,4,5,6,7"},
     3},
    {"mnd",
     "",
     {"select GzdLiz,GzdNum,GzdNam,GzdSta,GzdDat,GzdErf from GZS112GZD order by 1,2"},
     4},
};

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

void PrintTo(const Sample& sample, std::ostream* out) { *out << "sample." << sample.type; }

class ImportBackendsTest : public ::testing::TestWithParam<Sample> {
 protected:
  // Imports the sample in the working tree twice: the first run inserts every row, the
  // second, in update mode, finds every row again and updates it; a row that the update
  // failed to find would be inserted twice. Returns the log of both runs.
  std::vector<std::string> Import(testing_support::WorkTree& tree,
                                  const std::map<std::string, std::string>& env) {
    const std::string name = "sample." + GetParam().type;
    const std::string content =
        testing_support::ReadFile(testing_support::SourceDir() + "/samples/" + name);
    EXPECT_FALSE(content.empty()) << name;
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, std::vector<std::string>{"UPD"}}) {
      tree.Put(name, content);
      std::vector<std::string> args{name, GetParam().type};
      args.insert(args.end(), options.begin(), options.end());
      auto result = tree.Run(args, env);
      EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    return tree.LogMessages();
  }
};

INSTANTIATE_TEST_SUITE_P(Samples, ImportBackendsTest, ::testing::ValuesIn(kSamples),
                         [](const auto& param) { return param.param.type; });

TEST_P(ImportBackendsTest, SampleImportsAlikeOnSqliteAndMariaDb) {
  LADOMAT_REQUIRE_MARIADB();
  const Sample& sample = GetParam();

  testing_support::SqliteDb sqlite;
  if (!sample.setup.empty()) sqlite.Exec(sample.setup);
  testing_support::WorkTree sqliteTree;
  sqliteTree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  const std::vector<std::string> sqliteLog = Import(sqliteTree, {{"LADOMAT_DB", sqlite.Setting()}});

  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  if (!sample.setup.empty()) {
    ASSERT_TRUE(server.RunSql(sample.setup));
  }
  testing_support::WorkTree mariaTree;
  mariaTree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  const std::vector<std::string> mariaLog = Import(
      mariaTree,
      {{"LADOMAT_DB", ""}, {"ODBCSYSINI", server.odbcSysIni()}, {"ODBCINI", server.odbcIni()}});

  EXPECT_EQ(mariaLog, sqliteLog);
  for (const std::string& query : sample.queries) {
    SCOPED_TRACE(query);
    std::string output;
    ASSERT_TRUE(server.RunSql(query + ";", &output)) << output;
    EXPECT_EQ(ParseRows(output), sqlite.Rows(query));
  }
  EXPECT_EQ(sqlite.Rows(sample.queries[0]).size(), sample.rows);
}

}  // namespace
