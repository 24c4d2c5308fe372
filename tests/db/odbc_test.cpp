// What is particular to the ODBC backend: the login through the driver manager, a connection
// lost under the program, and the statements prepared once per connection. Run against the
// private MariaDB server (tests/common/MariaDbServer.h).
#include "db/Odbc.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "db/Client.h"
#include "db/SQLHlp.h"
#include "import/LadomatSQL.h"
#include "tests/common/MariaDbServer.h"

namespace {

using ::testing::AnyOf;
using ::testing::Eq;

const std::string kSchemaSwitch = std::string(db::kSchemaSwitch) + std::string(db::kSchema);
constexpr const char* kDateQuery = db::kSysdateQuery;

// A statement of the file types as the system runs it.
std::string_view SystemText(std::string_view operation, std::string_view role) {
  const import::Statement* statement = import::FindStatement(operation, role);
  EXPECT_NE(statement, nullptr) << role << " of " << operation;
  return statement != nullptr ? statement->text : std::string_view();
}
std::string_view Mark20P() { return SystemText("SQL_MGSST20P_SetDelete", "mark"); }

class OdbcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LADOMAT_REQUIRE_MARIADB();
    ASSERT_TRUE(server().ResetTables());
  }

  static testing_support::MariaDbServer& server() { return testing_support::SharedMariaDb(); }

  // A connection of the program's login, switched to the schema.
  std::unique_ptr<db::Connection> Open() {
    std::unique_ptr<db::Connection> connection;
    EXPECT_EQ(backend_->Connect(server().login(), connection), 0);
    if (connection) {
      EXPECT_EQ(connection->ExecuteImmediate(kSchemaSwitch), 0);
    }
    return connection;
  }

  // The server's value of a status counter of this connection's session.
  static std::string SessionStatus(db::Connection& connection, const char* name) {
    std::string value;
    std::string query = std::string(
                            "select VARIABLE_VALUE into :b0 from information_schema.SESSION_STATUS "
                            "where VARIABLE_NAME='") +
                        name + "'";
    EXPECT_EQ(connection.SelectInto(query, {}, value, 32), 0);
    return value;
  }

  std::unique_ptr<db::Backend> backend_ = db::MakeOdbcBackend();
};

struct LoginCase {
  const char* name;
  const char* user;      // nullptr: the server's login user
  const char* password;  // nullptr: the user's password
  const char* service;   // nullptr: the server's data source
  int code;
  const char* before = "";  // SQL that root runs before the connect
  const char* after = "";   // and after it
};

// The password of the test login holds ';', '{', '}' and '=': the connection string has to
// brace it. A value can never add an attribute: were the user below not braced, it would
// log in as root, who has no password on the test server.
const LoginCase kLogins[] = {
    {"RightLogin", nullptr, nullptr, nullptr, 0},
    {"WrongPassword", nullptr, "falsch", nullptr, -1017},
    {"UnknownUser", "niemand", nullptr, nullptr, -1017},
    {"UserCannotAddAttributes", "root;PWD=", "", nullptr, -1017},
    {"UnknownDataSource", nullptr, nullptr, "KeineQuelle", -12154},
    {"LockedAccount", nullptr, nullptr, nullptr, -28000,
     "ALTER USER 'ladomat'@'localhost' ACCOUNT LOCK;",
     "ALTER USER 'ladomat'@'localhost' ACCOUNT UNLOCK;"},
};

void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name << ", code " << c.code; }

class OdbcLoginTest : public OdbcTest, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(OdbcLoginTest, ConnectGivesTheOracleCodeOfTheLogin) {
  const LoginCase& c = GetParam();
  db::Login login = server().login();
  if (c.user != nullptr) login.user = c.user;
  if (c.password != nullptr) login.password = c.password;
  if (c.service != nullptr) login.service = c.service;
  ASSERT_TRUE(server().RunSql(c.before));
  std::unique_ptr<db::Connection> connection;
  EXPECT_EQ(backend_->Connect(login, connection), c.code);
  EXPECT_EQ(connection != nullptr, c.code == 0);
  EXPECT_TRUE(server().RunSql(c.after));
}

INSTANTIATE_TEST_SUITE_P(Logins, OdbcLoginTest, ::testing::ValuesIn(kLogins),
                         [](const ::testing::TestParamInfo<LoginCase>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(OdbcTest, KilledConnectionGivesConnectionLostAndANewConnectWorks) {
  std::unique_ptr<db::Connection> connection = Open();
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(connection->Execute(Mark20P(), {}), 1403);  // a statement prepared before the loss
  std::string id;
  ASSERT_EQ(connection->SelectInto("select CONNECTION_ID() into :b0 from dual", {}, id, 21), 0);
  ASSERT_TRUE(server().KillConnection(id));

  EXPECT_THAT(connection->Execute(Mark20P(), {}), AnyOf(Eq(-3113), Eq(-3114)));
  std::string date;
  EXPECT_THAT(connection->SelectInto(kDateQuery, {}, date, 20), AnyOf(Eq(-3113), Eq(-3114)));
  EXPECT_EQ(date, "");
  EXPECT_THAT(connection->Commit(), AnyOf(Eq(-3113), Eq(-3114)));
  EXPECT_THAT(connection->Rollback(), AnyOf(Eq(-3113), Eq(-3114)));

  // The reconnect of the run: a new connection while the old one is still held.
  std::unique_ptr<db::Connection> again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->SelectInto(kDateQuery, {}, date, 20), 0);
  EXPECT_EQ(date.size(), 19u);
  EXPECT_EQ(again->Execute(Mark20P(), {}), 1403);
}

TEST_F(OdbcTest, EachStatementIsPreparedOncePerConnection) {
  std::unique_ptr<db::Connection> connection = Open();
  ASSERT_NE(connection, nullptr);
  const std::string before = SessionStatus(*connection, "COM_STMT_PREPARE");
  const std::string_view update = SystemText("SQL_MGSST20P_Write", "update");
  const db::HostVars hosts = {db::HostVar::Text("0800", 5),  db::HostVar::Text("Term1", 256),
                              db::HostVar::Text("01", 3),    db::HostVar::Text("1", 2),
                              db::HostVar::Text("12345", 6), db::HostVar::Text("0700", 5)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(connection->Execute(update, hosts), 1403);
  // One prepare of the update, none for the status query, which is prepared already.
  EXPECT_EQ(std::stoi(SessionStatus(*connection, "COM_STMT_PREPARE")), std::stoi(before) + 1);
}

TEST_F(OdbcTest, StatementThatFailedToPrepareIsPreparedAgain) {
  std::unique_ptr<db::Connection> connection = Open();
  ASSERT_NE(connection, nullptr);
  const char* insert = "insert into GZSYSTEM.SPAETER (Wert) values (:b0)";
  ASSERT_TRUE(server().RunSql("DROP TABLE IF EXISTS SPAETER;"));
  EXPECT_EQ(connection->Execute(insert, {db::HostVar::Text("a", 2)}), -942);
  ASSERT_TRUE(server().RunSql("CREATE TABLE SPAETER (Wert VARCHAR(1));"));
  EXPECT_EQ(connection->Execute(insert, {db::HostVar::Text("a", 2)}), 0);
  EXPECT_EQ(connection->Rollback(), 0);
  connection.reset();
  EXPECT_TRUE(server().RunSql("DROP TABLE SPAETER;"));
}

// A value the server refuses in strict mode fails its statement with Oracle's code, and the
// connection keeps the server's words for the log: also where the driver reports the refusal
// as information only (1265, "Data truncated", of SQLSTATE 01000), with no row written.
TEST_F(OdbcTest, AValueTheServerRefusesFailsWithOraclesCodeAndTheServersWords) {
  std::unique_ptr<db::Connection> connection = Open();
  ASSERT_NE(connection, nullptr);
  const std::string insertMnd(SystemText("SQL_Gzs112Gzd_Write", "insert"));
  auto mnd = [](const char* num, const char* sta) {
    return db::HostVars{db::HostVar::Text("00001", 6), db::HostVar::Text(num, 7),
                        db::HostVar::Text("Name", 51), db::HostVar::Text(sta, 12),
                        db::HostVar::Text("", 15),     db::HostVar::Text("Test", 51)};
  };
  struct Case {
    const char* what;
    std::string statement;
    db::HostVars hosts;
    int code;
    const char* state;
    long native;
    const char* words;
  };
  const Case cases[] = {
      {"no number", insertMnd, mnd("00002", "1x"), -1722, "01000", 1265,
       "Data truncated for column 'GzdSta'"},
      {"too long", insertMnd, mnd("000021", "1"), -12899, "22001", 1406,
       "Data too long for column 'GzdNum'"},
      {"out of range",
       "insert into GZSYSTEM.GZS112GZD (GzdLiz,GzdSta) values (:b0,:b1)",
       {db::HostVar::Text("00001", 6), db::HostVar::Text("99999999999", 12)},
       -1438,
       "22003",
       1264,
       "Out of range value for column 'GzdSta'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(connection->Execute(c.statement, c.hosts), c.code);
    EXPECT_EQ(connection->LastDiagnostic().sqlState, c.state);
    EXPECT_EQ(connection->LastDiagnostic().native, c.native);
    EXPECT_THAT(connection->LastDiagnostic().message, ::testing::HasSubstr(c.words));
    EXPECT_EQ(connection->RowsProcessed(), 0);
  }
  std::string rows;
  EXPECT_EQ(connection->SelectInto("select count(*) into :b0 from GZSYSTEM.GZS112GZD", {}, rows, 8),
            0);
  EXPECT_EQ(rows, "0");
  EXPECT_EQ(connection->Execute(insertMnd, mnd("00002", "12")), 0);
  EXPECT_EQ(connection->Rollback(), 0);
}

}  // namespace
