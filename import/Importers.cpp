#include "import/Importers.h"

#include <algorithm>
#include <map>

// How the types come together without a list kept by hand: import/CMakeLists.txt finds every
// Import<type>.cpp of import/ and writes TypeFiles.inc, one LADOMAT_TYPE_FILE(<type>) per file
// (the file name after "Import": 20P, Mnd, ...). Each such file defines the registration
// kRegistration<type>; a file without it, or with another name, fails the link with the name
// it lacks. Naming every registration here also keeps the linker from dropping a type's object
// file out of the static library, as it would drop one that nothing refers to. The order of
// the files is of no account: the registry orders the types by their own compareOrder, and
// since each registration is constant-initialized (constinit), no order of static
// initialization plays a part either.

namespace import {

#define LADOMAT_TYPE_FILE(type) extern const RegisteredType kRegistration##type;
#include "TypeFiles.inc"
#undef LADOMAT_TYPE_FILE

namespace {

#define LADOMAT_TYPE_FILE(type) &kRegistration##type,
const RegisteredType* const kTypeFiles[] = {
#include "TypeFiles.inc"
};
#undef LADOMAT_TYPE_FILE

// Sorts types by order; a tie (which the tests refuse) is broken by the code, so the order
// never depends on that of the files.
void SortBy(std::vector<const RegisteredType*>& types, int RegisteredType::*order) {
  std::sort(types.begin(), types.end(), [order](const RegisteredType* a, const RegisteredType* b) {
    return a->*order != b->*order ? a->*order < b->*order : a->code() < b->code();
  });
}

// The registrations in compare order.
const std::vector<RegisteredType>& Registered() {
  static const std::vector<RegisteredType> registered = [] {
    std::vector<const RegisteredType*> ordered(std::begin(kTypeFiles), std::end(kTypeFiles));
    SortBy(ordered, &RegisteredType::compareOrder);
    std::vector<RegisteredType> types;
    for (const RegisteredType* type : ordered) types.push_back(*type);
    return types;
  }();
  return registered;
}

}  // namespace

std::span<const RegisteredType> FileTypes() { return Registered(); }

const RegisteredType* FindFileType(std::string_view code) {
  const std::vector<RegisteredType>& types = Registered();
  const auto it = std::find_if(types.begin(), types.end(),
                               [&](const RegisteredType& entry) { return entry.code() == code; });
  return it != types.end() ? &*it : nullptr;
}

std::vector<const RegisteredType*> FileTypesInUsageOrder() {
  std::vector<const RegisteredType*> types;
  for (const RegisteredType& type : Registered()) types.push_back(&type);
  SortBy(types, &RegisteredType::usageOrder);
  return types;
}

namespace {

// The sweep's statement of a registration, or an empty text.
std::string_view SweepText(const RegisteredType& entry) {
  for (const TypeStatement& named : entry.statements) {
    if (named.role == "sweep" && named.statement != nullptr) return named.statement->text;
  }
  return {};
}

}  // namespace

const RowKey* RowKeyOf(const FileType& type) {
  static const std::map<const FileType*, RowKey> keys = [] {
    std::map<const FileType*, RowKey> made;
    for (const RegisteredType& entry : Registered()) {
      RowKey key = MakeRowKey(entry.type.layout, entry.key, SweepText(entry));
      if (!key.fields.empty()) made.emplace(&entry.type, std::move(key));
    }
    return made;
  }();
  const auto found = keys.find(&type);
  return found != keys.end() ? &found->second : nullptr;
}

Operations OperationsOf(const FileType& type) {
  Operations operations;
  operations.key = RowKeyOf(type);
  for (const RegisteredType& entry : Registered()) {
    if (&entry.type != &type) continue;
    for (const TypeStatement& named : entry.statements) {
      const std::string_view role = named.role;
      if (role == "mark") {
        operations.mark = named.operation;
      } else if (role == "sweep") {
        operations.sweep = named.operation;
      } else if (operations.write.empty() && (role.find("update") != std::string_view::npos ||
                                              role.find("insert") != std::string_view::npos)) {
        operations.write = named.operation;
      }
    }
  }
  return operations;
}

}  // namespace import
