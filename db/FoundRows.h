// Rows matched, not rows changed: the system's "no row found" (1403) after an UPDATE decides
// between keeping a row and inserting it again. MariaDB and MySQL report the rows an UPDATE
// changed unless the client asks for found rows at its connect (Connector/ODBC: bit 2 of the
// data source's OPTION, or MySQL's FOUND_ROWS=1). An update that finds its row unchanged
// would then count 0, and the record would be inserted a second time.
//
// The ODBC backend reads the data source's own options and, where found rows are not among
// them, connects again with them added; where it cannot be sure, it does not import.
//
// MariaDB Connector/ODBC knows no named found-rows option: the connection is made again with
// OPTION=<n>, and that value replaces every flag of the data source, those it sets in OPTION
// and those it sets by name (USE_MYCNF=1, NO_PROMPT=1, ...). n is therefore the data source's
// whole set of flags, as the driver reads them, with found rows added; a data source with an
// entry whose effect on the flags the system cannot tell is not used. The driver reads the
// numeric flags under two names, OPTIONS and its alias OPTION, into one value: OPTIONS where it
// is not 0, else OPTION, whatever their order in the data source.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// What the data source holds, as the ODBC installer reads it.
struct DataSourceOptions {
  bool readable = false;  // the data source's entries could be read (it names its driver)
  // Every entry of the data source with its value, in the installer's order. The value of an
  // entry that decides nothing about the driver's flags may be left empty.
  std::vector<std::pair<std::string, std::string>> entries;
};

// Bit 2 of Connector/ODBC's OPTION: FLAG_FOUND_ROWS.
inline constexpr unsigned long kOptionFoundRows = 2;

struct FoundRowsPlan {
  enum class Action {
    kCounted,     // the connection already counts found rows
    kReconnect,   // connect again with `attribute` appended to the connection text
    kNotEnsured,  // found rows cannot be ensured: do not import
  };
  Action action = Action::kNotEnsured;
  std::string attribute;  // kReconnect: ";OPTION=<n>" or ";FOUND_ROWS=1"
  std::string reason;     // kNotEnsured: why, in German, for the log
};

// The plan for a connection to MariaDB or MySQL through the driver of that name
// (SQL_DRIVER_NAME: "libmaodbc.so", "maodbc.dll", "libmyodbc8a.so", "myodbc8w.dll", ...).
FoundRowsPlan PlanFoundRows(std::string_view driverName, const DataSourceOptions& dataSource);

// Whether PlanFoundRows needs the value of the entry named name (letter case ignored): the
// option entries, named flags among them. The others are judged by their names alone.
bool DecidesFlags(std::string_view name);

}  // namespace db
