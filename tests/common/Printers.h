// How a failing assertion shows the results of the system: by name ("kReadFailed"), not as
// the bytes of an enumeration ("4-byte object <03-00 00-00>"), and a failure's value field by
// field. GoogleTest finds each PrintTo in the namespace of its type. The precompiled header of
// the tests (tests/CMakeLists.txt) includes this header in every test source, so that every
// test program prints a value one way.
#pragma once

#include <ostream>

#include "db/Engine.h"
#include "db/FoundRows.h"
#include "db/SQLHlp.h"
#include "import/Cycle.h"

namespace import {
void PrintTo(ImportStatus status, std::ostream* out);
void PrintTo(RecordResult result, std::ostream* out);
void PrintTo(ImportError::Kind kind, std::ostream* out);
void PrintTo(DeleteLimit::Kind kind, std::ostream* out);
// The kind and every field that is set: "{kWrite, line 2, operation SQL_MGSST20P_Write, code
// -1, message "...", engineText "..."}".
void PrintTo(const ImportError& error, std::ostream* out);
// "note \"...\"" or "\"...\"".
void PrintTo(const LogLine& line, std::ostream* out);
}  // namespace import

namespace db {
void PrintTo(ReconnectResult result, std::ostream* out);
void PrintTo(CommitResult result, std::ostream* out);
void PrintTo(Engine engine, std::ostream* out);
void PrintTo(FoundRowsPlan::Action action, std::ostream* out);
}  // namespace db
