// From the embedded-SQL texts of the system to the call-level form of a backend.
//
// This is the one place where statement texts are changed on their way to a database:
//  - ":bN" placeholders become "?" (one host may stand at several placeholders);
//  - ":bN:bM" value-and-indicator pairs become one "?" bound from host N, NULL when host M
//    holds -1;
//  - the "into :bN" of a select is taken out; the select's one column goes to host N;
//  - the rewrites that a non-Oracle engine needs come from one table per dialect.
// For Oracle only the placeholders change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {

enum class Dialect { kOracle, kMariaDb, kSqlite };

// The dialect of an ODBC connection, from the DBMS name that the driver reports
// (SQL_DBMS_NAME); an engine that is not known is treated as Oracle (nothing rewritten).
Dialect DialectFromDbmsName(std::string_view dbmsName);

struct Param {
  int host;       // the host variable that gives the value
  int indicator;  // the host variable that gives its indicator, or -1
};

struct Translated {
  std::string text;           // call-level text with "?" markers
  std::vector<Param> params;  // one entry per "?", in text order
  int into = -1;              // host of "into :bN", or -1
};

// Translates one statement text (static statements and run-time texts alike).
Translated Translate(std::string_view statement, Dialect dialect);

// Whether a statement reports the rows it processed: its first word, after any leading
// whitespace, is UPDATE, DELETE or INSERT (letter case ignored). Every backend counts by this,
// and none processed is 1403.
bool CountsRows(std::string_view statement);

}  // namespace db
