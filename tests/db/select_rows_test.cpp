// A select of several rows and columns (Connection::SelectRows), as the lists of keys run it,
// on the embedded SQLite file and on MariaDB through ODBC: rows in the select's order, every
// column as text, NULL as an empty text, a value longer than the backend reads at once in
// one piece, no more rows than asked for, and the rows of the open transaction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/Client.h"
#include "db/Odbc.h"
#include "db/SQLHlp.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/WorkTree.h"

#if defined(LADOMAT_WITH_SQLITE)
#include "db/Sqlite.h"
#endif

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Engine {
  const char* name;
  bool needsMariaDb;
};

void PrintTo(const Engine& engine, std::ostream* out) { *out << engine.name; }

const Engine kEngines[] = {
#if defined(LADOMAT_WITH_SQLITE)
    {"Sqlite", false},
#endif
    {"MariaDbOdbc", true},
};

class SelectRowsTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    if (GetParam().needsMariaDb) {
      LADOMAT_REQUIRE_MARIADB();
      const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
      ASSERT_TRUE(server.ResetTables());
      ASSERT_EQ(db::MakeOdbcBackend()->Connect(server.login(), connection), 0);
    } else {
#if defined(LADOMAT_WITH_SQLITE)
      ASSERT_EQ(db::MakeSqliteBackend(sqlite.path())->Connect({}, connection), 0);
#endif
    }
    ASSERT_EQ(connection->ExecuteImmediate(std::string(db::kSchemaSwitch) +
                                           std::string(db::kSchema)),
              0);
  }

  testing_support::SqliteDb sqlite;
  std::unique_ptr<db::Connection> connection;
};

INSTANTIATE_TEST_SUITE_P(Backends, SelectRowsTest, ::testing::ValuesIn(kEngines),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_P(SelectRowsTest, GivesTheRowsOfTheTransactionInTheSelectsOrderAsTexts) {
  // Uncommitted rows of this connection's transaction, one with a NULL column.
  ASSERT_EQ(connection->ExecuteImmediate(
                "insert into GZSYSTEM.MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv) values "
                "('T2','01','A','12   ','0600'),('T1','01',NULL,'12345','0700'),"
                "('T3','02','B','1','0600')"),
            0);
  const std::string query =
      "select M20Trm,M20Tg1,M20Zz2 from GZSYSTEM.MGSST20P  where M20Sch='01' order by M20Trm";
  const struct {
    std::size_t maxRows;
    Rows rows;
  } cases[] = {
      {100, {{"T1", "", "12345"}, {"T2", "A", "12   "}}},
      {1, {{"T1", "", "12345"}}},
      {0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxRows);
    Rows rows{{"left over"}};
    EXPECT_EQ(connection->SelectRows(query, {}, c.maxRows, rows), 0);
    EXPECT_EQ(rows, c.rows);
  }
  // A select that stopped before its last row leaves nothing open: the statements go on.
  EXPECT_EQ(connection->Execute("delete  from GZSYSTEM.MGSST20P  where M20Sch='01'", {}), 0);
  EXPECT_EQ(connection->RowsProcessed(), 2);
  Rows rows;
  EXPECT_EQ(connection->SelectRows(query, {}, 100, rows), 0);
  EXPECT_EQ(rows, Rows{});
}

TEST_P(SelectRowsTest, ReadsAValueOfAnyLengthWhole) {
  for (const std::size_t length : {255u, 256u, 257u, 1000u}) {
    SCOPED_TRACE(length);
    std::string value;
    for (std::size_t i = 0; value.size() < length; ++i) value += static_cast<char>('a' + i % 26);
    Rows rows;
    EXPECT_EQ(connection->SelectRows("select '" + value + "', 'x' from dual", {}, 5, rows), 0);
    EXPECT_EQ(rows, (Rows{{value, "x"}}));
  }
}

TEST_P(SelectRowsTest, AFailedSelectGivesTheCodeAndNoRows) {
  Rows rows{{"left over"}};
  EXPECT_EQ(connection->SelectRows("select a from GZSYSTEM.KEINE_TABELLE", {}, 5, rows), -942);
  EXPECT_EQ(rows, Rows{});
  EXPECT_FALSE(connection->LastDiagnostic().message.empty());
}

}  // namespace
