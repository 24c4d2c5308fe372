#include "db/ErrorMap.h"

#include <cstdlib>
#include <string>

#include "db/Client.h"

namespace db {
namespace {

// Engine error numbers with an Oracle counterpart that the system or its operators rely on.
struct NativeRow {
  ErrorNumbering numbering;
  long native;
  int oracle;
};

constexpr NativeRow kNativeRows[] = {
    // MariaDB and MySQL server and client errors.
    {ErrorNumbering::kMariaDb, 1062, -1},      // ER_DUP_ENTRY
    {ErrorNumbering::kMariaDb, 1586, -1},      // ER_DUP_ENTRY_WITH_KEY_NAME
    {ErrorNumbering::kMariaDb, 1054, -904},    // ER_BAD_FIELD_ERROR
    {ErrorNumbering::kMariaDb, 1146, -942},    // ER_NO_SUCH_TABLE
    {ErrorNumbering::kMariaDb, 1048, -1400},   // ER_BAD_NULL_ERROR
    {ErrorNumbering::kMariaDb, 1364, -1400},   // ER_NO_DEFAULT_FOR_FIELD
    {ErrorNumbering::kMariaDb, 1406, -12899},  // ER_DATA_TOO_LONG
    {ErrorNumbering::kMariaDb, 1045, -1017},   // ER_ACCESS_DENIED_ERROR
    {ErrorNumbering::kMariaDb, 1049, -1435},   // ER_BAD_DB_ERROR: unknown schema
    // ER_DBACCESS_DENIED_ERROR: the server answers a switch to a database that the login
    // may not see with this, whether the database exists or not; Oracle's schema switch
    // fails only for a schema that does not exist.
    {ErrorNumbering::kMariaDb, 1044, -1435},
    {ErrorNumbering::kMariaDb, 1046, -942},   // ER_NO_DB_ERROR: an unqualified table, no schema set
    // Values the column does not take, which Oracle refuses as well. In strict mode MariaDB
    // fails the statement with them; its driver reports some as information only (1265, of
    // SQLSTATE 01000), so they count wherever they stand among the diagnostics.
    {ErrorNumbering::kMariaDb, 1366, -1722},  // ER_TRUNCATED_WRONG_VALUE_FOR_FIELD: not a number
    {ErrorNumbering::kMariaDb, 1265, -1722},  // WARN_DATA_TRUNCATED, strict: "12ab" into a number
    {ErrorNumbering::kMariaDb, 1292, -1722},  // ER_TRUNCATED_WRONG_VALUE: "12ab" as a number
    {ErrorNumbering::kMariaDb, 1367, -1722},  // ER_ILLEGAL_VALUE_FOR_TYPE
    {ErrorNumbering::kMariaDb, 1918, -1722},  // ER_BAD_DATA: an illegal value to convert
    {ErrorNumbering::kMariaDb, 1264, -1438},  // ER_WARN_DATA_OUT_OF_RANGE: beyond the column
    {ErrorNumbering::kMariaDb, 1690, -1426},  // ER_DATA_OUT_OF_RANGE: numeric overflow
    {ErrorNumbering::kMariaDb, 1263, -1400},  // ER_WARN_NULL_TO_NOTNULL
    {ErrorNumbering::kMariaDb, 1142, -1031},  // ER_TABLEACCESS_DENIED_ERROR
    {ErrorNumbering::kMariaDb, 1213, -60},    // ER_LOCK_DEADLOCK
    {ErrorNumbering::kMariaDb, 1205, -30006},  // ER_LOCK_WAIT_TIMEOUT
    {ErrorNumbering::kMariaDb, 4151, -28000},  // ER_ACCOUNT_HAS_BEEN_LOCKED
    {ErrorNumbering::kMariaDb, 1927, -3113},   // ER_CONNECTION_KILLED
    {ErrorNumbering::kMariaDb, 2006, -3113},   // CR_SERVER_GONE_ERROR
    {ErrorNumbering::kMariaDb, 2013, -3113},   // CR_SERVER_LOST
    {ErrorNumbering::kMariaDb, 2055, -3113},   // CR_SERVER_LOST_EXTENDED: lost, with the system error
    {ErrorNumbering::kMariaDb, 2002, -12541},  // CR_CONNECTION_ERROR: no listener
    {ErrorNumbering::kMariaDb, 2003, -12541},  // CR_CONN_HOST_ERROR
    {ErrorNumbering::kMariaDb, 2005, -12545},  // CR_UNKNOWN_HOST
    // SQLite extended result codes.
    {ErrorNumbering::kSqlite, 2067, -1},     // SQLITE_CONSTRAINT_UNIQUE
    {ErrorNumbering::kSqlite, 1555, -1},     // SQLITE_CONSTRAINT_PRIMARYKEY
    {ErrorNumbering::kSqlite, 1299, -1400},  // SQLITE_CONSTRAINT_NOTNULL
    {ErrorNumbering::kSqlite, 275, -12899},  // SQLITE_CONSTRAINT_CHECK: the length checks
    {ErrorNumbering::kSqlite, 14, -12154},   // SQLITE_CANTOPEN: the file named is not there
    {ErrorNumbering::kSqlite, 26, -12154},   // SQLITE_NOTADB
};

// Messages of engines that report several errors under one code.
struct MessageRow {
  ErrorNumbering numbering;
  std::string_view start;
  int oracle;
};

constexpr MessageRow kMessageRows[] = {
    {ErrorNumbering::kSqlite, "no such column", -904},
    {ErrorNumbering::kSqlite, "no such table", -942},
    {ErrorNumbering::kSqlite, "unknown database", -1435},
};

// ODBC states that tell what happened whatever the engine.
struct StateRow {
  std::string_view state;
  int oracle;
};

constexpr StateRow kStateRows[] = {
    {"28000", -1017},             // invalid authorization
    {"IM002", -12154},            // data source not found
    {"08S01", -3113},             // communication link failure
    {"08003", kSqlNotConnected},  // connection not open
    {"08001", -12541},            // unable to connect
};

int OtherEngineCode(ErrorNumbering numbering, long native) {
  long n = std::labs(native);
  switch (numbering) {
    case ErrorNumbering::kOracle:
      return native != 0 ? -static_cast<int>(n) : -300000;
    case ErrorNumbering::kMariaDb:
      return -static_cast<int>(100000 + n);
    case ErrorNumbering::kSqlite:
      return -static_cast<int>(200000 + n);
    case ErrorNumbering::kOtherOdbc:
      return -static_cast<int>(300000 + n);
  }
  return -300000;
}

}  // namespace

int RefusalCode(const EngineError& error) {
  for (const NativeRow& row : kNativeRows) {
    if (row.numbering == error.numbering && row.native == error.native) return row.oracle;
  }
  return 0;
}

int OracleCode(const EngineError& error) {
  // Messages that carry an Oracle number themselves ("ORA-01861: ...", raised by the
  // SQLite stand-ins of Oracle functions) keep it.
  if (error.message.substr(0, 4) == "ORA-") {
    int number = std::atoi(std::string(error.message.substr(4, 5)).c_str());
    if (number > 0) return -number;
  }
  for (const NativeRow& row : kNativeRows) {
    if (row.numbering == error.numbering && row.native == error.native) return row.oracle;
  }
  for (const MessageRow& row : kMessageRows) {
    if (row.numbering == error.numbering &&
        error.message.substr(0, row.start.size()) == row.start) {
      return row.oracle;
    }
  }
  if (error.numbering != ErrorNumbering::kOracle || error.native == 0) {
    for (const StateRow& row : kStateRows) {
      if (row.state == error.sqlState) return row.oracle;
    }
  }
  return OtherEngineCode(error.numbering, error.native);
}

}  // namespace db
