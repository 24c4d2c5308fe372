#include "db/ErrorMap.h"

#include <cstdlib>
#include <string>

#include "db/Client.h"

namespace db {
namespace {

// Engine error numbers with an Oracle counterpart that the system or its operators rely on.
struct NativeRow {
  Engine engine;
  long native;
  int oracle;
};

constexpr NativeRow kNativeRows[] = {
    // MariaDB and MySQL server and client errors.
    {Engine::kMariaDb, 1062, -1},      // ER_DUP_ENTRY
    {Engine::kMariaDb, 1586, -1},      // ER_DUP_ENTRY_WITH_KEY_NAME
    {Engine::kMariaDb, 1054, -904},    // ER_BAD_FIELD_ERROR
    {Engine::kMariaDb, 1146, -942},    // ER_NO_SUCH_TABLE
    {Engine::kMariaDb, 1048, -1400},   // ER_BAD_NULL_ERROR
    {Engine::kMariaDb, 1364, -1400},   // ER_NO_DEFAULT_FOR_FIELD
    {Engine::kMariaDb, 1406, -12899},  // ER_DATA_TOO_LONG
    {Engine::kMariaDb, 1045, -1017},   // ER_ACCESS_DENIED_ERROR
    {Engine::kMariaDb, 1049, -1435},   // ER_BAD_DB_ERROR: unknown schema
    // ER_DBACCESS_DENIED_ERROR: the server answers a switch to a database that the login
    // may not see with this, whether the database exists or not; Oracle's schema switch
    // fails only for a schema that does not exist.
    {Engine::kMariaDb, 1044, -1435},
    {Engine::kMariaDb, 1046, -942},    // ER_NO_DB_ERROR: an unqualified table, no schema set
    {Engine::kMariaDb, 1366, -1722},   // ER_TRUNCATED_WRONG_VALUE_FOR_FIELD: not a number
    {Engine::kMariaDb, 1265, -1722},   // WARN_DATA_TRUNCATED, strict: "12ab" into a number
    {Engine::kMariaDb, 1142, -1031},   // ER_TABLEACCESS_DENIED_ERROR
    {Engine::kMariaDb, 1213, -60},     // ER_LOCK_DEADLOCK
    {Engine::kMariaDb, 1205, -30006},  // ER_LOCK_WAIT_TIMEOUT
    {Engine::kMariaDb, 4151, -28000},  // ER_ACCOUNT_HAS_BEEN_LOCKED
    {Engine::kMariaDb, 1927, -3113},   // ER_CONNECTION_KILLED
    {Engine::kMariaDb, 2006, -3113},   // CR_SERVER_GONE_ERROR
    {Engine::kMariaDb, 2013, -3113},   // CR_SERVER_LOST
    {Engine::kMariaDb, 2002, -12541},  // CR_CONNECTION_ERROR: no listener
    {Engine::kMariaDb, 2003, -12541},  // CR_CONN_HOST_ERROR
    {Engine::kMariaDb, 2005, -12545},  // CR_UNKNOWN_HOST
    // SQLite extended result codes.
    {Engine::kSqlite, 2067, -1},     // SQLITE_CONSTRAINT_UNIQUE
    {Engine::kSqlite, 1555, -1},     // SQLITE_CONSTRAINT_PRIMARYKEY
    {Engine::kSqlite, 1299, -1400},  // SQLITE_CONSTRAINT_NOTNULL
    {Engine::kSqlite, 275, -12899},  // SQLITE_CONSTRAINT_CHECK: the length checks
    {Engine::kSqlite, 14, -12154},   // SQLITE_CANTOPEN: the file named is not there
    {Engine::kSqlite, 26, -12154},   // SQLITE_NOTADB
};

// Messages of engines that report several errors under one code.
struct MessageRow {
  Engine engine;
  std::string_view start;
  int oracle;
};

constexpr MessageRow kMessageRows[] = {
    {Engine::kSqlite, "no such column", -904},
    {Engine::kSqlite, "no such table", -942},
    {Engine::kSqlite, "unknown database", -1435},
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

int OtherEngineCode(Engine engine, long native) {
  long n = std::labs(native);
  switch (engine) {
    case Engine::kOracle:
      return native != 0 ? -static_cast<int>(n) : -300000;
    case Engine::kMariaDb:
      return -static_cast<int>(100000 + n);
    case Engine::kSqlite:
      return -static_cast<int>(200000 + n);
    case Engine::kOtherOdbc:
      return -static_cast<int>(300000 + n);
  }
  return -300000;
}

}  // namespace

int OracleCode(const EngineError& error) {
  // Messages that carry an Oracle number themselves ("ORA-01861: ...", raised by the
  // SQLite stand-ins of Oracle functions) keep it.
  if (error.message.substr(0, 4) == "ORA-") {
    int number = std::atoi(std::string(error.message.substr(4, 5)).c_str());
    if (number > 0) return -number;
  }
  for (const NativeRow& row : kNativeRows) {
    if (row.engine == error.engine && row.native == error.native) return row.oracle;
  }
  for (const MessageRow& row : kMessageRows) {
    if (row.engine == error.engine && error.message.substr(0, row.start.size()) == row.start) {
      return row.oracle;
    }
  }
  if (error.engine != Engine::kOracle || error.native == 0) {
    for (const StateRow& row : kStateRows) {
      if (row.state == error.sqlState) return row.oracle;
    }
  }
  return OtherEngineCode(error.engine, error.native);
}

}  // namespace db
