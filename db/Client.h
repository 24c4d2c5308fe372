// The database client: what the system needs of the database, whatever engine serves it.
//
// Statement texts are passed as the system writes them, in the embedded-SQL form
// (":b0" placeholders, ":b0:b1" value-and-indicator pairs, "into :b0" in a select); each
// backend turns them into its call-level form through Translate (db/Translate.h).
//
// Result convention of every call (SQLCODE):
//   0      success
//   1403   a select into found no row, or an update or delete processed none (rows matched,
//          not rows changed)
//   < 0    the Oracle error number of the failure, see db/ErrorMap.h
// Nothing throws. Every connection runs one open transaction (autocommit off) that only
// Commit and Rollback end; a failed statement undoes only itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/Engine.h"
#include "support/Secure.h"

namespace db {

inline constexpr int kSqlOk = 0;
inline constexpr int kSqlNotFound = 1403;
// ORA-03114 "not connected": no connection to run a call on, or a driver that failed without
// saying anything (it has lost its connection or never had one).
inline constexpr int kSqlNotConnected = -3114;
// ORA-01405 "fetched column value is NULL": a select into a host without indicator.
inline constexpr int kSqlNullFetched = -1405;
// ORA-01008 "not all variables bound": a placeholder names a host that was not passed.
inline constexpr int kSqlHostMissing = -1008;
// Not an engine's code: a connection to MariaDB or MySQL that could not be made to count the
// rows an UPDATE matched (db/FoundRows.h). The connect fails with it, and trying again does
// not help.
inline constexpr int kFoundRowsNotEnsured = -990001;

// The engine's own account of the last failure: what the driver or the database said.
struct Diagnostic {
  std::string sqlState;  // ODBC SQLSTATE, empty where the engine has none
  long native = 0;       // the engine's own error number
  std::string message;   // its text, empty when there was no failure or nothing was said
};

// One host variable of a statement, in placeholder-number order (host i is ":bi").
struct HostVar {
  enum class Kind { kText, kInt };

  static HostVar Text(std::string_view text, std::size_t bufferSize) {
    return HostVar{Kind::kText, text, bufferSize, 0};
  }
  // A text that ends a C string: text.data()[text.size()] is a NUL, and text holds none (as
  // a whole std::string without NUL bytes). A backend may pass it on without measuring or
  // copying it.
  static HostVar CString(std::string_view text, std::size_t bufferSize) {
    HostVar host = Text(text, bufferSize);
    host.nulTerminated = true;
    return host;
  }
  static HostVar Int(std::int32_t value) { return HostVar{Kind::kInt, {}, 0, value}; }
  // The same host, its value a secret (the PIN of an identity): no part of it may show in a
  // diagnostic of its statement.
  HostVar Secret() const {
    HostVar host = *this;
    host.secret = true;
    return host;
  }

  Kind kind;
  // kText: the text without terminator; an empty text binds as NULL.
  std::string_view text;
  // kText: the declared size of the host's buffer, terminator included.
  std::size_t bufferSize;
  // kInt: the value; as an indicator, -1 binds the paired value as NULL.
  std::int32_t value;
  bool nulTerminated = false;  // see CString
  bool secret = false;         // see Secret
};

using HostVars = std::vector<HostVar>;

class Connection {
 public:
  virtual ~Connection() = default;

  // Runs an INSERT, UPDATE or DELETE with input hosts.
  virtual int Execute(std::string_view statement, const HostVars& hosts) = 0;

  // Runs a SELECT ... into :bN ... that yields one text; out receives it, cut to
  // outBufferSize - 1 characters, and stays as it was when the select fails.
  virtual int SelectInto(std::string_view statement, const HostVars& hosts, std::string& out,
                         std::size_t outBufferSize) = 0;

  // Runs a SELECT of one or more columns, without "into", with input hosts: rows receives its
  // rows in the order the select gives them, each column as text (NULL as an empty text), at
  // most maxRows of them; the rest is not fetched. 0 also when it gives no row. A connection
  // that cannot run one (a stand-in of the tests) gives kSqlNotConnected.
  virtual int SelectRows(std::string_view statement, const HostVars& hosts, std::size_t maxRows,
                         std::vector<std::vector<std::string>>& rows);

  // Prepares and executes a text built at run time, without binds (the schema switch).
  virtual int ExecuteImmediate(std::string_view statement) = 0;

  virtual int Commit() = 0;
  virtual int Rollback() = 0;

  // What the engine said about the last call that failed. Where the statement bound a secret
  // host, the engine's words are kept only up to their first quote (MaskSecrets,
  // db/SecretMask.h): no part of the secret shows.
  const Diagnostic& LastDiagnostic() const { return diagnostic_; }

  // The rows that the last Execute of an INSERT, UPDATE or DELETE processed (0 after any
  // other call, or a failure).
  long RowsProcessed() const { return rows_; }

  // The engine behind the connection: the name that its driver gives it (over ODBC the DBMS
  // name, SQL_DBMS_NAME), and what the system recognised in that name (db/Engine.h).
  const std::string& DbmsName() const { return dbmsName_; }
  const EngineDescription& engine() const { return engine_; }

 protected:
  // Forgets the rows and the failure of the last call; each call starts so, and sets anew
  // what it did.
  void ForgetLastCall() {
    rows_ = 0;
    diagnostic_.sqlState.clear();
    diagnostic_.native = 0;
    diagnostic_.message.clear();
  }

  long rows_ = 0;
  Diagnostic diagnostic_;
  // Set by the backend when it connects.
  std::string dbmsName_;
  EngineDescription engine_{Engine::kUnknown, ErrorNumbering::kOtherOdbc};
};

struct Login {
  std::string user;
  std::string password;
  std::string service;  // net service name: the ODBC data source

  // Every copy of a login wipes its password when it goes.
  ~Login() { support::SecureWipe(password); }
};

// Makes connections of one backend.
class Backend {
 public:
  virtual ~Backend() = default;
  // Connects with login; on 0, connection holds the new connection.
  virtual int Connect(const Login& login, std::unique_ptr<Connection>& connection) = 0;

  // What the driver or the engine said about the last connect that failed.
  const Diagnostic& LastDiagnostic() const { return diagnostic_; }

  // What a connect with login tries to reach, for the operator's line after a failed connect
  // ("Keine Verbindung" and this): the ODBC data source by default, a backend's database
  // file, with the system's reason where it sees one
  // (" zur ODBC-Datenquelle 'GZPROD' (NET8 der Konfigurationsdatei)").
  virtual std::string DescribeTarget(const Login& login) const;

  // Whether a connect needs the login of the configuration file (the embedded database does
  // not).
  virtual bool NeedsLogin() const { return true; }

 protected:
  Diagnostic diagnostic_;
};

// The backend the deployment chose with LADOMAT_DB: unset, ODBC; "sqlite:<path>", the
// embedded SQLite file at path (where this build has SQLite). nullptr for any other value.
std::unique_ptr<Backend> BackendFromEnvironment();

}  // namespace db
