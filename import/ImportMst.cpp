// MST: employee status MGSSTMST, a row identified by MSTLiz, MSTMnd, MSTAsw, MSTVbi, MSTKst and
// MSTSts. Records of 203 and 211 characters, each line by its own length; only the long one
// carries MSTUh1 and MSTFcd. Update mode has no effect.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 202 of a short and 209 and 210 of a long record are not read. MSTSts is bound
// with a declared buffer of 3 bytes for its one character.
constexpr Field kLayout[] = {
    {.id = kMstLiz, .name = "MSTLiz", .position = 0, .width = 5},
    {.id = kMstMnd, .name = "MSTMnd", .position = 5, .width = 5},
    {.id = kMstAsw, .name = "MSTAsw", .position = 10, .width = 13},
    {.id = kMstSts, .name = "MSTSts", .position = 23, .width = 1, .bufferSize = 3},
    {.id = kMstVbi, .name = "MSTVbi", .position = 24, .width = 23},
    {.id = kMstAbe, .name = "MSTAbe", .position = 47, .width = 33},
    {.id = kMstSbe, .name = "MSTSbe", .position = 80, .width = 33},
    {.id = kMstKrt, .name = "MSTKrt", .position = 113, .width = 1},
    {.id = kMstKst, .name = "MSTKst", .position = 114, .width = 50},
    {.id = kMstVon, .name = "MSTVon", .position = 164, .width = 8},
    {.id = kMstAbt, .name = "MSTAbt", .position = 172, .width = 30},
    {.id = kMstUh1, .name = "MSTUh1", .position = 202, .width = 4, .longOnly = true},
    {.id = kMstFcd, .name = "MSTFcd", .position = 206, .width = 3, .longOnly = true},
};

}  // namespace

extern const FileType kFileTypeMst{
    .name = "MST",
    .lengths = {211, 203},
    .layout = kLayout,
    .mark = SQL_SSTMst_SetDelete,
    .write = SQL_SSTMst_Write,
    .sweep = SQL_SSTMst_Delete,
    .markMessage = "Fehler in SQL_SSTMst_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTMst_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTMst_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTMST eingefuegt",
};

}  // namespace import
