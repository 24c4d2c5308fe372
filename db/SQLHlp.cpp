#include "db/SQLHlp.h"

#include "support/Config.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"

namespace db {
namespace {

constexpr int kReconnectAttempts = 5;
constexpr int kReconnectWaitSeconds = 60;
constexpr std::size_t kSysdateBufferSize = 20;

const char kSysdateQuery[] = "select TO_CHAR(SYSDATE,'dd.mm.yyyy hh24:mi:ss') into :b0  from dual ";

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
  support::LogMessage(
      "Ladomat: Die Datenquelle '%s' zaehlt bei UPDATE nicht sicher die gefundenen Zeilen "
      "(Option FOUND_ROWS, Bit 2 von OPTION der ODBC-Datenquelle): %s. Es wird nichts "
      "importiert.",
      net.c_str(), why.message.c_str());
}

std::string Limited(std::string value, std::size_t limit) {
  if (value.size() > limit) value.resize(limit);
  return value;
}

}  // namespace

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
  if (code == kFoundRowsNotEnsured) ReportFoundRowsNotEnsured(net_, backend_->LastDiagnostic());
  return code;
}

int Session::dbConnect(const std::string& login, const std::string& password,
                       const std::string& net, std::string_view schema) {
  // The runtime takes the login as one connect text "<login>/<password>@<net>" of at most
  // 100 characters; a longer one cannot be passed and fails like a wrong login.
  if (login.size() + 1 + password.size() + 1 + net.size() > kConnectTextLimit) {
    return kConnectTextTooLong;
  }
  std::unique_ptr<Connection> connection;
  // The temporary login wipes its copy of the password when the connect is done.
  int code = backend_->Connect(Login{login, password, net}, connection);
  if (code != 0) return code;
  // A connect replaces the connection held so far; its open transaction is lost with it.
  connection_ = std::move(connection);
  std::string schemaStatement = "ALTER SESSION SET CURRENT_SCHEMA=";
  schemaStatement += schema;
  return connection_->ExecuteImmediate(schemaStatement);
}

int Session::dbReconnect() {
  for (long attempt = 1; attempt <= kReconnectAttempts; ++attempt) {
    dbDisconnect();
    support::LogMessage("%ld. Versuch zur Wiederherstellung der Datenbankverbindung!", attempt);
    int code = dbConnect(login_, password_, net_, kSchema);
    if (code == 0) {
      support::WriteLog("Die Verbindung zur Datenbank wurde wiederhergestellt!");
      return 1;
    }
    support::LogMessage("Fehler dbConnect(dbReconnect)! RC: %ld Versuch-Nr.: %ld",
                        static_cast<long>(code), attempt);
    if (code == kFoundRowsNotEnsured) {
      // Another connect would meet the same data source.
      ReportFoundRowsNotEnsured(net_, backend_->LastDiagnostic());
      return 0;
    }
    support::Wait(kReconnectWaitSeconds);
  }
  return 0;
}

int Session::dbDisconnect() { return 0; }

int Session::SQL_GetSysdate(std::string& text) {
  std::string out;
  int code =
      connection_ ? connection_->SelectInto(kSysdateQuery, {}, out, kSysdateBufferSize) : -3114;
  text = out;  // empty when the query failed
  return code;
}

int Session::dbCommit() {
  if (!connection_) return 0;
  return connection_->Commit() == 0 ? 1 : 0;
}

void Session::Rollback() {
  if (connection_) connection_->Rollback();
}

}  // namespace db
