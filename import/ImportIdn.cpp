// IDN: identity master GZS301ASW, a row identified by AswNum, AswGvo and AswBkl; each record
// also offers its location to GZS113STO and its identity to GZS113AWV. Nothing is marked or
// swept: rows that the file no longer holds stay. Records of 364 and 368 characters, each
// line by its own length; only the long one carries AswKal.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"
#include "support/Text.h"

namespace import {
namespace {

// Positions 363 of a short and 366 and 367 of a long record are not read.
constexpr Field kLayout[] = {
    {.id = kIdnNum, .name = "AswNum", .position = 0, .width = 50},
    {.id = kIdnSto, .name = "AswSto", .position = 50, .width = 8},
    {.id = kIdnGvo, .name = "AswGvo", .position = 58, .width = 8},
    {.id = kIdnGbi, .name = "AswGbi", .position = 66, .width = 8},
    {.id = kIdnPnr, .name = "AswPnr", .position = 74, .width = 8},
    {.id = kIdnNam, .name = "AswNam", .position = 82, .width = 50},
    {.id = kIdnSpr, .name = "AswSpr", .position = 132, .width = 5},
    {.id = kIdnBkl, .name = "AswBkl", .position = 137, .width = 5},
    {.id = kIdnPin, .name = "AswPin", .position = 142, .width = 32, .secret = true},
    {.id = kIdnCod, .name = "AswCod", .position = 174, .width = 5},
    {.id = kIdnGrp, .name = "AswGrp", .position = 179, .width = 5},
    {.id = kIdnLiz, .name = "AswLiz", .position = 184, .width = 5},
    {.id = kIdnMnd, .name = "AswMnd", .position = 189, .width = 5},
    {.id = kIdnAtp, .name = "AswAtp", .position = 194, .width = 2},
    {.id = kIdnAan, .name = "AswAan", .position = 196, .width = 50},
    {.id = kIdnMta, .name = "AswMta", .position = 246, .width = 2},
    {.id = kIdnSal, .name = "AswSal", .position = 248, .width = 10},
    {.id = kIdnBk2, .name = "AswBk2", .position = 258, .width = 5},
    {.id = kIdnSta, .name = "AswSta", .position = 263, .width = 5},
    {.id = kIdnDat, .name = "AswDat", .position = 268, .width = 14},
    {.id = kIdnErf, .name = "AswErf", .position = 282, .width = 50},
    {.id = kIdnMap, .name = "AswMap", .position = 332, .width = 1},
    {.id = kIdnKst, .name = "AswKst", .position = 333, .width = 30},
    {.id = kIdnKal, .name = "AswKal", .position = 363, .width = 3, .longOnly = true},
};

// Where AswPin starts: the length message quotes no further, so no PIN reaches the log.
constexpr std::size_t kPinPosition = 142;

constexpr std::string_view kNoDate = "19000000";

// Byte-wise, as the standard string comparison: empty and "19000000" itself are not above.
bool Above(const std::string& text, std::string_view bound) { return text > bound; }

// Empty location and booking class become "0". Against a MySQL database (the configured
// type in any letter case) dates up to 19000000 are rewritten: the valid-from date becomes
// the database date, the valid-to date and the time stamp become empty (NULL).
void Prepare(Record& record, const ImportContext& context) {
  if (record[kIdnSto].empty()) record[kIdnSto] = "0";
  if (record[kIdnBkl].empty()) record[kIdnBkl] = "0";
  std::string databaseType = context.databaseType;
  support::StrUpper(databaseType);
  if (databaseType != "MYSQL") return;
  if (!Above(record[kIdnGvo], kNoDate)) record[kIdnGvo] = context.databaseDate;
  if (!Above(record[kIdnGbi], kNoDate)) record[kIdnGbi].clear();
  if (!Above(record[kIdnDat], kNoDate)) record[kIdnDat].clear();
}

}  // namespace

extern const FileType kFileTypeIdn{
    .name = "IDN",
    .lengths = {368, 364},
    .layout = kLayout,
    .write = SQL_Gzs301Asw_Write,
    .prepare = Prepare,
    .writeMessage = "Fehler in SQL_Gzs301Asw_Write(): %ld - AWN: %s",
    .writeArgs = WriteMessageArgs::kCodeAndField,
    .writeMessageField = kIdnNum,
    .closingMessage = "%ld von %ld Datensaetze in Gzs301Asw eingefuegt",
    .lengthQuote = kPinPosition,
};

}  // namespace import
