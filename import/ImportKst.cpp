// KST: cost centres GZS120KID, a row identified by KidKst, KidMnd and KidLiz. The mark sets
// KidSta to 4, a record writes 1, the sweep deletes the rows still at 4; update mode has no
// effect. KidNum is a number: its text converts as C's atoi reads it, and a blank field
// stores NULL.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"
#include "support/Text.h"

namespace import {
namespace {

// Position 134 is not read.
constexpr Field kLayout[] = {
    {.id = kKstKst, .name = "KidKst", .position = 0, .width = 30},
    {.id = kKstMnd, .name = "KidMnd", .position = 30, .width = 5},
    {.id = kKstLiz, .name = "KidLiz", .position = 35, .width = 5},
    {.id = kKstNumText, .name = "KidNum", .position = 40, .width = 7},
    {.id = kKstSys, .name = "KidSys", .position = 47, .width = 7},
    {.id = kKstTxt, .name = "KidTxt", .position = 54, .width = 30},
    {.id = kKstErf, .name = "KidErf", .position = 84, .width = 50},
};

void Prepare(Record& record, const ImportContext& /*context*/) {
  const std::string& number = record[kKstNumText];
  record.ints[kKstNumIndicator] = -1;
  if (!number.empty()) {
    record.ints[kKstNum] = static_cast<std::int32_t>(support::ParseDecimal(number));
    record.ints[kKstNumIndicator] = 0;
  }
  record.ints[kKstSta] = 1;
}

}  // namespace

extern const FileType kFileTypeKst{
    .name = "KST",
    .lengths = {135, 0},
    .layout = kLayout,
    .intSlots = {"KidNum", "KidNum indicator", "KidSta"},
    .mark = SQL_Gzs120Kid_SetDelete,
    .write = SQL_Gzs120Kid_Write,
    .sweep = SQL_Gzs120Kid_Adjust,
    .prepare = Prepare,
    .markMessage = "Fehler in SQL_Gzs120Kid_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_Gzs120Kid_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_Gzs120Kid_Adjust(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in Gzs120Kid eingefuegt",
};

}  // namespace import
