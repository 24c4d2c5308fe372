// How a failing assertion shows the results of the system: by name ("kReadFailed"), not as
// the bytes of an enumeration ("4-byte object <03-00 00-00>"). GoogleTest finds each PrintTo
// in the namespace of its type. The precompiled header of the tests (tests/CMakeLists.txt)
// includes this header in every test source, so that every test program prints a value one
// way.
#pragma once

#include <ostream>

#include "db/SQLHlp.h"
#include "import/Cycle.h"

namespace import {
void PrintTo(ImportStatus status, std::ostream* out);
void PrintTo(RecordResult result, std::ostream* out);
}  // namespace import

namespace db {
void PrintTo(ReconnectResult result, std::ostream* out);
void PrintTo(CommitResult result, std::ostream* out);
}  // namespace db
