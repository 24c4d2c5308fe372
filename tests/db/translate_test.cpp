// The translation of embedded-SQL texts into the call-level form of each backend.
#include "db/Translate.h"

#include <gtest/gtest.h>

#include "db/ErrorMap.h"

namespace {

using db::Dialect;

struct Case {
  Dialect dialect;
  const char* in;
  const char* text;
  std::vector<std::pair<int, int>> params;  // host, indicator
  int into;
};

TEST(TranslateTest, PlaceholdersIntoAndDialectRewrites) {
  const Case cases[] = {
      // Oracle: only the placeholders change.
      {Dialect::kOracle,
       "update GzSystem.T  set A=:b0,D=SYSDATE where (B=:b1 and C=:b0)",
       "update GzSystem.T  set A=?,D=SYSDATE where (B=? and C=?)",
       {{0, -1}, {1, -1}, {0, -1}},
       -1},
      {Dialect::kOracle,
       "insert into GZSYSTEM.K (N,S) values (:b3:b4,:b5)",
       "insert into GZSYSTEM.K (N,S) values (?,?)",
       {{3, 4}, {5, -1}},
       -1},
      {Dialect::kOracle,
       "update T  set KidNum=:b0:b1,KidSys=:b2",
       "update T  set KidNum=?,KidSys=?",
       {{0, 1}, {2, -1}},
       -1},
      {Dialect::kOracle,
       "select TO_CHAR(SYSDATE,'dd.mm.yyyy hh24:mi:ss') into :b0  from dual ",
       "select TO_CHAR(SYSDATE,'dd.mm.yyyy hh24:mi:ss')   from dual ",
       {},
       0},
      {Dialect::kOracle,
       "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM",
       "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM",
       {},
       -1},
      // Nothing inside a literal is touched.
      {Dialect::kSqlite,
       "update T set A=':b0 SYSDATE ''dual''' where B=:b12",
       "update T set A=':b0 SYSDATE ''dual''' where B=?",
       {{12, -1}},
       -1},
      // SQLite: the schema is the file, SYSDATE a function, dual a one-row select.
      {Dialect::kSqlite,
       "update GzSystem.MGSST20P  set M20Dat=SYSDATE where X=:b0",
       "update main.MGSST20P  set M20Dat=SYSDATE() where X=?",
       {{0, -1}},
       -1},
      {Dialect::kSqlite,
       "select TO_CHAR(SYSDATE,'dd.mm.yyyy') into :b0  from dual ",
       "select TO_CHAR(SYSDATE(),'dd.mm.yyyy')   from (SELECT 'X' AS DUMMY) ",
       {},
       0},
      {Dialect::kSqlite,
       "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM",
       "PRAGMA main.schema_version",
       {},
       -1},
      // Words that merely contain a rewritten word stay.
      {Dialect::kSqlite,
       "update GZSYSTEMX set SYSDATEX=1",
       "update GZSYSTEMX set SYSDATEX=1",
       {},
       -1},
      {Dialect::kMariaDb, "alter session set current_schema=GZSYSTEM", "USE GZSYSTEM", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    db::Translated t = db::Translate(c.in, c.dialect);
    EXPECT_EQ(t.text, c.text);
    std::vector<std::pair<int, int>> params;
    for (const db::Param& p : t.params) params.emplace_back(p.host, p.indicator);
    EXPECT_EQ(params, c.params);
    EXPECT_EQ(t.into, c.into);
  }
}

TEST(TranslateTest, DialectFromTheDbmsName) {
  EXPECT_EQ(db::DialectFromDbmsName("Oracle"), Dialect::kOracle);
  EXPECT_EQ(db::DialectFromDbmsName("MariaDB"), Dialect::kMariaDb);
  EXPECT_EQ(db::DialectFromDbmsName("MySQL"), Dialect::kMariaDb);
  EXPECT_EQ(db::DialectFromDbmsName("SQLite"), Dialect::kSqlite);
  EXPECT_EQ(db::DialectFromDbmsName("Something else"), Dialect::kOracle);
}

// Every backend counts the rows of a statement whose first word is UPDATE, DELETE or INSERT;
// none counted is 1403.
TEST(TranslateTest, CountsRowsGoesByTheFirstWord) {
  struct CountCase {
    const char* statement;
    bool counts;
  };
  const CountCase cases[] = {
      {"update GZSYSTEM.T set A=:b0", true},
      {" \t\r\nDELETE from T", true},
      {"Insert into T (A) values (:b0)", true},
      {"select A into :b0 from T", false},
      {"updated_x = 1", false},
      {"update_x", false},
      {"ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM", false},
      {"", false},
  };
  for (const CountCase& c : cases) EXPECT_EQ(db::CountsRows(c.statement), c.counts) << c.statement;
}

TEST(ErrorMapTest, EngineErrorsBecomeOracleNumbers) {
  using db::Engine;
  struct MapCase {
    db::EngineError error;
    int oracle;
  };
  const MapCase cases[] = {
      {{Engine::kMariaDb, 1062, "23000", "Duplicate entry"}, -1},
      {{Engine::kMariaDb, 1054, "42S22", "Unknown column"}, -904},
      {{Engine::kMariaDb, 1146, "42S02", "Table doesn't exist"}, -942},
      {{Engine::kMariaDb, 1406, "22001", "Data too long"}, -12899},
      {{Engine::kMariaDb, 1045, "28000", "Access denied"}, -1017},
      {{Engine::kMariaDb, 1234, "HY000", "other"}, -101234},
      {{Engine::kSqlite, 2067, "", "UNIQUE constraint failed"}, -1},
      {{Engine::kSqlite, 275, "", "CHECK constraint failed"}, -12899},
      {{Engine::kSqlite, 1299, "", "NOT NULL constraint failed"}, -1400},
      {{Engine::kSqlite, 1, "", "no such column: X"}, -904},
      {{Engine::kSqlite, 1, "", "no such table: main.X"}, -942},
      {{Engine::kSqlite, 1, "", "ORA-01843: not a valid month"}, -1843},
      {{Engine::kSqlite, 1, "", "near \"x\": syntax error"}, -200001},
      {{Engine::kOracle, 942, "42S02", "ORA-00942: table or view does not exist"}, -942},
      {{Engine::kOtherOdbc, 0, "IM002", "Data source name not found"}, -12154},
      {{Engine::kOtherOdbc, 7, "HY000", "other"}, -300007},
  };
  for (const MapCase& c : cases) EXPECT_EQ(db::OracleCode(c.error), c.oracle) << c.error.message;
}

}  // namespace
