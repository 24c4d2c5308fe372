// MND: client master GZS112GZD, a row identified by GzdLiz and GzdNum. The mark sets the
// status GzdSta to 4 and the sweep deletes the rows still at 4, in every run: update mode
// has no effect. A record writes its own status, so a record with status 4 is written and
// then swept in the same run, and one with an empty status (NULL) survives.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 129 is not read: it holds the line break of a line of 129 characters.
const Layout kLayout = {
    {"GzdLiz", 0, 5, true},  {"GzdNum", 5, 5, true},   {"GzdNam", 10, 50, true},
    {"GzdSta", 60, 5, true}, {"GzdDat", 65, 14, true}, {"GzdErf", 79, 50, true},
};

const FileType kType{
    "MND",
    {130, 0},
    130,
    kLayout,
    SQL_Gzs112Gzd_SetDelete,
    SQL_Gzs112Gzd_Write,
    SQL_Gzs112Mnd_Delete,
    UpdateModeEffect::kNone,
    "Fehler in SQL_Gzs112Gzd_SetDelete(): %ld",
    "Fehler in SQL_Gzs112Gzd_Write: %d. Satz: '%s' ",
    WriteMessageArgs::kCodeAndLine,
    "Fehler in SQL_Gzs112Mnd_Delete(): %ld",
    "%ld von %ld Datensaetze in Gzs112Gzd eingefuegt",
};

}  // namespace

const FileType& FileTypeMnd() { return kType; }

int ImportMnd(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
