// MDT: employee detail MGSSTMDT, a row identified by MDTLiz, MDTMnd, MDTAsw, MDTDtm and
// MDTSts. Records of 102 and 106 characters, each line by its own length; only the long one
// carries MDTFcd, so a short record sets it to NULL. Update mode has no effect.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 101 of a short and 104 and 105 of a long record are not read. MDTSts is bound
// with a declared buffer of 3 bytes for its one character.
constexpr Field kLayout[] = {
    {.id = kMdtLiz, .name = "MDTLiz", .position = 0, .width = 5},
    {.id = kMdtMnd, .name = "MDTMnd", .position = 5, .width = 5},
    {.id = kMdtAsw, .name = "MDTAsw", .position = 10, .width = 13},
    {.id = kMdtDtm, .name = "MDTDtm", .position = 23, .width = 10},
    {.id = kMdtAbe, .name = "MDTAbe", .position = 33, .width = 33},
    {.id = kMdtSbe, .name = "MDTSbe", .position = 66, .width = 33},
    {.id = kMdtSts, .name = "MDTSts", .position = 99, .width = 1, .bufferSize = 3},
    {.id = kMdtKrt, .name = "MDTKrt", .position = 100, .width = 1},
    {.id = kMdtFcd, .name = "MDTFcd", .position = 101, .width = 3, .longOnly = true},
};

}  // namespace

extern const FileType kFileTypeMdt{
    .name = "MDT",
    .lengths = {106, 102},
    .layout = kLayout,
    .mark = SQL_SSTMdt_SetDelete,
    .write = SQL_SSTMdt_Write,
    .sweep = SQL_SSTMdt_Delete,
    .markMessage = "Fehler in SQL_SSTMdt_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTMdt_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTMdt_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTMDT eingefuegt",
};

}  // namespace import
