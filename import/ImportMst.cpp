// MST: employee status MGSSTMST, a row identified by MSTLiz, MSTMnd, MSTAsw, MSTVbi, MSTKst and
// MSTSts. Records of 203 and 211 characters, each line by its own length; only the long one
// carries MSTUh1 and MSTFcd. Update mode has no effect.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 202 of a short and 209 and 210 of a long record are not read. MSTSts is bound
// with a declared buffer of 3 bytes for its one character.
const Layout kLayout = {
    {"MSTLiz", 0, 5, true},         {"MSTMnd", 5, 5, true},
    {"MSTAsw", 10, 13, true},       {"MSTSts", 23, 1, true, false, 3},
    {"MSTVbi", 24, 23, true},       {"MSTAbe", 47, 33, true},
    {"MSTSbe", 80, 33, true},       {"MSTKrt", 113, 1, true},
    {"MSTKst", 114, 50, true},      {"MSTVon", 164, 8, true},
    {"MSTAbt", 172, 30, true},      {"MSTUh1", 202, 4, true, true},
    {"MSTFcd", 206, 3, true, true},
};

const FileType kType{
    "MST",
    {211, 203},
    211,
    kLayout,
    SQL_SSTMst_SetDelete,
    SQL_SSTMst_Write,
    SQL_SSTMst_Delete,
    UpdateModeEffect::kNone,
    "Fehler in SQL_SSTMst_SetDelete(): %ld",
    "Fehler in SQL_SSTMst_Write(): %ld",
    WriteMessageArgs::kCode,
    "Fehler in SQL_SSTMst_Delete(): %ld",
    "%ld von %ld Datensaetze in MGSSTMST eingefuegt",
};

}  // namespace

const FileType& FileTypeMst() { return kType; }

int ImportMst(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
