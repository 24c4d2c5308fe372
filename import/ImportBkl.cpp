// BKL: assignments of identities to booking classes, GZS301AWB, a row identified by AwbAsw,
// AwbBkl, AwbLiz and AwbMnd. The mark sets AWBSTA to 4, a record writes 1, the sweep deletes
// the rows still at 4. Update mode skips the mark only: the sweep then deletes just the rows
// that were at 4 before the run and that the file did not write.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 66 is not read.
constexpr Field kLayout[] = {
    {.id = kBklAsw, .name = "AwbAsw", .position = 0, .width = 50},
    {.id = kBklBkl, .name = "AwbBkl", .position = 50, .width = 5},
    {.id = kBklLiz, .name = "AwbLiz", .position = 55, .width = 5},
    {.id = kBklMnd, .name = "AwbMnd", .position = 60, .width = 5},
    {.id = kBklZuv, .name = "AwbZuv", .position = 65, .width = 1},
};

void Prepare(Record& record, const ImportContext& /*context*/) { record.ints[kBklSta] = 1; }

}  // namespace

extern const FileType kFileTypeBkl{
    .name = "BKL",
    .lengths = {67, 0},
    .layout = kLayout,
    .intSlots = {"AwbSta"},
    .mark = SQL_Gzs301Awb_SetDelete,
    .write = SQL_Gzs301Awb_Write,
    .sweep = SQL_Gzs301Awb_Adjust,
    .updateMode = UpdateModeEffect::kNoMark,
    .prepare = Prepare,
    .markMessage = "Fehler in SQL_Gzs301Awb_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_Gzs301Awb_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_Gzs301Awb_Adjust(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in Gzs301Awb eingefuegt",
};

}  // namespace import
