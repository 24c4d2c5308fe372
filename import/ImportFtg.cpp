// FTG: holidays MGSSTFTG, a row identified by FTGTrm, FTGDtm, FTGLiz, FTGMnd and FTGKAL.
// Records of 299 and 303 characters, each line by its own length; only the long one carries
// FTGKAL, so a short record (FTGKAL NULL) never finds its row and is inserted anew. Update
// mode has no effect. Its length message ends with a blank.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 298 of a short and 301 and 302 of a long record are not read.
constexpr Field kLayout[] = {
    {.id = kFtgTrm, .name = "FTGTrm", .position = 0, .width = 255},
    {.id = kFtgLiz, .name = "FTGLiz", .position = 255, .width = 5},
    {.id = kFtgMnd, .name = "FTGMnd", .position = 260, .width = 5},
    {.id = kFtgJhr, .name = "FTGJhr", .position = 265, .width = 4},
    {.id = kFtgDtm, .name = "FTGDtm", .position = 269, .width = 8},
    {.id = kFtgTxt, .name = "FTGTxt", .position = 277, .width = 20},
    {.id = kFtgKrt, .name = "FTGKrt", .position = 297, .width = 1},
    {.id = kFtgKal, .name = "FTGKAL", .position = 298, .width = 3, .longOnly = true},
};

}  // namespace

extern const FileType kFileTypeFtg{
    .name = "FTG",
    .lengths = {303, 299},
    .layout = kLayout,
    .mark = SQL_SSTFtg_SetDelete,
    .write = SQL_SSTFtg_Write,
    .sweep = SQL_SSTFtg_Delete,
    .markMessage = "Fehler in SQL_SSTFtg_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTFtg_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTFtg_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTFTG eingefuegt",
    .lengthMessage = "Falsche Satzlaenge! '%s' Laenge Soll/Ist (%ld/%ld) ",
};

}  // namespace import
