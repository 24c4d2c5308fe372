// The file types of the system: the one table that registers them, and the dispatch of the
// run.
#pragma once

#include <span>
#include <string_view>

#include "import/Cycle.h"

namespace import {

// One registered file type: its description and the importer that runs the cycle with it.
struct RegisteredType {
  const FileType& type;
  Importer importer;

  std::string_view code() const { return type.name; }  // upper case, as the run compares it
};

// Every file type, in the order in which the run compares them with the type argument.
std::span<const RegisteredType> FileTypes();

// The registered type with this code (upper case), or nullptr.
const RegisteredType* FindFileType(std::string_view code);

// What the run dispatches on: a type code and the importer that imports a file of it. The
// run takes them from FileTypes(); tests put importers of their own in place.
struct ImporterEntry {
  std::string_view fileType;  // upper case, as the run compares it
  Importer importer;
};

}  // namespace import
