#include "tests/common/MariaDbServer.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "tests/common/Process.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// MariaDB Connector/ODBC: LADOMAT_MARIADB_ODBC_DRIVER, or where distributions install it.
std::string FindOdbcDriver() {
  if (const char* driver = std::getenv("LADOMAT_MARIADB_ODBC_DRIVER")) return driver;
  for (const char* candidate :
       {"/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so",
        "/usr/lib/aarch64-linux-gnu/odbc/libmaodbc.so", "/usr/lib64/libmaodbc.so",
        "/usr/lib/libmaodbc.so", "/usr/local/lib/libmaodbc.so", "/usr/lib64/mariadb/libmaodbc.so",
        "/usr/local/lib/mariadb/libmaodbc.so"}) {
    if (access(candidate, R_OK) == 0) return candidate;
  }
  return "";
}

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "'";
}

// The odbc.ini that holds the data sources.
std::string OdbcIni(const std::vector<DataSource>& sources) {
  std::string ini;
  for (const DataSource& source : sources) {
    ini += "[" + source.name + "]\n";
    for (const auto& [key, value] : source.entries) ini += key + "=" + value + "\n";
  }
  return ini;
}

}  // namespace

MariaDbServer::MariaDbServer() {
  std::string server = FindProgram({"mariadbd", "mysqld"});
  std::string installDb = FindProgram({"mariadb-install-db", "mysql_install_db"});
  client_ = FindProgram({"mariadb", "mysql"});
  std::string driver = FindOdbcDriver();
  if (server.empty() || installDb.empty() || client_.empty() || driver.empty()) {
    error_ = "MariaDB tests skipped: this machine lacks";
    if (server.empty()) error_ += " mariadbd";
    if (installDb.empty()) error_ += " mariadb-install-db";
    if (client_.empty()) error_ += " the mariadb client";
    if (driver.empty()) error_ += " MariaDB Connector/ODBC (libmaodbc.so)";
    error_ += " (packages mariadb-server, mariadb-client, odbc-mariadb)";
    return;
  }
  installed_ = true;

  const std::string dir = dir_.path().string();
  const std::string data = dir + "/data";
  socket_ = dir + "/mysqld.sock";
  const std::string log = dir + "/server.log";
  // Small and careless with durability: the data lives as long as the test process.
  std::vector<std::string> common = {
      "--no-defaults",
      "--datadir=" + data,
      "--innodb-log-file-size=8M",
      "--innodb-buffer-pool-size=32M",
      "--innodb-flush-log-at-trx-commit=0",
      "--lower-case-table-names=1",
      "--character-set-server=latin1",
      "--collation-server=latin1_swedish_ci",
  };
  // The server refuses to run as root unless told so; another user runs it as himself.
  if (geteuid() == 0) common.push_back("--user=root");

  // The database GZSYSTEM as the tests need it: the login's account, the tables and functions
  // of the schema scripts.
  const std::string account = Quoted(user_) + "@'localhost'";
  const std::string setup =
      "CREATE DATABASE GZSYSTEM CHARACTER SET latin1 COLLATE latin1_nopad_bin;\n"
      "CREATE USER " +
      account + " IDENTIFIED BY " + Quoted(password_) +
      ";\n"
      "GRANT ALL ON GZSYSTEM.* TO " +
      account + ";\n";
  std::vector<std::pair<std::string, std::string>> scripts;  // name, text
  std::string everything = setup;
  for (const char* script : {"schema/mariadb.sql", "schema/mariadb-functions.sql"}) {
    const std::string path = SourceDir() + "/" + script;
    if (!FileExists(path)) {
      error_ = path + " is missing";
      return;
    }
    scripts.emplace_back(script, ReadFile(path));
    everything += scripts.back().second;
  }

  // Making a data directory with the system tables, and then the schema's tables in it, takes
  // the larger part of a start (the tables alone about a second), so the first test process of
  // a build keeps a copy for the others: one per server binary (size and time of the file)
  // and text of the schema.
  struct stat binary {};
  stat(server.c_str(), &binary);
  std::ostringstream name;
  name << "mariadb-datadir-" << binary.st_size << "-" << binary.st_mtime << "-" << std::hex
       << std::hash<std::string>{}(everything);
  const fs::path pristine = fs::path(BinaryDir()) / name.str();
  std::error_code ec;
  bool copied = false;
  if (fs::is_directory(pristine, ec)) {
    fs::copy(pristine, data, fs::copy_options::recursive, ec);
    copied = !ec;
  }
  if (!copied) {
    fs::remove_all(data, ec);
    std::vector<std::string> install = {installDb};
    install.insert(install.end(), common.begin(), common.end());
    // Its own temporary directory: test processes that set up their servers at the same time
    // must not meet in /tmp (a bootstrap then fails on another's temporary table).
    // --force: before it bootstraps, mariadb-install-db looks up the host name and
    // "localhost" with resolveip and gives up when neither resolves, as on a minimal root
    // without /etc/hosts and DNS; --skip-name-resolve does not skip that lookup, --force
    // does and changes nothing else. The server needs no host name: its clients come
    // through the socket, as localhost.
    install.insert(install.end(), {"--auth-root-authentication-method=normal", "--skip-test-db",
                                   "--force", "--tmpdir=" + dir});
    const int status = RunProgram(Spawn{install, "", {}, "", dir + "/install.log"});
    // The accounts live in mysql.global_priv: without it no login works, whatever the exit
    // code said.
    if (status != 0 || !FileExists(data + "/mysql/global_priv.frm")) {
      error_ = "mariadb-install-db failed (exit code " + std::to_string(status) + "):\n" +
               ReadFile(dir + "/install.log");
      return;
    }
    if (!Start(server, common, log)) return;
    std::string output;
    if (!RunSql(setup, &output)) {
      error_ = "setting up the database failed: " + output;
      return;
    }
    database_ = "GZSYSTEM";
    for (const auto& [script, sql] : scripts) {
      if (!RunSql(sql, &output)) {
        error_ = script + " failed: " + output;
        return;
      }
    }
    // Copied as a shut down server leaves its files. Published by renaming a complete copy:
    // a process never sees half of one.
    Stop();
    const fs::path copy = pristine.string() + ".tmp-" + std::to_string(getpid());
    fs::copy(data, copy, fs::copy_options::recursive, ec);
    if (ec) fs::remove_all(copy, ec);
    if (!ec) fs::rename(copy, pristine, ec);
    if (ec) fs::remove_all(copy, ec);
  }
  database_ = "GZSYSTEM";
  if (!Start(server, common, log)) return;

  odbcSysIni_ = dir;
  odbcIni_ = dir + "/odbc.ini";
  WriteFile(dir + "/odbcinst.ini", "[MariaDB Test]\nDriver=" + driver + "\n");
  // The tests' own data source sets OPTION=2 (FOUND_ROWS): an update counts the rows it
  // matched, also those that already held the new values. The plain one leaves that to the
  // program. Latin-1 on the wire: the texts are single bytes and pass unchanged.
  dataSources_ = {
      {dsn_, {{"Driver", "MariaDB Test"}, {"SOCKET", socket_}, {"OPTION", "2"},
              {"CHARSET", "latin1"}}},
      {plainDsn_, {{"Description", "GZSYSTEM"}, {"Driver", "MariaDB Test"},
                   {"SOCKET", socket_}, {"CHARSET", "latin1"}}},
  };
  WriteFile(odbcIni_, OdbcIni(dataSources_));
  setenv("ODBCSYSINI", odbcSysIni_.c_str(), 1);
  setenv("ODBCINI", odbcIni_.c_str(), 1);
  ready_ = true;
}

MariaDbServer::~MariaDbServer() { Stop(); }

DataSource MariaDbServer::Source(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& more) const {
  DataSource source{name, {}};
  for (const DataSource& plain : dataSources_) {
    if (plain.name == plainDsn_) source.entries = plain.entries;
  }
  source.entries.insert(source.entries.end(), more.begin(), more.end());
  return source;
}

std::map<std::string, std::string> MariaDbServer::OdbcEnvWith(
    const std::string& dir, const std::vector<DataSource>& sources) const {
  WriteFile(dir + "/odbc.ini", OdbcIni(sources));
  std::map<std::string, std::string> env = OdbcEnv();
  env["ODBCINI"] = dir + "/odbc.ini";
  env["MARIADB_HOME"] = dir;
  env["HOME"] = dir;
  return env;
}

bool MariaDbServer::Start(const std::string& server, const std::vector<std::string>& common,
                          const std::string& log) {
  const std::string dir = dir_.path().string();
  std::vector<std::string> start = {server};
  start.insert(start.end(), common.begin(), common.end());
  start.insert(start.end(),
               {"--socket=" + socket_, "--skip-networking", "--pid-file=" + dir + "/mysqld.pid",
                "--log-error=" + log, "--tmpdir=" + dir, "--skip-name-resolve",
                "--performance-schema=OFF", "--sql-mode=ORACLE,STRICT_ALL_TABLES"});
  pid_ = Launch(Spawn{start, "", {}, "", dir + "/server.out", true});
  if (pid_ < 0) {
    error_ = "mariadbd could not be started";
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      error_ = "mariadbd ended at start:\n" + ReadFile(log);
      return false;
    }
    if (FileExists(socket_) && RunSql("SELECT 1")) return true;
    if (std::chrono::steady_clock::now() > deadline) {
      error_ = "mariadbd did not answer within 60 seconds:\n" + ReadFile(log);
      Stop();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void MariaDbServer::Stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = -1;
  ready_ = false;
}

bool MariaDbServer::RunSql(const std::string& sql, std::string* output) const {
  if (pid_ < 0) return false;
  static int counter = 0;
  const std::string base = (dir_.path() / ("sql-" + std::to_string(counter++))).string();
  WriteFile(base + ".sql", sql);
  int status = RunProgram(
      Spawn{{client_, "--no-defaults", "--socket=" + socket_, "--user=root", "--batch",
             "--skip-column-names", "--default-character-set=latin1", "--database=" + database_},
            "",
            {},
            base + ".sql",
            base + ".out"});
  if (output != nullptr) *output = ReadFile(base + ".out");
  std::error_code ec;
  fs::remove(base + ".sql", ec);
  fs::remove(base + ".out", ec);
  return status == 0;
}

std::string MariaDbServer::QueryValue(const std::string& sql) const {
  std::string output;
  if (!RunSql(sql, &output)) return "";
  std::size_t end = output.find_first_of("\t\n");
  return output.substr(0, end);
}

std::vector<std::vector<std::string>> MariaDbServer::Rows(const std::string& sql) const {
  std::vector<std::vector<std::string>> rows;
  std::string output;
  if (!RunSql(sql, &output)) {
    ADD_FAILURE() << "query failed: " << output << "\n" << sql;
    return rows;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::size_t start = 0;
    for (;;) {
      std::size_t tab = line.find('\t', start);
      std::string value = line.substr(start, tab == std::string::npos ? tab : tab - start);
      row.push_back(value == "NULL" ? "<NULL>" : value);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

std::string MariaDbServer::Snapshot() const {
  std::string sql;
  std::string table;
  std::string select;
  int columns = 0;
  auto finish = [&] {
    if (table.empty()) return;
    sql +=
        "SELECT '== " + table + "';\nSELECT " + select + " FROM GZSYSTEM." + table + " ORDER BY ";
    for (int i = 1; i <= columns; ++i) sql += (i > 1 ? "," : "") + std::to_string(i);
    sql += ";\n";
  };
  for (const std::vector<std::string>& column :
       Rows("SELECT c.table_name, c.column_name, c.data_type FROM information_schema.columns c "
            "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND "
            "t.table_name = c.table_name WHERE c.table_schema = 'gzsystem' AND "
            "t.table_type = 'BASE TABLE' ORDER BY c.table_name, c.ordinal_position;")) {
    if (column.size() != 3) continue;
    if (column[0] != table) {
      finish();
      table = column[0];
      select.clear();
      columns = 0;
    }
    const std::string& name = column[1];
    const std::string& type = column[2];
    std::string value = name;
    if (type == "datetime" || type == "timestamp" || type == "date") {
      value =
          "CASE WHEN " + name + " > NOW() - INTERVAL 1 HOUR THEN '<jetzt>' ELSE " + name + " END";
    }
    select += (columns > 0 ? "," : "") + value;
    ++columns;
  }
  finish();
  std::string output;
  if (!RunSql(sql, &output)) ADD_FAILURE() << "snapshot failed: " << output;
  return output;
}

bool MariaDbServer::ResetTables() const {
  std::string tables;
  if (!RunSql("SELECT table_name FROM information_schema.tables "
              "WHERE table_schema = 'gzsystem' AND table_type = 'BASE TABLE';",
              &tables)) {
    return false;
  }
  std::string sql = "SET FOREIGN_KEY_CHECKS = 0;\n";
  std::stringstream in(tables);
  for (std::string table; std::getline(in, table);) {
    if (!table.empty()) sql += "DELETE FROM GZSYSTEM." + table + ";\n";
  }
  return RunSql(sql);
}

bool MariaDbServer::KillConnection(const std::string& id) const {
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) return false;
  return RunSql("KILL CONNECTION " + id + ";");
}

bool MariaDbServer::KillUserConnections() const {
  std::string ids;
  if (!RunSql("SELECT id FROM information_schema.processlist WHERE user = " + Quoted(user_) + ";",
              &ids)) {
    return false;
  }
  std::stringstream in(ids);
  bool ok = true;
  for (std::string id; std::getline(in, id);) {
    if (!id.empty()) ok = KillConnection(id) && ok;
  }
  return ok;
}

bool MariaDbServer::AwaitNoUserConnections(std::chrono::seconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string sql =
      "SELECT COUNT(*) FROM information_schema.processlist WHERE user = " + Quoted(user_) + ";";
  while (QueryValue(sql) != "0") {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

MariaDbServer& SharedMariaDb() {
  static MariaDbServer server;
  return server;
}

LimitedAccount::LimitedAccount(const MariaDbServer& server, std::string user, int sessions)
    : server_(server), user_(std::move(user)) {
  const std::string account = Quoted(user_) + "@'localhost'";
  created_ = server_.RunSql("CREATE OR REPLACE USER " + account + " IDENTIFIED BY " +
                                Quoted(server_.password()) + " WITH MAX_USER_CONNECTIONS " +
                                std::to_string(sessions) + ";\nGRANT ALL ON GZSYSTEM.* TO " +
                                account + ";\n",
                            &error_);
}

bool LimitedAccount::AwaitNoSessions(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string sql =
      "SELECT COUNT(*) FROM information_schema.processlist WHERE user = " + Quoted(user_) + ";";
  while (server_.QueryValue(sql) != "0") {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

LimitedAccount::~LimitedAccount() {
  EXPECT_TRUE(server_.RunSql("DROP USER IF EXISTS " + Quoted(user_) + "@'localhost';"));
}

}  // namespace testing_support
