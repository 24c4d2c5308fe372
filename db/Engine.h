// The database engine behind a connection, and what the system makes of it.
//
// Every recognition of the engine lives in this file (db/Engine.cpp), one function for each
// thing the system can go by:
//  - EngineFromDbmsName: the DBMS name that an ODBC driver reports once connected
//    (SQL_DBMS_NAME); this decides for the rest of the connection;
//  - EngineFromPrefixes: the driver names before the message of a failure that came before
//    the DBMS name was known (a failed connect);
//  - kEmbeddedSqlite: the embedded SQLite backend, which is what it is.
// Each gives the engine together with what it implies, so that no caller judges a name anew:
//  - engine: the rewrites that the statements get (db/Translate.h). Oracle's statements go as
//    the system writes them, and so do those of an engine the system does not know;
//  - errors: how the engine's error numbers become Oracle numbers (db/ErrorMap.h). Only the
//    embedded backend reports SQLite's own result codes; an ODBC driver for SQLite, like a
//    driver of an unknown engine, has its numbers kept out of Oracle's range.
#pragma once

#include <string_view>

namespace db {

enum class Engine {
  kOracle,
  kMariaDb,  // MariaDB and MySQL
  kSqlite,
  kUnknown,  // any other: its statements go to it unchanged, as to Oracle
};

// How the native numbers of an engine's errors are read (db/ErrorMap.h).
enum class ErrorNumbering {
  kOracle,     // Oracle numbers already
  kMariaDb,    // MariaDB and MySQL server and client errors
  kSqlite,     // SQLite extended result codes (the embedded backend)
  kOtherOdbc,  // the native numbers of any other ODBC driver
};

struct EngineDescription {
  Engine engine;
  ErrorNumbering errors;
};

// The embedded SQLite backend (db/Sqlite.h).
inline constexpr EngineDescription kEmbeddedSqlite{Engine::kSqlite, ErrorNumbering::kSqlite};

// The engine of an ODBC connection, from the DBMS name that its driver reports, letter case
// ignored: a name with "MariaDB" or "MySQL" is MariaDB, else one with "SQLite" is SQLite,
// else one with "Oracle" is Oracle; any other is kUnknown.
EngineDescription EngineFromDbmsName(std::string_view dbmsName);

// The engine behind a failure that came before the connection could tell its DBMS name,
// judged by the bracketed driver names before the message ("[unixODBC][ma-3.1.15]",
// "[Oracle][ODBC][Ora]"): MariaDB Connector/ODBC or a MariaDB or MySQL driver, else an
// Oracle driver; any other is kUnknown.
EngineDescription EngineFromPrefixes(std::string_view prefixes);

}  // namespace db
