#include "db/FoundRows.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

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

// A decimal number of digits only, up to 32 bits (the width of OPTION); false for anything
// else.
bool ParseNumber(std::string_view text, unsigned long& value) {
  text = Trimmed(text);
  if (text.empty() || text.size() > 10) return false;
  std::uint64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number > 0xFFFFFFFFULL) return false;
  value = static_cast<unsigned long>(number);
  return true;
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

// A flag of Connector/ODBC's OPTION that a data source can also set by name.
struct NamedFlag {
  std::string_view name;  // upper case
  unsigned long bit;
  bool inverse = false;  // a value other than 0 clears the bit, 0 sets it
};

// MariaDB Connector/ODBC's own named flags, in the order in which the driver reads them after
// OPTION: 0 clears the flag, any other number sets it, whatever OPTION says. TCPIP chooses
// between TCP/IP and a named pipe: TCPIP=1 clears the named-pipe flag, TCPIP=0 sets it.
constexpr NamedFlag kMariaDbFlags[] = {
    {"NAMEDPIPE", 8192},   {"TCPIP", 8192, true}, {"AUTO_RECONNECT", 4194304},
    {"NO_PROMPT", 16},     {"USE_MYCNF", 65536},  {"FORWARDONLY", 2097152},
    {"STREAMRS", 1048576}, {"NO_CACHE", 1048576}, {"NOBIGINT", 16384},
};

// MySQL Connector/ODBC's names of the OPTION bits. A data source of MariaDB's driver may carry
// them (one written for MySQL's driver, or by an administrator who knows that one): a name set
// to a number other than 0 adds its bit to the reconnect. Those that MariaDB's driver reads
// itself are judged by its rules above.
constexpr NamedFlag kMySqlFlags[] = {
    {"FOUND_ROWS", 2},
    {"BIG_PACKETS", 8},
    {"NO_PROMPT", 16},
    {"DYNAMIC_CURSOR", 32},
    {"NO_SCHEMA", 64},
    {"NO_DEFAULT_CURSOR", 128},
    {"NO_LOCALE", 256},
    {"PAD_SPACE", 512},
    {"FULL_COLUMN_NAMES", 1024},
    {"COMPRESSED_PROTO", 2048},
    {"IGNORE_SPACE", 4096},
    {"NAMED_PIPE", 8192},
    {"NO_BIGINT", 16384},
    {"NO_CATALOG", 32768},
    {"USE_MYCNF", 65536},
    {"SAFE", 131072},
    {"NO_TRANSACTIONS", 262144},
    {"LOG_QUERY", 524288},
    {"NO_CACHE", 1048576},
    {"FORWARD_CURSOR", 2097152},
    {"AUTO_RECONNECT", 4194304},
    {"AUTO_IS_NULL", 8388608},
    {"ZERO_DATE_TO_MIN", 16777216},
    {"MIN_DATE_TO_ZERO", 33554432},
    {"MULTI_STATEMENTS", 67108864},
    {"COLUMN_SIZE_S32", 134217728},
    {"NO_BINARY_RESULT", 268435456},
    {"DFLT_BIGINT_BIND_STR", 536870912},
    {"NO_I_S", 1073741824},
};

// Entries of a data source that set no flag of OPTION, so that a reconnect with OPTION keeps
// them: those of the driver manager and MariaDB Connector/ODBC's other settings (server,
// login, character set, time-outs, TLS, statement handling).
constexpr std::string_view kOtherEntries[] = {
    "DSN",           "DESCRIPTION",   "DRIVER",      "SERVER",
    "SERVERNAME",    "UID",           "USER",        "PWD",
    "PASSWORD",      "DATABASE",      "DB",          "PORT",
    "SOCKET",        "CHARSET",       "INITSTMT",    "CONN_TIMEOUT",
    "READ_TIMEOUT",  "WRITE_TIMEOUT", "TRACE",       "TRACEFILE",
    "PLUGIN_DIR",    "SAVEFILE",      "SSLKEY",      "SSLCERT",
    "SSLCA",         "SSLCAPATH",     "SSLCIPHER",   "SSLVERIFY",
    "SSLCRL",        "SSLCRLPATH",    "SSLFP",       "SSLFPLIST",
    "TLSPEERFP",     "TLSPEERFPLIST", "TLSVERSION",  "TLSKEYPWD",
    "FORCETLS",      "SERVERKEY",     "INTERACTIVE", "SCHEMANOERROR",
    "NOLOCALINFILE", "NULLISCURRENT", "ATTR",        "EDSERVER",
    "PREPONCLIENT",  "PSCACHESIZE",   "MAXCACHEKEY", "PCALLBACK",
    "RCALLBACK",     "TRUNCDT",
};

const NamedFlag* FindFlag(const auto& table, std::string_view upperName) {
  for (const NamedFlag& flag : table) {
    if (flag.name == upperName) return &flag;
  }
  return nullptr;
}

bool IsOptionEntry(std::string_view upperName) {
  return upperName == "OPTION" || upperName == "OPTIONS";
}

// An entry's name as the log line quotes it: printable, and not without end.
std::string Quoted(std::string_view name) {
  std::string text;
  for (char c : name.substr(0, 60)) {
    const auto byte = static_cast<unsigned char>(c);
    text.push_back(byte >= 0x20 && byte < 0x7F ? c : '?');
  }
  return "'" + text + "'" + (name.size() > 60 ? "..." : "");
}

// The value of the entry named upperName, "" when the data source lacks it.
std::string_view Value(const DataSourceOptions& dataSource, std::string_view upperName) {
  for (const auto& [name, value] : dataSource.entries) {
    if (support::Uppercased(Trimmed(name)) == upperName) return value;
  }
  return {};
}

// The number of the entry named upperName (OPTION or OPTIONS) into value: 0 when the data
// source lacks it or leaves it empty. False when it is no number.
bool OptionEntry(const DataSourceOptions& dataSource, std::string_view upperName,
                 unsigned long& value) {
  value = 0;
  const std::string_view text = Value(dataSource, upperName);
  return Trimmed(text).empty() || ParseNumber(text, value);
}

// Both option entries of the data source, each a number (or absent); a refusal names the one
// that is not.
struct OptionEntries {
  unsigned long option = 0;   // OPTION
  unsigned long options = 0;  // OPTIONS
  std::string notANumber;     // the name of an entry that is no number, "" when both are
};

OptionEntries ReadOptionEntries(const DataSourceOptions& dataSource) {
  OptionEntries read;
  if (!OptionEntry(dataSource, "OPTION", read.option)) read.notANumber = "OPTION";
  if (!OptionEntry(dataSource, "OPTIONS", read.options)) read.notANumber = "OPTIONS";
  return read;
}

FoundRowsPlan OptionIsNoNumber(const OptionEntries& read) {
  return NotEnsured(read.notANumber + " der Datenquelle ist keine Zahl");
}

// MariaDB's driver reconnected with OPTION=<n>: n is every flag that the data source sets,
// with found rows added.
FoundRowsPlan PlanMariaDb(const DataSourceOptions& dataSource) {
  const OptionEntries read = ReadOptionEntries(dataSource);
  if (!read.notANumber.empty()) return OptionIsNoNumber(read);
  // The driver reads both names into one value, OPTIONS first: OPTION counts only where
  // OPTIONS is absent or 0, wherever either stands in the data source.
  const unsigned long option = read.options != 0 ? read.options : read.option;
  FoundRowsPlan plan;
  if ((option & kOptionFoundRows) != 0) {
    plan.action = FoundRowsPlan::Action::kCounted;
    return plan;
  }
  // Every entry must be one the system can tell: an option it can carry over, or one that the
  // reconnect keeps by itself.
  for (const auto& [name, value] : dataSource.entries) {
    const std::string upper = support::Uppercased(Trimmed(name));
    if (IsOptionEntry(upper)) continue;
    if (FindFlag(kMariaDbFlags, upper) != nullptr || FindFlag(kMySqlFlags, upper) != nullptr) {
      unsigned long number = 0;
      if (!Trimmed(value).empty() && !ParseNumber(value, number)) {
        return NotEnsured("der Eintrag " + Quoted(name) + " der Datenquelle ist keine Zahl");
      }
      continue;
    }
    if (std::find(std::begin(kOtherEntries), std::end(kOtherEntries), upper) ==
        std::end(kOtherEntries)) {
      return NotEnsured("der Eintrag " + Quoted(name) +
                        " der Datenquelle ist unbekannt und koennte eine Option setzen, die "
                        "OPTION beim neuen Verbinden aufheben wuerde");
    }
  }
  unsigned long flags = option;
  for (const NamedFlag& flag : kMariaDbFlags) {
    unsigned long number = 0;
    if (!ParseNumber(Value(dataSource, flag.name), number)) continue;  // absent or empty
    if ((number != 0) != flag.inverse) {
      flags |= flag.bit;
    } else {
      flags &= ~flag.bit;
    }
  }
  for (const NamedFlag& flag : kMySqlFlags) {
    if (FindFlag(kMariaDbFlags, flag.name) != nullptr) continue;
    unsigned long number = 0;
    if (ParseNumber(Value(dataSource, flag.name), number) && number != 0) flags |= flag.bit;
  }
  plan.action = FoundRowsPlan::Action::kReconnect;
  plan.attribute = ";OPTION=" + std::to_string(flags | kOptionFoundRows);
  return plan;
}

}  // namespace

bool DecidesFlags(std::string_view name) {
  const std::string upper = support::Uppercased(Trimmed(name));
  return IsOptionEntry(upper) || FindFlag(kMariaDbFlags, upper) != nullptr ||
         FindFlag(kMySqlFlags, upper) != nullptr;
}

FoundRowsPlan PlanFoundRows(std::string_view driverName, const DataSourceOptions& dataSource) {
  const Driver driver = DriverFromName(driverName);
  if (driver == Driver::kUnknown) {
    return NotEnsured("der ODBC-Treiber '" + std::string(driverName.substr(0, 80)) +
                      "' ist weder MariaDB noch MySQL Connector/ODBC");
  }
  if (!dataSource.readable) {
    return NotEnsured("die Eintraege der Datenquelle sind nicht lesbar");
  }
  if (driver == Driver::kMariaDb) return PlanMariaDb(dataSource);

  // MySQL's named option adds itself to every other option, numeric or named, so a reconnect
  // with it costs nothing. The data source is taken to count found rows already only where it
  // says so by name, or where its OPTION has bit 2 and an OPTIONS beside it as well: the
  // connection counts found rows whichever of the two names the driver reads.
  const OptionEntries read = ReadOptionEntries(dataSource);
  if (!read.notANumber.empty()) return OptionIsNoNumber(read);
  const bool optionsSet = !Trimmed(Value(dataSource, "OPTIONS")).empty();
  const bool optionCounts = (read.option & kOptionFoundRows) != 0 &&
                            (!optionsSet || (read.options & kOptionFoundRows) != 0);
  FoundRowsPlan plan;
  if (optionCounts || IsTrue(Value(dataSource, "FOUND_ROWS"))) {
    plan.action = FoundRowsPlan::Action::kCounted;
    return plan;
  }
  plan.action = FoundRowsPlan::Action::kReconnect;
  plan.attribute = ";FOUND_ROWS=1";
  return plan;
}

}  // namespace db
