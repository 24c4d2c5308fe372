// 20P: terminal table MGSST20P. A row is identified by five of its six text columns; the
// import replaces M20Ofb and the time of the last write, M20Dat, which carries the mark
// 1900-01-01 from the mark to the sweep.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Only the first three fields are trimmed: trailing blanks of the others are part of the
// stored and compared values.
constexpr Field kLayout[] = {
    {.id = k20PTrm, .name = "M20Trm", .position = 0, .width = 255},
    {.id = k20PSch, .name = "M20Sch", .position = 255, .width = 2},
    {.id = k20PTg1, .name = "M20Tg1", .position = 257, .width = 1},
    {.id = k20PZz2, .name = "M20Zz2", .position = 258, .width = 5, .trimmed = false},
    {.id = k20POfv, .name = "M20Ofv", .position = 263, .width = 4, .trimmed = false},
    {.id = k20POfb, .name = "M20Ofb", .position = 267, .width = 4, .trimmed = false},
    {.id = k20PRest, .name = "(rest)", .position = 271, .width = 1, .trimmed = false},
};

}  // namespace

extern const FileType kFileType20P{
    .name = "20P",
    .lengths = {272, 0},
    .layout = kLayout,
    .mark = SQL_MGSST20P_SetDelete,
    .write = SQL_MGSST20P_Write,
    .sweep = SQL_SST20P_Delete,
    .updateMode = UpdateModeEffect::kNoMarkNoSweep,
    .markMessage = "Fehler in SQL_MGSST20P_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_MGSST20P_Write: %d. Satz: '%s' ",
    .writeArgs = WriteMessageArgs::kCodeAndLine,
    .sweepMessage = "Fehler in SQL_SST20P_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSST20P eingefuegt",
};

}  // namespace import
