// The translation of embedded-SQL texts into the call-level form of each backend.
#include "db/Translate.h"

#include <gtest/gtest.h>

#include "db/ErrorMap.h"

namespace {

using db::Engine;
using db::ErrorNumbering;

struct Case {
  Engine engine;
  const char* in;
  const char* text;
  std::vector<std::pair<int, int>> params;  // host, indicator
  int into;
};

TEST(TranslateTest, PlaceholdersIntoAndEngineRewrites) {
  const Case cases[] = {
      // Oracle: only the placeholders change.
      {Engine::kOracle,
       "update GzSystem.T  set A=:b0,D=SYSDATE where (B=:b1 and C=:b0)",
       "update GzSystem.T  set A=?,D=SYSDATE where (B=? and C=?)",
       {{0, -1}, {1, -1}, {0, -1}},
       -1},
      {Engine::kOracle,
       "insert into GZSYSTEM.K (N,S) values (:b3:b4,:b5)",
       "insert into GZSYSTEM.K (N,S) values (?,?)",
       {{3, 4}, {5, -1}},
       -1},
      {Engine::kOracle,
       "update T  set KidNum=:b0:b1,KidSys=:b2",
       "update T  set KidNum=?,KidSys=?",
       {{0, 1}, {2, -1}},
       -1},
      {Engine::kOracle,
       "select TO_CHAR(SYSDATE,'dd.mm.yyyy hh24:mi:ss') into :b0  from dual ",
       "select TO_CHAR(SYSDATE,'dd.mm.yyyy hh24:mi:ss')   from dual ",
       {},
       0},
      {Engine::kOracle,
       "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM",
       "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM",
       {},
       -1},
      // Nothing inside a literal is touched.
      {Engine::kSqlite,
       "update T set A=':b0 SYSDATE ''dual''' where B=:b12",
       "update T set A=':b0 SYSDATE ''dual''' where B=?",
       {{12, -1}},
       -1},
      // SQLite: the schema is the file, SYSDATE a function, dual a one-row select.
      {Engine::kSqlite,
       "update GzSystem.MGSST20P  set M20Dat=SYSDATE where X=:b0",
       "update main.MGSST20P  set M20Dat=SYSDATE() where X=?",
       {{0, -1}},
       -1},
      {Engine::kSqlite,
       "select TO_CHAR(SYSDATE,'dd.mm.yyyy') into :b0  from dual ",
       "select TO_CHAR(SYSDATE(),'dd.mm.yyyy')   from (SELECT 'X' AS DUMMY) ",
       {},
       0},
      {Engine::kSqlite,
       "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM",
       "PRAGMA main.schema_version",
       {},
       -1},
      // Words that merely contain a rewritten word stay.
      {Engine::kSqlite,
       "update GZSYSTEMX set SYSDATEX=1",
       "update GZSYSTEMX set SYSDATEX=1",
       {},
       -1},
      {Engine::kMariaDb, "alter session set current_schema=GZSYSTEM", "USE GZSYSTEM", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    db::Translated t = db::Translate(c.in, c.engine);
    EXPECT_EQ(t.text, c.text);
    std::vector<std::pair<int, int>> params;
    for (const db::Param& p : t.params) params.emplace_back(p.host, p.indicator);
    EXPECT_EQ(params, c.params);
    EXPECT_EQ(t.into, c.into);
  }
}

// The DBMS name decides both the rewrites and the reading of the error numbers; an engine
// that is not known gets Oracle's statements, its errors kept out of Oracle's range. An ODBC
// driver for SQLite reports no SQLite result codes.
TEST(EngineTest, EngineFromTheDbmsName) {
  struct NameCase {
    const char* dbmsName;
    Engine engine;
    ErrorNumbering errors;
    const char* statementText;  // what the schema switch is sent as
  };
  const char* const switchToSchema = "ALTER SESSION SET CURRENT_SCHEMA=GZSYSTEM";
  const NameCase cases[] = {
      {"Oracle", Engine::kOracle, ErrorNumbering::kOracle, switchToSchema},
      {"MariaDB", Engine::kMariaDb, ErrorNumbering::kMariaDb, "USE GZSYSTEM"},
      {"MySQL", Engine::kMariaDb, ErrorNumbering::kMariaDb, "USE GZSYSTEM"},
      {"mysql", Engine::kMariaDb, ErrorNumbering::kMariaDb, "USE GZSYSTEM"},
      {"SQLite", Engine::kSqlite, ErrorNumbering::kOtherOdbc, "PRAGMA main.schema_version"},
      {"Microsoft SQL Server", Engine::kUnknown, ErrorNumbering::kOtherOdbc, switchToSchema},
      {"Something else", Engine::kUnknown, ErrorNumbering::kOtherOdbc, switchToSchema},
      {"", Engine::kUnknown, ErrorNumbering::kOtherOdbc, switchToSchema},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.dbmsName);
    const db::EngineDescription described = db::EngineFromDbmsName(c.dbmsName);
    EXPECT_EQ(described.engine, c.engine);
    EXPECT_EQ(described.errors, c.errors);
    EXPECT_EQ(db::Translate(switchToSchema, described.engine).text, c.statementText);
  }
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
  struct MapCase {
    db::EngineError error;
    int oracle;
  };
  const MapCase cases[] = {
      {{ErrorNumbering::kMariaDb, 1062, "23000", "Duplicate entry"}, -1},
      {{ErrorNumbering::kMariaDb, 1054, "42S22", "Unknown column"}, -904},
      {{ErrorNumbering::kMariaDb, 1146, "42S02", "Table doesn't exist"}, -942},
      {{ErrorNumbering::kMariaDb, 1406, "22001", "Data too long"}, -12899},
      {{ErrorNumbering::kMariaDb, 1045, "28000", "Access denied"}, -1017},
      // The connection lost, whichever of its numbers the client gives: not a record's fault.
      {{ErrorNumbering::kMariaDb, 2006, "08S01", "MySQL server has gone away"}, -3113},
      {{ErrorNumbering::kMariaDb, 2013, "08S01", "Lost connection"}, -3113},
      {{ErrorNumbering::kMariaDb, 2055, "08S01", "Lost connection, system error: 32"}, -3113},
      {{ErrorNumbering::kMariaDb, 1234, "HY000", "other"}, -101234},
      {{ErrorNumbering::kSqlite, 2067, "", "UNIQUE constraint failed"}, -1},
      {{ErrorNumbering::kSqlite, 275, "", "CHECK constraint failed"}, -12899},
      {{ErrorNumbering::kSqlite, 1299, "", "NOT NULL constraint failed"}, -1400},
      {{ErrorNumbering::kSqlite, 1, "", "no such column: X"}, -904},
      {{ErrorNumbering::kSqlite, 1, "", "no such table: main.X"}, -942},
      {{ErrorNumbering::kSqlite, 1, "", "ORA-01843: not a valid month"}, -1843},
      {{ErrorNumbering::kSqlite, 1, "", "near \"x\": syntax error"}, -200001},
      {{ErrorNumbering::kOracle, 942, "42S02", "ORA-00942: table or view does not exist"}, -942},
      {{ErrorNumbering::kOtherOdbc, 0, "IM002", "Data source name not found"}, -12154},
      {{ErrorNumbering::kOtherOdbc, 7, "HY000", "other"}, -300007},
  };
  for (const MapCase& c : cases) EXPECT_EQ(db::OracleCode(c.error), c.oracle) << c.error.message;
}

// What a driver reports as information fails its statement only when it carries an error of
// the table: a value the column does not take, whatever its SQLSTATE says.
TEST(ErrorMapTest, InformationFailsOnlyWithAnErrorOfTheTable) {
  struct InfoCase {
    db::EngineError error;
    int oracle;  // 0: information indeed
  };
  const InfoCase cases[] = {
      {{ErrorNumbering::kMariaDb, 1265, "01000", "Data truncated for column 'GzdSta' at row 1"},
       -1722},
      {{ErrorNumbering::kMariaDb, 1366, "22007", "Incorrect integer value: '1x' for column"},
       -1722},
      {{ErrorNumbering::kMariaDb, 1292, "22007", "Truncated incorrect DOUBLE value: '1x'"}, -1722},
      {{ErrorNumbering::kMariaDb, 1264, "22003", "Out of range value for column 'GzdSta'"}, -1438},
      {{ErrorNumbering::kMariaDb, 1406, "22001", "Data too long for column 'GzdNum'"}, -12899},
      {{ErrorNumbering::kMariaDb, 1048, "23000", "Column 'AswNum' cannot be null"}, -1400},
      {{ErrorNumbering::kMariaDb, 0, "01004", "String data, right truncated"}, 0},
      {{ErrorNumbering::kMariaDb, 1051, "42S02", "Unknown table 'gzsystem.nichtda'"}, 0},
      {{ErrorNumbering::kMariaDb, 0, "01S00", "Invalid connection string attribute"}, 0},
      {{ErrorNumbering::kOracle, 28002, "01000", "ORA-28002: the password will expire"}, 0},
      {{ErrorNumbering::kOtherOdbc, 1265, "01000", "a note of another engine"}, 0},
  };
  for (const InfoCase& c : cases) {
    EXPECT_EQ(db::RefusalCode(c.error), c.oracle) << c.error.message;
  }
}

}  // namespace
