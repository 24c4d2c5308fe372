/*
 * Turns the DBMS name an ODBC driver reports, or the bracketed driver prefixes of an early
 * failure, into one of the fixed engine descriptions below. Both functions uppercase their input
 * and test for substrings in a fixed order, falling back to an unknown engine with other-ODBC
 * numbering.
 */
#include "db/Engine.h"

#include <string>

#include "support/Text.h"

namespace db {
namespace {

bool Contains(const std::string& text, std::string_view name) {
  return text.find(name) != std::string::npos;
}

constexpr EngineDescription kOracle{Engine::kOracle, ErrorNumbering::kOracle};
constexpr EngineDescription kMariaDb{Engine::kMariaDb, ErrorNumbering::kMariaDb};
// Over ODBC only Oracle and MariaDB or MySQL report numbers that the system reads.
constexpr EngineDescription kOdbcSqlite{Engine::kSqlite, ErrorNumbering::kOtherOdbc};
constexpr EngineDescription kUnknownOdbc{Engine::kUnknown, ErrorNumbering::kOtherOdbc};

}  // namespace

EngineDescription EngineFromDbmsName(std::string_view dbmsName) {
  const std::string name = support::Uppercased(dbmsName);
  // Tested first, so a name that also holds "ORACLE" or "SQLITE" still counts as MariaDB.
  if (Contains(name, "MARIADB") || Contains(name, "MYSQL")) return kMariaDb;
  if (Contains(name, "SQLITE")) return kOdbcSqlite;
  if (Contains(name, "ORACLE")) return kOracle;
  return kUnknownOdbc;
}

EngineDescription EngineFromPrefixes(std::string_view prefixes) {
  const std::string names = support::Uppercased(prefixes);
  // After uppercasing, "[MA-" matches MariaDB Connector/ODBC's prefix, such as "[ma-3.1.15]".
  if (Contains(names, "[MA-") || Contains(names, "MARIADB") || Contains(names, "MYSQL")) {
    return kMariaDb;
  }
  if (Contains(names, "ORACLE") || Contains(names, "[ORA]")) return kOracle;
  // No SQLite test is needed here, because an ODBC SQLite driver would get kOtherOdbc numbering
  // either way.
  return kUnknownOdbc;
}

}  // namespace db
