// The importer of each file type, and the dispatch table of the run.
#pragma once

#include <string_view>
#include <vector>

#include "import/Cycle.h"

namespace import {

int Import20P(support::TextFile& file, const ImportContext& context);
int Import35P(support::TextFile& file, const ImportContext& context);
int Import41P(support::TextFile& file, const ImportContext& context);
int ImportMnd(support::TextFile& file, const ImportContext& context);
int ImportIdn(support::TextFile& file, const ImportContext& context);
int ImportSld(support::TextFile& file, const ImportContext& context);
int ImportKst(support::TextFile& file, const ImportContext& context);
int ImportBkl(support::TextFile& file, const ImportContext& context);
int ImportFtg(support::TextFile& file, const ImportContext& context);
int ImportMst(support::TextFile& file, const ImportContext& context);
int ImportMdt(support::TextFile& file, const ImportContext& context);
int ImportFcd(support::TextFile& file, const ImportContext& context);

// The description of each type, for the checks of the layout tables.
const FileType& FileType20P();
const FileType& FileType35P();
const FileType& FileType41P();
const FileType& FileTypeMnd();
const FileType& FileTypeIdn();
const FileType& FileTypeSld();
const FileType& FileTypeKst();
const FileType& FileTypeBkl();
const FileType& FileTypeFtg();
const FileType& FileTypeMst();
const FileType& FileTypeMdt();
const FileType& FileTypeFcd();

// Every file type's description, in the order of kImporters.
std::vector<const FileType*> AllFileTypes();

struct ImporterEntry {
  std::string_view fileType;  // upper case, as the run compares it
  Importer importer;
};

// The file types in the order in which the run compares them.
extern const ImporterEntry kImporters[12];

}  // namespace import
