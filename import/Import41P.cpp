// 41P: terminal table MGSST41P. A row is identified by seven of its eight text columns; the
// import replaces M41Bis and the time of the last write, M41Dat, which carries the mark
// 1900-01-01 from the mark to the sweep.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

constexpr Field kLayout[] = {
    {.id = k41PTrm, .name = "M41Trm", .position = 0, .width = 255},
    {.id = k41PFir, .name = "M41Fir", .position = 255, .width = 3},
    {.id = k41PZpl, .name = "M41Zpl", .position = 258, .width = 3},
    {.id = k41PWnr, .name = "M41Wnr", .position = 261, .width = 2},
    {.id = k41PZzo, .name = "M41Zzo", .position = 263, .width = 5},
    {.id = k41PTnr, .name = "M41Tnr", .position = 268, .width = 1},
    {.id = k41PVon, .name = "M41Von", .position = 269, .width = 4},
    {.id = k41PBis, .name = "M41Bis", .position = 273, .width = 4},
    {.id = k41PRest, .name = "(rest)", .position = 277, .width = 1, .trimmed = false},
};

}  // namespace

extern const FileType kFileType41P{
    .name = "41P",
    .lengths = {278, 0},
    .layout = kLayout,
    .mark = SQL_MGSST41P_SetDelete,
    .write = SQL_MGSST41P_Write,
    .sweep = SQL_SST41P_Delete,
    .updateMode = UpdateModeEffect::kNoMarkNoSweep,
    .markMessage = "Fehler in SQL_MGSST41P_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_MGSST41P_Write: %d. Satz: '%s' ",
    .writeArgs = WriteMessageArgs::kCodeAndLine,
    .sweepMessage = "Fehler in SQL_SST41P_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSST41P eingefuegt",
};

}  // namespace import
