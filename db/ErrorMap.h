// Engine errors as the Oracle error numbers that the system and its operators rely on.
//
// Mapped by every backend through OracleCode; at least:
//   -1     unique key violated            -904   unknown column
//   -942   unknown table or view          -1400  NULL into a NOT NULL column
//   -12899 value too large for a column   -1017  invalid login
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

int OracleCode(const EngineError& error);

}  // namespace db
