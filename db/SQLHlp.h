// The database session of a run: one connection, opened from the login in the
// configuration file, switched to the schema GZSYSTEM, reopened after a database failure.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "db/Client.h"

namespace db {

// What a reconnect came to.
enum class [[nodiscard]] ReconnectResult {
  kReconnected,  // a connection is open again
  kGaveUp,       // every attempt failed (logged)
};

// What a commit came to.
enum class [[nodiscard]] CommitResult {
  kCommitted,
  kFailed,  // nothing of the transaction stays; LogLastDiagnostic says why
};

// What the import run needs of the session; the run is tested against other implementations.
// The calls that run statements give the code of the database client (0 success, otherwise
// the failing statement's code, see db/Client.h); the others give a result of their own.
class SessionApi {
 public:
  virtual ~SessionApi() = default;
  // Reads the login and connects; 0, or the nonzero code of the failing statement (logged), or
  // kNoConfiguration without any connect.
  [[nodiscard]] virtual int dbOpen() = 0;
  // Up to five connects with the held login, 60 s wait after each failure. Before each, the
  // connection held so far (that of a failed attempt, or of a connect whose switch to the
  // schema failed) is let go: its transaction rolled back and the connection closed, when the
  // rollback fails as well. No connect is made beside it: its locks would stand in the new
  // connection's way, and an account that may hold one session would be refused a second.
  virtual ReconnectResult dbReconnect() = 0;
  // Closes nothing; the connection lives until the process ends or a reconnect lets go of it.
  virtual void dbDisconnect() = 0;
  // The server's date and time as "dd.mm.yyyy hh24:mi:ss" into text ("" when the query
  // fails); returns the query's code.
  [[nodiscard]] virtual int SQL_GetSysdate(std::string& text) = 0;
  // Commits the run's transaction.
  virtual CommitResult dbCommit() = 0;
  // Rolls the run's transaction back; the client's code (kSqlNotConnected without a
  // connection). The end of a failed run does not examine it; the retry of an attempt does.
  [[nodiscard]] virtual int Rollback() = 0;
  // The open connection, or nullptr.
  virtual Connection* connection() = 0;
  // The value of "DB_SYSTEM" from the configuration.
  virtual const std::string& DatabaseType() const = 0;
  // Logs what the engine said of the session's last failed operation (connect, reconnect,
  // date query, commit), as LogDiagnostic does.
  virtual void LogLastDiagnostic() const {}
};

inline constexpr std::string_view kSchema = "GZSYSTEM";
// The session's own statements: the switch to the schema (its name follows), and the query
// of the server's date.
inline constexpr std::string_view kSchemaSwitch = "ALTER SESSION SET CURRENT_SCHEMA=";
inline constexpr char kSysdateQuery[] =
    "select TO_CHAR(SYSDATE,'dd.mm.yyyy hh24:mi:ss') into :b0  from dual ";

// After each failure message the system logs what the driver or the database said of it, on
// one line of its own that starts with this prefix.
inline constexpr std::string_view kDiagnosticPrefix = "Datenbankmeldung: ";
// The most characters of the engine's text that the line quotes.
inline constexpr std::size_t kDiagnosticTextLimit = 300;

// The line for diagnostic: "Datenbankmeldung: SQLSTATE <state>, Code <native>: <text>"; the
// text on one line, cut to kDiagnosticTextLimit, with secret (the password) and the value of
// every PWD= or PASSWORD= attribute of a connection text it might quote made unreadable.
std::string DiagnosticLine(const Diagnostic& diagnostic, std::string_view secret = {});
// Logs DiagnosticLine.
void LogDiagnostic(const Diagnostic& diagnostic, std::string_view secret = {});

// Limits of the login values and of the connect text "<login>/<password>@<net>".
inline constexpr std::size_t kLoginLimit = 199;
inline constexpr std::size_t kDbSystemLimit = 40;
inline constexpr std::size_t kNetServiceLimit = 40;
inline constexpr std::size_t kConnectTextLimit = 100;

// A connect text over kConnectTextLimit is refused without contacting the database, with the
// code of an invalid login.
inline constexpr int kConnectTextTooLong = -1017;

// What dbOpen gives when the configuration file cannot be opened or read (missing, a folder in
// its place, no right to read it, a read error): no login is tried, as none could come from it,
// and trying again would meet the same file. The line that names the file and the reason is
// the last the session logs. Not an engine's code, and not logged itself.
inline constexpr int kNoConfiguration = -990002;

class Session final : public SessionApi {
 public:
  // configPath: the configuration file (platform path); cipherKey: the key of its values.
  Session(std::unique_ptr<Backend> backend, std::string configPath, std::string cipherKey);
  ~Session() override;

  [[nodiscard]] int dbOpen() override;
  [[nodiscard]] int dbConnect(const std::string& login, const std::string& password, const std::string& net,
                std::string_view schema);
  ReconnectResult dbReconnect() override;
  void dbDisconnect() override;
  [[nodiscard]] int SQL_GetSysdate(std::string& text) override;
  CommitResult dbCommit() override;
  [[nodiscard]] int Rollback() override;
  Connection* connection() override { return connection_.get(); }
  const std::string& DatabaseType() const override { return dbSystem_; }
  void LogLastDiagnostic() const override;

 private:
  // Keeps what the engine said of a failure of connection or backend.
  int Failed(int code, const Diagnostic& diagnostic);
  // Rolls back the held connection's transaction and closes the connection, whether the
  // rollback succeeds or not; nothing without a connection.
  void Release();

  std::unique_ptr<Backend> backend_;
  std::string configPath_;
  std::string cipherKey_;
  std::string login_;
  std::string password_;
  std::string dbSystem_;
  std::string net_;
  std::unique_ptr<Connection> connection_;
  Diagnostic diagnostic_;  // of the last failed operation
  // Whether the debug note on an engine the system does not know was given (see dbConnect).
  bool unknownEngineReported_ = false;
};

}  // namespace db
