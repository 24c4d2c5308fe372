// The importer of each file type, and the dispatch table of the run.
#pragma once

#include <string_view>

#include "import/Cycle.h"

namespace import {

int Import20P(support::TextFile& file, const ImportContext& context);
int Import35P(support::TextFile& file, const ImportContext& context);
int Import41P(support::TextFile& file, const ImportContext& context);
int ImportMnd(support::TextFile& file, const ImportContext& context);

// The description of each type, for the checks of the layout tables.
const FileType& FileType20P();
const FileType& FileType35P();
const FileType& FileType41P();
const FileType& FileTypeMnd();

struct ImporterEntry {
  std::string_view fileType;  // upper case, as the run compares it
  Importer importer;
};

// The file types in the order in which the run compares them.
extern const ImporterEntry kImporters[4];

}  // namespace import
