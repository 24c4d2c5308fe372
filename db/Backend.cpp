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
  if (!support::GetEnvVar("LADOMAT_DB", setting) || setting.empty()) return MakeOdbcBackend();
#if defined(LADOMAT_WITH_SQLITE)
  constexpr std::string_view kSqlitePrefix = "sqlite:";
  if (setting.compare(0, kSqlitePrefix.size(), kSqlitePrefix) == 0 &&
      setting.size() > kSqlitePrefix.size()) {
    return MakeSqliteBackend(setting.substr(kSqlitePrefix.size()));
  }
#endif
  return nullptr;
}

std::string Backend::DescribeTarget(const Login& login) const {
  if (login.service.empty()) {
    return "keine ODBC-Datenquelle (NET8 der Konfigurationsdatei fehlt, ist leer oder laenger "
           "als " + std::to_string(kNetServiceLimit) + " Zeichen)";
  }
  return "die ODBC-Datenquelle '" + login.service + "' (NET8 der Konfigurationsdatei)";
}

}  // namespace db
