// MND: client master GZS112GZD, a row identified by GzdLiz and GzdNum. The mark sets the
// status GzdSta to 4 and the sweep deletes the rows still at 4, in every run: update mode
// has no effect. A record writes its own status, so a record with status 4 is written and
// then swept in the same run, and one with an empty status (NULL) survives.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 129 is not read: it holds the line break of a line of 129 characters.
constexpr Field kLayout[] = {
    {.id = kMndLiz, .name = "GzdLiz", .position = 0, .width = 5},
    {.id = kMndNum, .name = "GzdNum", .position = 5, .width = 5},
    {.id = kMndNam, .name = "GzdNam", .position = 10, .width = 50},
    {.id = kMndSta, .name = "GzdSta", .position = 60, .width = 5},
    {.id = kMndDat, .name = "GzdDat", .position = 65, .width = 14},
    {.id = kMndErf, .name = "GzdErf", .position = 79, .width = 50},
};

}  // namespace

extern const FileType kFileTypeMnd{
    .name = "MND",
    .lengths = {130, 0},
    .layout = kLayout,
    .mark = SQL_Gzs112Gzd_SetDelete,
    .write = SQL_Gzs112Gzd_Write,
    .sweep = SQL_Gzs112Mnd_Delete,
    .markMessage = "Fehler in SQL_Gzs112Gzd_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_Gzs112Gzd_Write: %d. Satz: '%s' ",
    .writeArgs = WriteMessageArgs::kCodeAndLine,
    .sweepMessage = "Fehler in SQL_Gzs112Mnd_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in Gzs112Gzd eingefuegt",
};

}  // namespace import
