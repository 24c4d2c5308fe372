// FCD: function codes MGSSTFCD, a row identified by FCDLiz, FCDMnd and FCDNum. Records of 65
// and 77 characters, each line by its own length; only the long one carries FCDTyp and
// FCDFcd, so a short record sets both to NULL. Update mode has no effect.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// The short layout reads all 65 positions: a line of 64 characters keeps its line break at
// the end of FCDTxt. Positions 75 and 76 of a long record are not read.
constexpr Field kLayout[] = {
    {.id = kFcdLiz, .name = "FCDLiz", .position = 0, .width = 5},
    {.id = kFcdMnd, .name = "FCDMnd", .position = 5, .width = 5},
    {.id = kFcdNum, .name = "FCDNum", .position = 10, .width = 3},
    {.id = kFcdKrt, .name = "FCDKrt", .position = 13, .width = 2},
    {.id = kFcdTxt, .name = "FCDTxt", .position = 15, .width = 50},
    {.id = kFcdTyp, .name = "FCDTyp", .position = 65, .width = 5, .longOnly = true},
    {.id = kFcdFcd, .name = "FCDFcd", .position = 70, .width = 5, .longOnly = true},
};

}  // namespace

extern const FileType kFileTypeFcd{
    .name = "FCD",
    .lengths = {77, 65},
    .layout = kLayout,
    .mark = SQL_SSTFcd_SetDelete,
    .write = SQL_SSTFcd_Write,
    .sweep = SQL_SSTFcd_Delete,
    .markMessage = "Fehler in SQL_SSTFcd_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTFcd_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTFcd_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTFCD eingefuegt",
};

}  // namespace import
