#include "db/FoundRows.h"

#include <cctype>

#include "support/Text.h"

namespace db {
namespace {

enum class Driver { kMariaDb, kMySql, kUnknown };

Driver DriverFromName(std::string_view name) {
  const std::string upper = support::Uppercased(name);
  if (upper.find("MAODBC") != std::string::npos) return Driver::kMariaDb;
  if (upper.find("MYODBC") != std::string::npos) return Driver::kMySql;
  return Driver::kUnknown;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// A decimal number of digits only; false for anything else.
bool ParseOption(std::string_view text, unsigned long& value) {
  text = Trimmed(text);
  if (text.empty() || text.size() > 10) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  return value <= 0xFFFFFFFFUL;
}

bool IsTrue(std::string_view text) {
  const std::string upper = support::Uppercased(Trimmed(text));
  return upper == "1" || upper == "YES" || upper == "ON" || upper == "TRUE";
}

FoundRowsPlan NotEnsured(std::string reason) {
  FoundRowsPlan plan;
  plan.action = FoundRowsPlan::Action::kNotEnsured;
  plan.reason = std::move(reason);
  return plan;
}

}  // namespace

FoundRowsPlan PlanFoundRows(std::string_view driverName, const DataSourceOptions& dataSource) {
  const Driver driver = DriverFromName(driverName);
  if (driver == Driver::kUnknown) {
    return NotEnsured("der ODBC-Treiber '" + std::string(driverName.substr(0, 80)) +
                      "' ist weder MariaDB noch MySQL Connector/ODBC");
  }
  if (!dataSource.readable) {
    return NotEnsured("die Eintraege der Datenquelle sind nicht lesbar");
  }
  unsigned long option = 0;
  if (!Trimmed(dataSource.option).empty() && !ParseOption(dataSource.option, option)) {
    return NotEnsured("OPTION der Datenquelle ist keine Zahl");
  }
  FoundRowsPlan plan;
  if ((option & kOptionFoundRows) != 0 ||
      (driver == Driver::kMySql && IsTrue(dataSource.foundRows))) {
    plan.action = FoundRowsPlan::Action::kCounted;
    return plan;
  }
  plan.action = FoundRowsPlan::Action::kReconnect;
  // MySQL's named option adds itself to every other option; MariaDB's driver knows OPTION
  // only, which replaces the data source's value: its other bits are carried over.
  plan.attribute = driver == Driver::kMySql
                       ? std::string(";FOUND_ROWS=1")
                       : ";OPTION=" + std::to_string(option | kOptionFoundRows);
  return plan;
}

}  // namespace db
