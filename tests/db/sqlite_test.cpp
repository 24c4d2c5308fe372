// What the embedded backend adds to SQLite: Oracle's date functions and their errors.
#include "db/Sqlite.h"

#include <gtest/gtest.h>

#include "tests/common/WorkTree.h"

namespace {

// Each test gets its own connection to the test database, opened with an empty login in SetUp; a
// failed connect stops the test there.
class SqliteFunctionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db::MakeSqliteBackend(database.path())->Connect({}, connection), 0);
  }
  // TO_DATE(text, format) as stored, or the error code.
  std::string ToDate(const std::string& text, const std::string& format, int& code) {
    std::string out = "<none>";
    // Host 0 is the into target and host 1 the text bound to :b1; the format is spliced into the
    // statement itself.
    code = connection->SelectInto(
        "select nullif(TO_DATE(:b1,'" + format + "'),'x') into :b0 from dual",
        {db::HostVar::Text("", 20), db::HostVar::Text(text, 20)}, out, 20);
    return out;
  }

  testing_support::SqliteDb database;
  std::unique_ptr<db::Connection> connection;
};

TEST_F(SqliteFunctionsTest, ToDateReadsOracleFormats) {
  struct Case {
    const char* text;
    const char* format;
    const char* stored;
    int code;
  };
  // Valid texts come back as "YYYY-MM-DD HH:MI:SS"; for example 20240229 passes in a leap year,
  // while 20230229 is refused with -1847.
  const Case cases[] = {
      {"19000101", "yyyymmdd", "1900-01-01 00:00:00", 0},
      {"20240229235959", "YYYYMMDDHH24MISS", "2024-02-29 23:59:59", 0},
      {"20230229", "yyyymmdd", "<none>", -1847},
      {"20241301", "yyyymmdd", "<none>", -1843},
      {"00000000", "yyyymmdd", "<none>", -1841},
      {"2024011", "yyyymmdd", "2024-01-01 00:00:00", 0},  // the last element may be short
      {"2024", "yyyymmdd", "<none>", -1840},
      {"20240101xx", "yyyymmdd", "<none>", -1830},
      {"2024ab01", "yyyymmdd", "<none>", -1858},
      {"20240101246000", "yyyymmddhh24miss", "<none>", -1850},
  };
  for (const Case& c : cases) {
    int code = 0;
    EXPECT_EQ(ToDate(c.text, c.format, code), c.stored) << c.text;
    EXPECT_EQ(code, c.code) << c.text;
  }
}

TEST_F(SqliteFunctionsTest, EmptyTextIsNullAndTheTransactionGoesOn) {
  std::string out = "unchanged";
  // The where clause holds only when TO_DATE of the empty text is null, so a row is fetched, but
  // its value is null.
  EXPECT_EQ(connection->SelectInto("select TO_DATE(:b1,'yyyymmdd') into :b0 from dual where "
                                   "TO_DATE(:b1,'yyyymmdd') is null",
                                   {db::HostVar::Text("", 20), db::HostVar::Text("", 9)}, out, 20),
            -1405);  // a NULL fetched into a host without indicator
  EXPECT_EQ(out, "unchanged");
  // A statement failing in a function undoes only itself.
  const char* insert =
      "insert into GZSYSTEM.GZS112GZD (GzdLiz,GzdNum,GzdDat) values "
      "(:b0,'1',to_date( nullif (:b1,''),'YYYYMMDDHH24MISS'))";
  EXPECT_EQ(connection->Execute(
                insert, {db::HostVar::Text("A", 6), db::HostVar::Text("20240101000000", 15)}),
            0);
  // "2024x" fails inside TO_DATE with -1858; the commit that follows still keeps row A, so the
  // failure undid only its own statement.
  EXPECT_EQ(
      connection->Execute(insert, {db::HostVar::Text("B", 6), db::HostVar::Text("2024x", 15)}),
      -1858);
  EXPECT_EQ(connection->Commit(), 0);
  EXPECT_EQ(database.Rows("select GzdLiz, GzdDat from GZS112GZD"),
            (std::vector<std::vector<std::string>>{{"A", "2024-01-01 00:00:00"}}));
}

}  // namespace
