// The registered file types as the tests that go through every one of them take them: the
// codes that parameterize their suites, and the table that each type imports into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/Importers.h"

namespace testing_support {

// The codes of the registered file types in the order of the registry ("20P", "35P", ...):
// the parameters of a suite that tests every type, each a valid test name.
std::vector<std::string> RegisteredTypeCodes();

// The description of a registered type; throws for a code that names none.
const import::FileType& RegisteredFileType(std::string_view code);

// The table that a type imports into, as its closing line names it ("MGSST20P", "Gzs112Gzd")
// in the log of its sample in samples/expected; the tables of both databases take the name in
// any letter case. The type marks and sweeps the rows of this table alone.
std::string ImportTable(std::string_view code);

// Whether a run of the type, in update mode or not, marks every row of its table, and whether
// it deletes the rows that carry the mark, as the type's registered description declares.
bool RunMarks(const import::FileType& type, bool updateMode);
bool RunSweeps(const import::FileType& type, bool updateMode);

}  // namespace testing_support
