// The statements of the system: every statement of every registered file type, named by its
// type, the operation that runs it and its role there. Each type lists its own in its
// Import<type>.cpp (RegisteredType::statements); the checks of the layouts bind them by name,
// and the tests of the backends run them as the system does.
#pragma once

#include <string_view>
#include <vector>

#include "import/Record.h"

namespace import {

struct NamedStatement {
  std::string_view fileType;   // "20P"
  std::string_view operation;  // as the failure message names it: "SQL_MGSST20P_Write"
  std::string_view role;       // "mark", "sweep", "update", "insert", "update extended", ...
  const Statement* statement;
};

// The statements of the registered types, the types in compare order, each type's in the order
// in which it lists them.
const std::vector<NamedStatement>& SystemStatements();

// The statement of operation with role, or nullptr.
const Statement* FindStatement(std::string_view operation, std::string_view role);

}  // namespace import
