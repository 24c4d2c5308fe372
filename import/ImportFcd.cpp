// FCD: function codes MGSSTFCD, a row identified by FCDLiz, FCDMnd and FCDNum. Records of 65
// and 77 characters, each line by its own length; only the long one carries FCDTyp and
// FCDFcd, so a short record sets both to NULL. Update mode has no effect.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// The short layout reads all 65 positions: a line of 64 characters keeps its line break at
// the end of FCDTxt. Positions 75 and 76 of a long record are not read.
const Layout kLayout = {
    {"FCDLiz", 0, 5, true},        {"FCDMnd", 5, 5, true},   {"FCDNum", 10, 3, true},
    {"FCDKrt", 13, 2, true},       {"FCDTxt", 15, 50, true}, {"FCDTyp", 65, 5, true, true},
    {"FCDFcd", 70, 5, true, true},
};

const FileType kType{
    "FCD",
    {77, 65},
    77,
    kLayout,
    SQL_SSTFcd_SetDelete,
    SQL_SSTFcd_Write,
    SQL_SSTFcd_Delete,
    UpdateModeEffect::kNone,
    "Fehler in SQL_SSTFcd_SetDelete(): %ld",
    "Fehler in SQL_SSTFcd_Write(): %ld",
    WriteMessageArgs::kCode,
    "Fehler in SQL_SSTFcd_Delete(): %ld",
    "%ld von %ld Datensaetze in MGSSTFCD eingefuegt",
};

}  // namespace

const FileType& FileTypeFcd() { return kType; }

int ImportFcd(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
