// Engine errors as the Oracle error numbers that the system and its operators rely on.
//
// Mapped by every backend through OracleCode; at least:
//   -1     unique key violated            -904   unknown column
//   -942   unknown table or view          -1400  NULL into a NOT NULL column
//   -12899 value too large for a column   -1017  invalid login
//   -1722  invalid number                 -1438  value larger than the column's precision
//   -3113/-3114 connection lost / not connected
//   -12154 unknown data source (net service name)
// Any other error keeps the engine's own code, moved out of Oracle's range so that it
// cannot be mistaken for an Oracle number: -(100000 + code) for MariaDB and MySQL,
// -(200000 + extended result code) for SQLite, -(300000 + native code) for an ODBC error
// of another engine (which is taken to report Oracle numbers already when it is Oracle).
// Which of these applies is the engine's ErrorNumbering (db/Engine.h).
#pragma once

#include <string_view>

#include "db/Engine.h"

namespace db {

struct EngineError {
  ErrorNumbering numbering;
  long native;                // the engine's own error number (SQLite: extended result code)
  std::string_view sqlState;  // ODBC SQLSTATE, empty where there is none
  std::string_view message;   // the engine's message
};

// The Oracle number of a failure.
int OracleCode(const EngineError& error);

// The Oracle number of an error that the table above knows by its native number (a value the
// column does not take, a key violated, ...), 0 for any other: an error of the table fails
// its statement even where a driver reports it as information only (ODBC's
// SQL_SUCCESS_WITH_INFO, or with SQL_NO_DATA). What a driver says besides, a note without
// such a number (string data cut to a host's buffer, an Oracle warning of an expiring
// password), stays information.
int RefusalCode(const EngineError& error);

}  // namespace db
