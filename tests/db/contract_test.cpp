// The database contract of db/Client.h, written once and run against every backend: the
// embedded SQLite file and MariaDB through ODBC (the production path's driver manager).
// The statements are the system's own texts wherever a case can use one.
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
#include "import/LadomatSQL.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

#if defined(LADOMAT_WITH_SQLITE)
#include "db/Sqlite.h"
#endif

namespace {

using db::HostVar;
using db::HostVars;

// ---- The databases under test ----------------------------------------------------------

// A database with the tables of the schema GZSYSTEM, empty, for one test.
class TestDatabase {
 public:
  virtual ~TestDatabase() = default;
  virtual db::Backend& backend() = 0;
  virtual db::Login login() const = 0;
};

#if defined(LADOMAT_WITH_SQLITE)
class SqliteDatabase : public TestDatabase {
 public:
  SqliteDatabase() : backend_(db::MakeSqliteBackend(file_.path())) {}
  db::Backend& backend() override { return *backend_; }
  db::Login login() const override { return {"ladomat", "secret", "GZSYSTEM"}; }

 private:
  testing_support::SqliteDb file_;  // the schema's tables, from schema/sqlite.sql
  std::unique_ptr<db::Backend> backend_;
};
#endif

class MariaDbDatabase : public TestDatabase {
 public:
  MariaDbDatabase() : backend_(db::MakeOdbcBackend()) {
    EXPECT_TRUE(testing_support::SharedMariaDb().ResetTables());
  }
  db::Backend& backend() override { return *backend_; }
  db::Login login() const override { return testing_support::SharedMariaDb().login(); }

 private:
  std::unique_ptr<db::Backend> backend_;
};

struct BackendKind {
  const char* name;
  bool needsMariaDb;
  std::function<std::unique_ptr<TestDatabase>()> make;
};

void PrintTo(const BackendKind& kind, std::ostream* out) { *out << kind.name; }

const BackendKind kBackends[] = {
#if defined(LADOMAT_WITH_SQLITE)
    {"Sqlite", false, [] { return std::make_unique<SqliteDatabase>(); }},
#endif
    {"MariaDbOdbc", true, [] { return std::make_unique<MariaDbDatabase>(); }},
};

// ---- The statements of the system ------------------------------------------------------

const std::string kSchemaSwitch = std::string(db::kSchemaSwitch) + std::string(db::kSchema);
constexpr const char* kDateQuery = db::kSysdateQuery;

// A statement of the file types, taken from the system's own set when a case is built.
struct SystemStatement {
  std::string_view operation;
  std::string_view role;

  operator const char*() const {  // NOLINT: converts where a case names it
    const import::Statement* statement = import::FindStatement(operation, role);
    if (statement == nullptr) {
      ADD_FAILURE() << "no statement " << role << " of " << operation;
      return "";
    }
    return statement->text.data();  // a literal, NUL-terminated
  }
};

// 20P: the mark, the write's update and insert, the sweep.
const SystemStatement kMark20P{"SQL_MGSST20P_SetDelete", "mark"},
    kUpdate20P{"SQL_MGSST20P_Write", "update"}, kInsert20P{"SQL_MGSST20P_Write", "insert"},
    kSweep20P{"SQL_SST20P_Delete", "sweep"};
// MND: a NULL status and date through nullif; the sweep.
const SystemStatement kUpdateMnd{"SQL_Gzs112Gzd_Write", "update"},
    kInsertMnd{"SQL_Gzs112Gzd_Write", "insert"}, kSweepMnd{"SQL_Gzs112Mnd_Delete", "sweep"};
// KST: KidNum as a value-and-indicator pair.
const SystemStatement kUpdateKst{"SQL_Gzs120Kid_Write", "update"},
    kInsertKst{"SQL_Gzs120Kid_Write", "insert"};
// IDN: the side insert, and the statements without AswKst and AswKal.
const SystemStatement kInsertSto{"SQL_Gzs301Asw_Write", "GZS113STO insert"},
    kUpdateIdn{"SQL_Gzs301Asw_Write", "update basic"},
    kInsertIdn{"SQL_Gzs301Asw_Write", "insert basic"};

// The hosts of those statements, each text with the buffer size of its record field.
HostVar T(const char* text, std::size_t bufferSize) { return HostVar::Text(text, bufferSize); }

HostVars Insert20P(const char* trm, const char* sch, const char* tg1, const char* zz2,
                   const char* ofv, const char* ofb) {
  return {T(trm, 256), T(sch, 3), T(tg1, 2), T(zz2, 6), T(ofv, 5), T(ofb, 5)};
}
HostVars Update20P(const char* ofb, const char* trm, const char* sch, const char* tg1,
                   const char* zz2, const char* ofv) {
  return {T(ofb, 5), T(trm, 256), T(sch, 3), T(tg1, 2), T(zz2, 6), T(ofv, 5)};
}
HostVars InsertMnd(const char* liz, const char* num, const char* nam, const char* sta,
                   const char* dat) {
  return {T(liz, 6), T(num, 6), T(nam, 51), T(sta, 6), T(dat, 15), T("Test", 51)};
}
HostVars UpdateMnd(const char* nam, const char* sta, const char* dat, const char* liz,
                   const char* num) {
  return {T(nam, 51), T(sta, 6), T(dat, 15), T("Test", 51), T(liz, 6), T(num, 6)};
}
// KidNum with its indicator; KidSta 1 as a record carries it.
HostVars InsertKst(const char* kst, std::int32_t num, std::int32_t indicator, const char* txt) {
  return {T(kst, 31),  T("00001", 6), T("00002", 6),   HostVar::Int(num), HostVar::Int(indicator),
          T("SYS", 8), T(txt, 31),    HostVar::Int(1), T("Test", 51)};
}
HostVars UpdateKst(std::int32_t num, std::int32_t indicator, const char* txt, const char* kst) {
  return {HostVar::Int(num), HostVar::Int(indicator), T("SYS", 8),
          T(txt, 31),        HostVar::Int(1),         T("Test", 51),
          T(kst, 31),        T("00001", 6),           T("00002", 6)};
}
// An identity with the given AWN, valid-from date, name and time stamp; AswBkl "0".
HostVars Idn(const char* num, const char* gvo, const char* nam, const char* dat) {
  return {T(num, 51), T("0", 9), T(gvo, 9), T("", 9),   T("", 9),  T(nam, 51), T("", 6),  T("0", 6),
          T("", 33),  T("", 6),  T("", 6),  T("", 6),   T("", 6),  T("", 3),   T("", 51), T("", 3),
          T("", 11),  T("", 6),  T("1", 6), T(dat, 15), T("", 51), T("", 2)};
}

// ---- The cases -------------------------------------------------------------------------

// What a select into finds in its host when it fails: the host is left as it was.
constexpr const char* kUntouched = "(untouched)";

struct Step {
  enum class Op { kExecute, kSelect, kImmediate, kCommit, kRollback, kReconnect };
  Op op;
  std::string statement;
  HostVars hosts;
  int code;
  std::string out;  // kSelect: the text expected, a regular expression when it starts with '^'
  std::size_t outBufferSize;
};

Step Exec(const char* statement, HostVars hosts, int code) {
  return {Step::Op::kExecute, statement, std::move(hosts), code, "", 0};
}
Step Select(const char* statement, HostVars hosts, int code, const char* out,
            std::size_t outBufferSize = 256) {
  return {Step::Op::kSelect, statement, std::move(hosts), code, out, outBufferSize};
}
Step Immediate(const char* statement, int code) {
  return {Step::Op::kImmediate, statement, {}, code, "", 0};
}
Step Commit() { return {Step::Op::kCommit, "", {}, 0, "", 0}; }
Step Rollback() { return {Step::Op::kRollback, "", {}, 0, "", 0}; }
// Drops the connection, with its open transaction, and connects anew.
Step Reconnect() { return {Step::Op::kReconnect, "", {}, 0, "", 0}; }

struct ContractCase {
  const char* name;
  std::vector<Step> steps;
};

// The number of rows of table that meet condition ("" for all).
Step Count(const char* table, const char* condition, const char* expected) {
  std::string text = std::string("select count(*) into :b0 from GZSYSTEM.") + table;
  if (condition[0] != '\0') text += std::string(" where ") + condition;
  return Select(text.c_str(), {}, 0, expected);
}

// TO_DATE of the records' time stamps, as the writes of the system call it: each text stored
// as the date and time it gives, or its write failing with Oracle's code for the reason, the
// same on every engine and whatever mode a session runs in; a refused write leaves no row.
std::vector<Step> DateSteps() {
  struct DateCase {
    const char* text;
    const char* stored;  // nullptr: refused
    int code;
  };
  const DateCase dates[] = {
      {"20240229235959", "29.02.2024 23:59:59", 0},
      {"19000101000000", "01.01.1900 00:00:00", 0},
      {"00010101000000", "01.01.0001 00:00:00", 0},
      {"99991231235959", "31.12.9999 23:59:59", 0},
      {"2024011508300", "15.01.2024 08:30:00", 0},  // the last element may be short
      {"20240230083000", nullptr, -1847},           // no 30th of February
      {"20230229000000", nullptr, -1847},           // no 29th in a common year
      {"20240100083000", nullptr, -1847},           // day 00
      {"20240431000000", nullptr, -1847},
      {"00000000000000", nullptr, -1841},  // year 0000
      {"00000101000000", nullptr, -1841},
      {"20240015083000", nullptr, -1843},  // month 00
      {"20241315083000", nullptr, -1843},
      {"20240115243000", nullptr, -1850},
      {"20240115086000", nullptr, -1851},
      {"20240115083060", nullptr, -1852},
      {"2024011508300x", nullptr, -1830},  // a stray character after the last element
      {"20240115083000 ", nullptr, -1830},
      {"2024a115083000", nullptr, -1858},
      {"2024", nullptr, -1840},
  };
  // Each text in a row of its own, named by the text.
  std::vector<Step> steps;
  int stored = 0;
  for (const DateCase& date : dates) {
    steps.push_back(
        Exec(kInsertMnd, InsertMnd("00001", "00002", date.text, "1", date.text), date.code));
    if (date.stored == nullptr) continue;
    ++stored;
    steps.push_back(
        Select("select TO_CHAR(GzdDat,'dd.mm.yyyy hh24:mi:ss') into :b0 from "
               "GZSYSTEM.GZS112GZD where GzdNam=:b1",
               {T("", 20), T(date.text, 51)}, 0, date.stored, 20));
  }
  steps.push_back(Count("GZS112GZD", "", std::to_string(stored).c_str()));
  // A literal of the format must stand where the format has it.
  const char* literal =
      "insert into GZSYSTEM.GZS112GZD (GzdLiz,GzdNum,GzdDat) values ('00002',:b0,"
      "TO_DATE(:b1,'DD.MM.YYYY'))";
  steps.push_back(Exec(literal, {T("1", 6), T("15.01.2024", 11)}, 0));
  steps.push_back(Exec(literal, {T("2", 6), T("15-01-2024", 11)}, -1861));
  steps.push_back(Count("GZS112GZD", "GzdLiz='00002'", "1"));
  return steps;
}

const std::vector<ContractCase>& Cases() {
  static const std::vector<ContractCase> cases = {
      {"UpdateOfMissingRowGives1403ThenInsertAndUpdate",
       {Exec(kUpdate20P, Update20P("0800", "Term1", "01", "1", "12345", "0700"), 1403),
        Exec(kInsert20P, Insert20P("Term1", "01", "1", "12345", "0700", "0800"), 0),
        Exec(kUpdate20P, Update20P("0900", "Term1", "01", "1", "12345", "0700"), 0),
        Select("select M20Ofb into :b1 from GZSYSTEM.MGSST20P where M20Trm=:b0", {T("Term1", 256)},
               0, "0900")}},
      {"UpdateWritingTheValuesARowHasCountsIt",
       {Exec(kInsertKst, InsertKst("Kst1", 42, 0, "Text"), 0),
        Exec(kUpdateKst, UpdateKst(42, 0, "Text", "Kst1"), 0),
        Exec(kUpdateKst, UpdateKst(42, 0, "Text", "Kst1"), 0)}},
      {"MarkAndSweepOfEmptyTableGive1403",
       {Exec(kMark20P, {}, 1403), Exec(kSweep20P, {}, 1403), Exec(kSweepMnd, {}, 1403)}},
      {"MarkUpdateSweepKeepsTheWrittenRow",
       {Exec(kInsert20P, Insert20P("Term1", "01", "1", "12345", "0700", "0800"), 0),
        Exec(kInsert20P, Insert20P("Term2", "01", "1", "12345", "0700", "0800"), 0),
        Exec(kMark20P, {}, 0), Count("MGSST20P", "M20Dat=TO_DATE('19000101','yyyymmdd')", "2"),
        Exec(kUpdate20P, Update20P("0900", "Term2", "01", "1", "12345", "0700"), 0),
        Exec(kSweep20P, {}, 0),
        Select("select M20Trm into :b0 from GZSYSTEM.MGSST20P", {}, 0, "Term2")}},
      {"TrailingBlanksAreStoredAndComparedExactly",
       {Exec(kInsert20P, Insert20P("Term1", "01", "1", "12   ", "07  ", "08  "), 0),
        Exec(kUpdate20P, Update20P("0900", "Term1", "01", "1", "12", "07  "), 1403),
        Exec(kUpdate20P, Update20P("09  ", "Term1", "01", "1", "12   ", "07  "), 0),
        Select("select M20Zz2 into :b0 from GZSYSTEM.MGSST20P", {}, 0, "12   "),
        Select("select M20Ofb into :b0 from GZSYSTEM.MGSST20P", {}, 0, "09  ")}},
      {"EmptyTextBindsNullWhichMatchesNothing",
       {Exec(kInsert20P, Insert20P("Term1", "", "1", "12345", "0700", "0800"), 0),
        Count("MGSST20P", "M20Sch is null", "1"),
        Exec(kUpdate20P, Update20P("0900", "Term1", "", "1", "12345", "0700"), 1403)}},
      {"IntegerIndicatorMinusOneBindsNull",
       {Exec(kInsertKst, InsertKst("Kst1", 42, -1, "Text"), 0),
        Count("GZS120KID", "KidNum is null and KidSta=1", "1"),
        Exec(kUpdateKst, UpdateKst(-7, 0, "Text", "Kst1"), 0),
        Select("select KidNum into :b0 from GZSYSTEM.GZS120KID", {}, 0, "-7"),
        Exec(kUpdateKst, UpdateKst(5, -1, "Neu", "Kst1"), 0),
        Count("GZS120KID", "KidNum is null and KidTxt='Neu'", "1")}},
      {"OneHostAtTwoPlaceholders",
       {Exec(kInsertIdn, Idn("4711", "20240101", "Alt", ""), 0),
        Exec(kUpdateIdn, Idn("4711", "20240101", "Neu", "20240131235959"), 0),
        Select("select AswNam into :b0 from GZSYSTEM.GZS301ASW", {}, 0, "Neu"),
        Exec(kUpdateIdn, Idn("4711", "20240102", "Andere", ""), 1403),
        Exec(kUpdateIdn, Idn("4712", "20240101", "Andere", ""), 1403)}},
      {"NullifAndToDateOfTheMndStatements",
       {Exec(kInsertMnd, InsertMnd("00001", "00002", "Name", "", ""), 0),
        Count("GZS112GZD", "GzdSta is null and GzdDat is null", "1"),
        Exec(kUpdateMnd, UpdateMnd("Name", "4", "20240131235959", "00001", "00002"), 0),
        Select("select TO_CHAR(GzdDat,'dd.mm.yyyy hh24:mi:ss') into :b0 from GZSYSTEM.GZS112GZD",
               {}, 0, "31.01.2024 23:59:59"),
        Exec(kSweepMnd, {}, 0), Count("GZS112GZD", "", "0")}},
      {"DateQueryGivesDayMonthYearAndTime",
       {Select(kDateQuery, {}, 0,
               "^[0-3][0-9]\\.[01][0-9]\\.[12][0-9]{3} [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$", 20)}},
      {"SelectIntoCutsToTheHostBuffer",
       {Exec(kInsert20P, Insert20P("Terminal", "01", "1", "12345", "0700", "0800"), 0),
        Select("select M20Trm into :b0 from GZSYSTEM.MGSST20P", {}, 0, "Ter", 4)}},
      {"SelectWithoutRowGives1403AndLeavesTheHost",
       {Select("select M20Ofb into :b1 from GZSYSTEM.MGSST20P where M20Trm=:b0", {T("Term1", 256)},
               1403, kUntouched)}},
      {"UnknownColumnGivesMinus904",
       {Exec("update GzSystem.MGSST20P  set M20Xyz=:b0", {T("1", 2)}, -904),
        Select("select M20Xyz into :b0 from GZSYSTEM.MGSST20P", {}, -904, kUntouched)}},
      {"UnknownTableGivesMinus942",
       {Exec("delete  from GZSYSTEM.MGSST99P  where M20Dat=TO_DATE('19000101','yyyymmdd')", {},
             -942),
        Select("select M20Ofb into :b0 from GZSYSTEM.MGSST99P", {}, -942, kUntouched)}},
      {"ValueTooLargeGivesMinus12899",
       {Exec(kInsert20P, Insert20P("Term1", "123", "1", "12345", "0700", "0800"), -12899)}},
      // As on an Oracle NUMBER column: a text that reads as a number is taken, one that does
      // not fails its statement, whatever the engine would store.
      {"TextThatIsNoNumberGivesMinus1722",
       {Exec(kInsertMnd, InsertMnd("00001", "00002", "Name", "1x", ""), -1722),
        Count("GZS112GZD", "", "0"),
        Exec(kInsertMnd, InsertMnd("00001", "00002", "Name", " 4", ""), 0),
        Exec(kUpdateMnd, UpdateMnd("Name", "4x", "", "00001", "00002"), -1722),
        Exec(kUpdateMnd, UpdateMnd("Name", "+7", "", "00001", "00002"), 0),
        Select("select GzdSta into :b0 from GZSYSTEM.GZS112GZD", {}, 0, "7")}},
      {"DuplicateKeyFailsOnlyItsOwnStatement",
       {Exec(kInsertSto, {T("1", 9)}, 0), Exec(kInsertSto, {T("1", 9)}, -1),
        Exec(kInsertSto, {T("2", 9)}, 0), Commit(), Reconnect(), Count("GZS113STO", "", "2")}},
      {"CommitKeepsRollbackAndLostConnectionDrop",
       {Exec(kInsertSto, {T("1", 9)}, 0), Commit(), Exec(kInsertSto, {T("2", 9)}, 0), Rollback(),
        Reconnect(), Count("GZS113STO", "", "1"), Exec(kInsertSto, {T("3", 9)}, 0), Reconnect(),
        Count("GZS113STO", "StoNum='1'", "1"), Count("GZS113STO", "", "1")}},
      {"ImpossibleDatesAndTimesFailWithOraclesCode", DateSteps()},
      {"SchemaSwitch",
       {Immediate(kSchemaSwitch.c_str(), 0),
        Immediate("ALTER SESSION SET CURRENT_SCHEMA=NOSUCHSCHEMA", -1435),
        Exec(kMark20P, {}, 1403)}},
  };
  return cases;
}

// ---- The one test body -----------------------------------------------------------------

class ContractTest : public ::testing::TestWithParam<std::tuple<BackendKind, std::size_t>> {
 protected:
  void SetUp() override {
    if (std::get<0>(GetParam()).needsMariaDb) LADOMAT_REQUIRE_MARIADB();
    database_ = std::get<0>(GetParam()).make();
    ASSERT_NO_FATAL_FAILURE(Connect());
  }

  void Connect() {
    connection_.reset();
    ASSERT_EQ(database_->backend().Connect(database_->login(), connection_), 0);
    ASSERT_EQ(connection_->ExecuteImmediate(kSchemaSwitch), 0);
  }

  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<db::Connection> connection_;
};

TEST_P(ContractTest, Case) {
  const ContractCase& c = Cases()[std::get<1>(GetParam())];
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": " + step.statement);
    switch (step.op) {
      case Step::Op::kExecute:
        EXPECT_EQ(connection_->Execute(step.statement, step.hosts), step.code);
        break;
      case Step::Op::kSelect: {
        std::string out = kUntouched;
        EXPECT_EQ(connection_->SelectInto(step.statement, step.hosts, out, step.outBufferSize),
                  step.code);
        if (!step.out.empty() && step.out[0] == '^') {
          EXPECT_THAT(out, ::testing::MatchesRegex(step.out));
        } else {
          EXPECT_EQ(out, step.out);
        }
        break;
      }
      case Step::Op::kImmediate:
        EXPECT_EQ(connection_->ExecuteImmediate(step.statement), step.code);
        break;
      case Step::Op::kCommit:
        EXPECT_EQ(connection_->Commit(), 0);
        break;
      case Step::Op::kRollback:
        EXPECT_EQ(connection_->Rollback(), 0);
        break;
      case Step::Op::kReconnect:
        ASSERT_NO_FATAL_FAILURE(Connect());
        break;
    }
  }
}

std::vector<std::size_t> CaseIndexes() {
  std::vector<std::size_t> indexes(Cases().size());
  for (std::size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
  return indexes;
}

std::string CaseName(const ::testing::TestParamInfo<ContractTest::ParamType>& param) {
  return std::string(std::get<0>(param.param).name) + "_" + Cases()[std::get<1>(param.param)].name;
}

INSTANTIATE_TEST_SUITE_P(Backends, ContractTest,
                         ::testing::Combine(::testing::ValuesIn(kBackends),
                                            ::testing::ValuesIn(CaseIndexes())),
                         CaseName);

}  // namespace
