// 20P: terminal table MGSST20P. A row is identified by five of its six text columns; the
// import replaces M20Ofb and the time of the last write, M20Dat, which carries the mark
// 1900-01-01 from the mark to the sweep.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Only the first three fields are trimmed: trailing blanks of the others are part of the
// stored and compared values.
const Layout kLayout = {
    {"M20Trm", 0, 255, true},  {"M20Sch", 255, 2, true},  {"M20Tg1", 257, 1, true},
    {"M20Zz2", 258, 5, false}, {"M20Ofv", 263, 4, false}, {"M20Ofb", 267, 4, false},
    {"(rest)", 271, 1, false},
};

const FileType kType{
    "20P",
    {272, 0},
    272,
    kLayout,
    SQL_MGSST20P_SetDelete,
    SQL_MGSST20P_Write,
    SQL_SST20P_Delete,
    UpdateModeEffect::kNoMarkNoSweep,
    "Fehler in SQL_MGSST20P_SetDelete(): %ld",
    "Fehler in SQL_MGSST20P_Write: %d. Satz: '%s' ",
    WriteMessageArgs::kCodeAndLine,
    "Fehler in SQL_SST20P_Delete(): %ld",
    "%ld von %ld Datensaetze in MGSST20P eingefuegt",
};

}  // namespace

const FileType& FileType20P() { return kType; }

int Import20P(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
