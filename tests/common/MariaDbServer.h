// A private MariaDB server for the tests of one process, reached through ODBC like Oracle in
// production.
//
// SharedMariaDb() starts it on first use and it stops when the process ends; a test process
// that dies takes the server with it (the server gets SIGKILL when its parent goes). The
// server lives in a temporary directory: its data, a unix socket (no network), its log and
// the ODBC configuration. Once it runs, ODBCSYSINI and ODBCINI of this process point into
// that directory, so the ODBC backend and every program that the tests start find the data
// source dsn(). A copy of a freshly initialised data directory with the schema loaded is
// kept in the build directory ("mariadb-datadir-*") to make the next start quicker. Neither
// making the data directory nor the server looks up a host name: both work on a root without
// /etc/hosts and DNS (scripts/test-without-hosts.sh shows it).
//
// The database GZSYSTEM holds the tables of schema/mariadb.sql and the Oracle functions of
// schema/mariadb-functions.sql. Sessions run in sql_mode ORACLE,STRICT_ALL_TABLES with
// lower_case_table_names=1, latin1 server character set.
//
// In a test: LADOMAT_REQUIRE_MARIADB(); skips the test on a machine without MariaDB and
// fails it when MariaDB is there but the server did not come up.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/Client.h"
#include "tests/common/Testing.h"

namespace testing_support {

// An ODBC data source of the server: its name and its entries as odbc.ini holds them.
struct DataSource {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;
};

class MariaDbServer {
 public:
  MariaDbServer();
  ~MariaDbServer();  // stops the server and removes its directory
  MariaDbServer(const MariaDbServer&) = delete;
  MariaDbServer& operator=(const MariaDbServer&) = delete;

  // False when this machine lacks the server, its client or the ODBC driver.
  bool installed() const { return installed_; }
  // True when the server runs with the schema loaded.
  bool ready() const { return ready_; }
  // Why the server is not ready.
  const std::string& error() const { return error_; }

  // The login of the program: user, password (with characters that a connection string
  // must brace) and the data source as net service name.
  db::Login login() const { return db::Login{user_, password_, dsn_}; }
  const std::string& dsn() const { return dsn_; }
  // A data source as an administrator writes it: driver, socket and character set, none of
  // the driver's OPTION flags. The program itself must make it count found rows.
  const std::string& plainDsn() const { return plainDsn_; }
  // Both data sources with their entries.
  const std::vector<DataSource>& dataSources() const { return dataSources_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }
  const std::string& odbcSysIni() const { return odbcSysIni_; }  // value of ODBCSYSINI
  const std::string& odbcIni() const { return odbcIni_; }        // value of ODBCINI
  const std::string& socket() const { return socket_; }
  // The environment of a program run that reaches the server over ODBC.
  std::map<std::string, std::string> OdbcEnv() const {
    return {{"LADOMAT_DB", ""}, {"ODBCSYSINI", odbcSysIni_}, {"ODBCINI", odbcIni_}};
  }
  // A data source of the server as plainDsn() has it (driver, socket, latin1), named name,
  // with further entries after those.
  DataSource Source(const std::string& name,
                    const std::vector<std::pair<std::string, std::string>>& more = {}) const;
  // The environment of a program run that finds the data sources given, written into
  // dir/odbc.ini beside the server's driver, in place of the server's own. Its home is dir:
  // the client library reads the option file dir/my.cnf (with the system's own in /etc) for
  // a data source that asks for it (USE_MYCNF=1), and no option file of the tester's.
  std::map<std::string, std::string> OdbcEnvWith(const std::string& dir,
                                                 const std::vector<DataSource>& sources) const;

  // Runs SQL as root in the database GZSYSTEM through the mariadb client; output receives
  // its result rows, tab-separated, without headers (or the client's error text).
  bool RunSql(const std::string& sql, std::string* output = nullptr) const;
  // The first value of the first row of a query, "" when there is none or it fails.
  std::string QueryValue(const std::string& sql) const;
  // The rows of a query, each value as text, NULL as "<NULL>" (as SqliteDb::Rows gives them);
  // fails the current test when the query fails.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) const;
  // Every table of GZSYSTEM with its rows, in the order of their values, as text; a time of
  // the last hour (written by a run just now) shows as "<jetzt>". For telling whether two
  // runs left the same, or a run left nothing.
  std::string Snapshot() const;
  // Deletes every row of every table of GZSYSTEM. No connection may hold locks on them.
  bool ResetTables() const;
  // Ends the connection with the given id (the server's CONNECTION_ID()), as a DBA would.
  bool KillConnection(const std::string& id) const;
  // Ends every connection of the login user (those of a program under test, say).
  bool KillUserConnections() const;
  // Waits until the login user holds no connection: the server has ended the sessions of a
  // program that went away and rolled back their work. False when some is left at timeout.
  bool AwaitNoUserConnections(std::chrono::seconds timeout) const;

 private:
  // Starts the server on its data directory and waits until it answers; false with error()
  // when it does not.
  bool Start(const std::string& server, const std::vector<std::string>& common,
             const std::string& log);
  void Stop();

  TempDir dir_;
  bool installed_ = false;
  bool ready_ = false;
  std::string error_;
  pid_t pid_ = -1;
  std::string client_;
  std::string database_ = "mysql";  // of RunSql
  std::string socket_;
  std::string dsn_ = "LadomatTest";
  std::string plainDsn_ = "LadomatPlain";
  std::vector<DataSource> dataSources_;
  std::string user_ = "ladomat";
  std::string password_ = "Gz;Pw{1}=x";
  std::string odbcSysIni_;
  std::string odbcIni_;
};

// The server of this test process, started on first call.
MariaDbServer& SharedMariaDb();

// An account of the server beside the login's, with its password and its rights on GZSYSTEM,
// that may hold at most `sessions` sessions at a time (MAX_USER_CONNECTIONS), as an Oracle
// profile limits an account with SESSIONS_PER_USER. It is dropped with the object.
class LimitedAccount {
 public:
  LimitedAccount(const MariaDbServer& server, std::string user, int sessions);
  ~LimitedAccount();
  LimitedAccount(const LimitedAccount&) = delete;
  LimitedAccount& operator=(const LimitedAccount&) = delete;

  // False when the server refused to create it (the client's text in error()).
  bool created() const { return created_; }
  const std::string& error() const { return error_; }
  const std::string& user() const { return user_; }
  // Waits until the account holds no session: the server ends a session a moment after its
  // client closed it, and the client does not wait for that. False when one is left at
  // timeout.
  bool AwaitNoSessions(std::chrono::milliseconds timeout) const;

 private:
  const MariaDbServer& server_;
  std::string user_;
  bool created_ = false;
  std::string error_;
};

}  // namespace testing_support

#define LADOMAT_REQUIRE_MARIADB()                                                          \
  do {                                                                                     \
    const ::testing_support::MariaDbServer& mariadb_ = ::testing_support::SharedMariaDb(); \
    if (!mariadb_.installed()) GTEST_SKIP() << mariadb_.error();                           \
    ASSERT_TRUE(mariadb_.ready()) << mariadb_.error();                                     \
  } while (0)
