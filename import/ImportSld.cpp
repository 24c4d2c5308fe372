// SLD: balances O2002TSW, a row identified by TswIdn. The mark writes "*DEL" into TswSto;
// update mode has no effect. The first line of the file chooses its record length, 432 (with
// TswAmp) or 427, for every line of that file. The insert leaves TswAmp out for the rest of
// the process once the table turned out not to have it (LadomatSQL).
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 426 of a short and 431 of a long record is not read.
const Layout kLayout = {
    {"TswIdn", 0, 50, true},        {"TswSto", 50, 8, true},   {"Tswliz", 58, 5, true},
    {"TswMnd", 63, 5, true},        {"TswW01", 68, 8, true},   {"TswW02", 76, 10, true},
    {"TswW03", 86, 10, true},       {"TswW04", 96, 10, true},  {"TswW05", 106, 10, true},
    {"TswW06", 116, 10, true},      {"TswW07", 126, 10, true}, {"TswW08", 136, 10, true},
    {"TswW09", 146, 10, true},      {"TswW10", 156, 10, true}, {"TswW11", 166, 10, true},
    {"TswW12", 176, 10, true},      {"TswW13", 186, 10, true}, {"TswW14", 196, 10, true},
    {"TswW15", 206, 10, true},      {"TswW16", 216, 10, true}, {"TswF01", 226, 20, true},
    {"TswF02", 246, 20, true},      {"TswF03", 266, 20, true}, {"TswF04", 286, 20, true},
    {"TswF05", 306, 20, true},      {"TswF06", 326, 20, true}, {"TswF07", 346, 20, true},
    {"TswF08", 366, 20, true},      {"TswF09", 386, 20, true}, {"TswF10", 406, 20, true},
    {"TswAmp", 426, 5, true, true},
};

FileType MakeType() {
  FileType type{
      "SLD",
      {432, 427},
      432,
      kLayout,
      SQL_O2002Tsw_SetDelete,
      SQL_O2002Tsw_Write,
      SQL_O2002Tsw_Delete,
      UpdateModeEffect::kNone,
      "Fehler in SQL_O2002Tsw_SetDelete(): %ld",
      "Fehler in SQL_O2002Tsw_Write(): %ld",
      WriteMessageArgs::kCode,
      "Fehler in SQL_O2002Tsw_Delete(): %ld",
      "%ld von %ld Datensaetze in O2002TSW eingefuegt",
  };
  type.lengthChoice = LengthChoice::kPerFile;
  return type;
}

const FileType kType = MakeType();

}  // namespace

const FileType& FileTypeSld() { return kType; }

int ImportSld(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
