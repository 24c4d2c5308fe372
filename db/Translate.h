// From the embedded-SQL texts of the system to the call-level form of a backend.
//
// This is the one place where statement texts are changed on their way to a database:
//  - ":bN" placeholders become "?" (one host may stand at several placeholders);
//  - ":bN:bM" value-and-indicator pairs become one "?" bound from host N, NULL when host M
//    holds -1;
//  - the "into :bN" of a select is taken out; the select's one column goes to host N;
//  - the rewrites that MariaDB or SQLite needs come from one table per engine.
// For Oracle, and for an engine that the system does not know, only the placeholders change.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/Engine.h"

namespace db {

struct Param {
  int host;       // the host variable that gives the value
  int indicator;  // the host variable that gives its indicator, or -1
};

struct Translated {
  std::string text;           // call-level text with "?" markers
  std::vector<Param> params;  // one entry per "?", in text order
  int into = -1;              // host of "into :bN", or -1
};

// Translates one statement text (static statements and run-time texts alike) for engine
// (db/Engine.h).
Translated Translate(std::string_view statement, Engine engine);

// Whether a statement reports the rows it processed: its first word, after any leading
// whitespace, is UPDATE, DELETE or INSERT (letter case ignored). Every backend counts by this,
// and none processed is 1403.
bool CountsRows(std::string_view statement);

}  // namespace db
