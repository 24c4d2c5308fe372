// 41P: terminal table MGSST41P. A row is identified by seven of its eight text columns; the
// import replaces M41Bis and the time of the last write, M41Dat, which carries the mark
// 1900-01-01 from the mark to the sweep.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

const Layout kLayout = {
    {"M41Trm", 0, 255, true}, {"M41Fir", 255, 3, true}, {"M41Zpl", 258, 3, true},
    {"M41Wnr", 261, 2, true}, {"M41Zzo", 263, 5, true}, {"M41Tnr", 268, 1, true},
    {"M41Von", 269, 4, true}, {"M41Bis", 273, 4, true}, {"(rest)", 277, 1, false},
};

const FileType kType{
    "41P",
    {278, 0},
    278,
    kLayout,
    SQL_MGSST41P_SetDelete,
    SQL_MGSST41P_Write,
    SQL_SST41P_Delete,
    UpdateModeEffect::kNoMarkNoSweep,
    "Fehler in SQL_MGSST41P_SetDelete(): %ld",
    "Fehler in SQL_MGSST41P_Write: %d. Satz: '%s' ",
    WriteMessageArgs::kCodeAndLine,
    "Fehler in SQL_SST41P_Delete(): %ld",
    "%ld von %ld Datensaetze in MGSST41P eingefuegt",
};

}  // namespace

const FileType& FileType41P() { return kType; }

int Import41P(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
