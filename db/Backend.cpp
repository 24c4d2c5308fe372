/*
 * Chooses the database backend from LADOMAT_DB and supplies the defaults of Connection and
 * Backend: a SelectRows that cannot run, and a description of a failed connect's target built from
 * the login's data source.
 */
#include <string>

#include "db/Client.h"
#include "db/Odbc.h"
#include "db/SQLHlp.h"
#include "support/Env.h"
#if defined(LADOMAT_WITH_SQLITE)
#include "db/Sqlite.h"
#endif

namespace db {

std::unique_ptr<Backend> BackendFromEnvironment() {
  std::string setting;
  // Unset and empty both choose ODBC.
  if (!support::GetEnvVar("LADOMAT_DB", setting) || setting.empty()) return MakeOdbcBackend();
#if defined(LADOMAT_WITH_SQLITE)
  constexpr std::string_view kSqlitePrefix = "sqlite:";
  // 'sqlite:' with nothing after it names no path and falls through to nullptr, as does any
  // setting in a build without SQLite.
  if (setting.compare(0, kSqlitePrefix.size(), kSqlitePrefix) == 0 &&
      setting.size() > kSqlitePrefix.size()) {
    return MakeSqliteBackend(setting.substr(kSqlitePrefix.size()));
  }
#endif
  return nullptr;
}

int Connection::SelectRows(std::string_view /*statement*/, const HostVars& /*hosts*/,
                           std::size_t /*maxRows*/, std::vector<std::vector<std::string>>& rows) {
  // The rows and diagnostic of the previous call are cleared, so the caller sees only this call's
  // result.
  ForgetLastCall();
  rows.clear();
  return kSqlNotConnected;
}

std::string Backend::DescribeTarget(const Login& login) const {
  if (login.service.empty()) {
    return ": NET8 der Konfigurationsdatei nennt keine ODBC-Datenquelle (fehlt, ist leer oder "
           "laenger als " +
           std::to_string(kNetServiceLimit) + " Zeichen)";
  }
  // A value decrypted under a wrong key is a run of arbitrary bytes: never shown.
  for (unsigned char c : login.service) {
    if (c < 0x20 || c > 0x7E) {
      return " zur ODBC-Datenquelle aus NET8 der Konfigurationsdatei (ihr Wert ist nicht "
             "lesbar: Schluessel oder Wert vermutlich falsch)";
    }
  }
  return " zur ODBC-Datenquelle '" + login.service + "' (NET8 der Konfigurationsdatei)";
}

}  // namespace db
