/*
 * Flattens the statement lists of all registered file types into one table, built once on first
 * use, and looks statements up in that table by operation and role.
 */
#include "import/LadomatSQL.h"

#include "import/Importers.h"

namespace import {

const std::vector<NamedStatement>& SystemStatements() {
  static const std::vector<NamedStatement> statements = [] {
    std::vector<NamedStatement> all;
    for (const RegisteredType& type : FileTypes()) {
      for (const TypeStatement& named : type.statements) {
        all.push_back({type.code(), named.operation, named.role, named.statement});
      }
    }
    return all;
  }();
  return statements;
}

const Statement* FindStatement(std::string_view operation, std::string_view role) {
  for (const NamedStatement& named : SystemStatements()) {
    // The first match in table order wins, so if a later type repeats an operation and role pair,
    // its statement is never returned.
    if (named.operation == operation && named.role == role) return named.statement;
  }
  return nullptr;
}

}  // namespace import
