// MDT: employee detail MGSSTMDT, a row identified by MDTLiz, MDTMnd, MDTAsw, MDTDtm and
// MDTSts. Records of 102 and 106 characters, each line by its own length; only the long one
// carries MDTFcd, so a short record sets it to NULL. Update mode has no effect.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 101 of a short and 104 and 105 of a long record are not read. MDTSts is bound
// with a declared buffer of 3 bytes for its one character.
const Layout kLayout = {
    {"MDTLiz", 0, 5, true},
    {"MDTMnd", 5, 5, true},
    {"MDTAsw", 10, 13, true},
    {"MDTDtm", 23, 10, true},
    {"MDTAbe", 33, 33, true},
    {"MDTSbe", 66, 33, true},
    {"MDTSts", 99, 1, true, false, 3},
    {"MDTKrt", 100, 1, true},
    {"MDTFcd", 101, 3, true, true},
};

const FileType kType{
    "MDT",
    {106, 102},
    106,
    kLayout,
    SQL_SSTMdt_SetDelete,
    SQL_SSTMdt_Write,
    SQL_SSTMdt_Delete,
    UpdateModeEffect::kNone,
    "Fehler in SQL_SSTMdt_SetDelete(): %ld",
    "Fehler in SQL_SSTMdt_Write(): %ld",
    WriteMessageArgs::kCode,
    "Fehler in SQL_SSTMdt_Delete(): %ld",
    "%ld von %ld Datensaetze in MGSSTMDT eingefuegt",
};

}  // namespace

const FileType& FileTypeMdt() { return kType; }

int ImportMdt(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
