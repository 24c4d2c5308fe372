#include "db/SQLHlp.h"

#include <algorithm>

#include "support/Config.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace db {
namespace {

constexpr int kReconnectAttempts = 5;
constexpr int kReconnectWaitSeconds = 60;
constexpr std::size_t kSysdateBufferSize = 20;

// A value decrypted under a key that does not fit is a run of arbitrary bytes; the connect
// then fails without saying why. Such a value is reported by its key, never shown.
void ReportUnreadable(const char* key, const std::string& value) {
  for (unsigned char c : value) {
    // Printable ASCII only: a value of other bytes (an umlaut as well) gets the note, and
    // the connect is tried all the same.
    if (c < 0x20 || c > 0x7E) {
      support::LogMessage(
          "Der Wert von '%s' in der Konfigurationsdatei ist nicht lesbar: Schluessel oder Wert "
          "vermutlich falsch!",
          key);
      return;
    }
  }
}

// A connection that would count changed rows where the import needs found rows is not used.
void ReportFoundRowsNotEnsured(const std::string& net, const Diagnostic& why) {
  support::WriteNote(support::FormatMessage(
      "Die Datenquelle '%s' zaehlt bei UPDATE nicht sicher die gefundenen Zeilen "
      "(Option FOUND_ROWS, Bit 2 von OPTION der ODBC-Datenquelle): %s. Es wird nichts "
      "importiert.",
      net.c_str(), why.message.c_str()));
}

// Said in debug mode of a connection to an engine that the system does not know
// (db/Engine.h).
void ReportUnknownEngine(const Connection& connection) {
  support::WriteNote(support::FormatMessage(
      "Unbekanntes Datenbanksystem '%s': die Anweisungen gehen unveraendert wie an Oracle an "
      "die Datenbank.",
      connection.DbmsName().c_str()));
}

// Whether the file at path cannot be opened or read to its end: the system refuses it, as
// opposed to a file that is read and gives no login.
bool CannotBeRead(const std::string& path) {
  constexpr std::size_t kLineLimit = 4096;
  support::TextFile file(path);
  if (!file.IsOpen()) return true;
  std::string line;
  while (file.ReadLine(kLineLimit, line)) {
  }
  return file.Failed();
}

std::string Limited(std::string value, std::size_t limit) {
  if (value.size() > limit) value.resize(limit);
  return value;
}

// Replaces every occurrence of secret in text by "***".
void MaskSecret(std::string& text, std::string_view secret) {
  if (secret.empty()) return;
  for (std::size_t at = text.find(secret); at != std::string::npos;
       at = text.find(secret, at + 3)) {
    text.replace(at, secret.size(), "***");
  }
}

// Replaces the value of every attribute named name ("PWD=") of a connection text in text.
void MaskAttribute(std::string& text, std::string_view name) {
  std::string folded = support::Uppercased(text);
  for (std::size_t at = folded.find(name); at != std::string::npos;
       at = folded.find(name, at + 1)) {
    const std::size_t start = at + name.size();
    std::size_t end = start;
    if (end < text.size() && text[end] == '{') {
      // A braced value ends at a "}" that is not doubled.
      ++end;
      while (end < text.size()) {
        if (text[end] == '}' && (end + 1 >= text.size() || text[end + 1] != '}')) {
          ++end;
          break;
        }
        end += text[end] == '}' ? 2 : 1;
      }
      end = std::min(end, text.size());
    } else {
      while (end < text.size() && text[end] != ';' && text[end] != ' ') ++end;
    }
    text.replace(start, end - start, "***");
    folded.replace(start, end - start, "***");
  }
}

}  // namespace

std::string DiagnosticLine(const Diagnostic& diagnostic, std::string_view secret) {
  std::string text = diagnostic.message;
  // One line: the engine's line breaks and other control characters become blanks.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  MaskSecret(text, secret);
  MaskAttribute(text, "PWD=");
  MaskAttribute(text, "PASSWORD=");
  if (text.size() > kDiagnosticTextLimit) {
    text.resize(kDiagnosticTextLimit - 3);
    text += "...";
  }
  std::string line(kDiagnosticPrefix);
  if (!diagnostic.sqlState.empty()) line += "SQLSTATE " + diagnostic.sqlState + ", ";
  line += "Code " + std::to_string(diagnostic.native) + ": ";
  line += text.empty() ? std::string("keine Meldung des Treibers") : text;
  return line;
}

void LogDiagnostic(const Diagnostic& diagnostic, std::string_view secret) {
  support::WriteLog(DiagnosticLine(diagnostic, secret));
}

Session::Session(std::unique_ptr<Backend> backend, std::string configPath, std::string cipherKey)
    : backend_(std::move(backend)),
      configPath_(std::move(configPath)),
      cipherKey_(std::move(cipherKey)) {}

Session::~Session() {
  support::SecureWipe(cipherKey_);
  support::SecureWipe(password_);
}

int Session::dbOpen() {
  login_.clear();
  support::SecureWipe(password_);
  dbSystem_.clear();
  net_.clear();
  // The login comes from the configuration file, and this line says when it cannot give one. A
  // file that cannot be read ends the open here: a connect with an empty login would only be
  // refused, or worse, taken as an anonymous one. A file that is read and lacks LOGIN leaves
  // the login to the data source, and the connect is tried.
  const std::string configProblem =
      backend_->NeedsLogin() ? support::ConfigFileProblem(configPath_, "LOGIN") : std::string();
  if (!configProblem.empty()) {
    support::WriteNote("Die Konfigurationsdatei '" + configPath_ +
                       "' gibt keine Anmeldung her: " + configProblem + ".");
    if (CannotBeRead(configPath_)) {
      support::SecureWipe(cipherKey_);  // no value will be read under it
      return kNoConfiguration;
    }
  }
  auto lookup = [this](const char* key) {
    std::string value = support::ReadConfigValue("", key, 0, configPath_, cipherKey_).value;
    ReportUnreadable(key, value);
    return value;
  };
  login_ = Limited(lookup("LOGIN"), kLoginLimit);
  std::string password = lookup("PASS");
  password_ = Limited(password, kLoginLimit);
  support::SecureWipe(password);
  dbSystem_ = Limited(lookup("DB_SYSTEM"), kDbSystemLimit);
  std::string net = lookup("NET8");
  if (!net.empty() && net.size() <= kNetServiceLimit) net_ = net;
  // The login is read once; the key is not needed any longer.
  support::SecureWipe(cipherKey_);

  int code = dbConnect(login_, password_, net_, kSchema);
  if (code != 0) support::LogMessage("Datenbankverbindung fehlgeschlagen, Fehler: %d", code);
  if (code == kFoundRowsNotEnsured) {
    ReportFoundRowsNotEnsured(net_, diagnostic_);
  } else if (code != 0) {
    LogLastDiagnostic();
    support::WriteNote("Keine Verbindung" +
                       backend_->DescribeTarget(Login{login_, std::string(), net_}) + ".");
  }
  return code;
}

int Session::dbConnect(const std::string& login, const std::string& password,
                       const std::string& net, std::string_view schema) {
  // The runtime takes the login as one connect text "<login>/<password>@<net>" of at most
  // 100 characters; a longer one cannot be passed and fails like a wrong login.
  if (login.size() + 1 + password.size() + 1 + net.size() > kConnectTextLimit) {
    return Failed(kConnectTextTooLong,
                  Diagnostic{"", 0,
                             "Anmeldung (Benutzer, Kennwort, Datenquelle) laenger als 100 "
                             "Zeichen, nicht an die Datenbank gesandt"});
  }
  std::unique_ptr<Connection> connection;
  // The temporary login wipes its copy of the password when the connect is done.
  int code = backend_->Connect(Login{login, password, net}, connection);
  if (code != 0) return Failed(code, backend_->LastDiagnostic());
  // An engine that the system does not know gets the statements as Oracle does; in debug mode
  // the session says so after its first connect to it, once per session (the reconnects of a
  // run meet the same data source).
  if (support::DebugMode() && !unknownEngineReported_ &&
      connection->engine().engine == Engine::kUnknown) {
    ReportUnknownEngine(*connection);
    unknownEngineReported_ = true;
  }
  // A connect replaces the connection held so far; its open transaction is lost with it.
  connection_ = std::move(connection);
  std::string schemaStatement(kSchemaSwitch);
  schemaStatement += schema;
  code = connection_->ExecuteImmediate(schemaStatement);
  return code != 0 ? Failed(code, connection_->LastDiagnostic()) : 0;
}

ReconnectResult Session::dbReconnect() {
  for (long attempt = 1; attempt <= kReconnectAttempts; ++attempt) {
    Release();
    support::LogMessage("%ld. Versuch zur Wiederherstellung der Datenbankverbindung!", attempt);
    int code = dbConnect(login_, password_, net_, kSchema);
    if (code == 0) {
      support::WriteLog("Die Verbindung zur Datenbank wurde wiederhergestellt!");
      return ReconnectResult::kReconnected;
    }
    support::LogMessage("Fehler dbConnect(dbReconnect)! RC: %ld Versuch-Nr.: %ld",
                        static_cast<long>(code), attempt);
    if (code == kFoundRowsNotEnsured) {
      // Another connect would meet the same data source.
      ReportFoundRowsNotEnsured(net_, diagnostic_);
      return ReconnectResult::kGaveUp;
    }
    LogLastDiagnostic();
    support::Wait(kReconnectWaitSeconds);
  }
  return ReconnectResult::kGaveUp;
}

void Session::dbDisconnect() {}

void Session::Release() {
  if (!connection_) return;
  // A rollback that fails (the connection broke, say) does not keep the connection: closing
  // it gives the transaction up all the same, and the connection's end rolls back once more
  // where it still can.
  (void)connection_->Rollback();
  connection_.reset();
}

int Session::SQL_GetSysdate(std::string& text) {
  std::string out;
  int code = connection_ ? connection_->SelectInto(kSysdateQuery, {}, out, kSysdateBufferSize)
                         : kSqlNotConnected;
  text = out;  // empty when the query failed
  if (code != 0) {
    diagnostic_ = connection_ ? connection_->LastDiagnostic() : Diagnostic{};
  }
  return code;
}

CommitResult Session::dbCommit() {
  if (!connection_) return CommitResult::kFailed;
  if (connection_->Commit() == kSqlOk) return CommitResult::kCommitted;
  diagnostic_ = connection_->LastDiagnostic();
  return CommitResult::kFailed;
}

void Session::LogLastDiagnostic() const { LogDiagnostic(diagnostic_, password_); }

int Session::Failed(int code, const Diagnostic& diagnostic) {
  diagnostic_ = diagnostic;
  return code;
}

int Session::Rollback() { return connection_ ? connection_->Rollback() : kSqlNotConnected; }

}  // namespace db
