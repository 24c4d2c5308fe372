// IDN: identity master GZS301ASW, a row identified by AswNum, AswGvo and AswBkl; each record
// also offers its location to GZS113STO and its identity to GZS113AWV. Nothing is marked or
// swept: rows that the file no longer holds stay. Records of 364 and 368 characters, each
// line by its own length; only the long one carries AswKal.
#include "import/Importers.h"
#include "import/LadomatSQL.h"
#include "support/Text.h"

namespace import {
namespace {

// Positions 363 of a short and 366 and 367 of a long record are not read.
const Layout kLayout = {
    {"AswNum", 0, 50, true},  {"AswSto", 50, 8, true},   {"AswGvo", 58, 8, true},
    {"AswGbi", 66, 8, true},  {"AswPnr", 74, 8, true},   {"AswNam", 82, 50, true},
    {"AswSpr", 132, 5, true}, {"AswBkl", 137, 5, true},  {"AswPin", 142, 32, true},
    {"AswCod", 174, 5, true}, {"AswGrp", 179, 5, true},  {"AswLiz", 184, 5, true},
    {"AswMnd", 189, 5, true}, {"AswAtp", 194, 2, true},  {"AswAan", 196, 50, true},
    {"AswMta", 246, 2, true}, {"AswSal", 248, 10, true}, {"AswBk2", 258, 5, true},
    {"AswSta", 263, 5, true}, {"AswDat", 268, 14, true}, {"AswErf", 282, 50, true},
    {"AswMap", 332, 1, true}, {"AswKst", 333, 30, true}, {"AswKal", 363, 3, true, true},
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

FileType MakeType() {
  FileType type{
      "IDN",
      {368, 364},
      368,
      kLayout,
      nullptr,
      SQL_Gzs301Asw_Write,
      nullptr,
      UpdateModeEffect::kNone,
      "",
      "Fehler in SQL_Gzs301Asw_Write(): %ld - AWN: %s",
      WriteMessageArgs::kCodeAndField,
      "",
      "%ld von %ld Datensaetze in Gzs301Asw eingefuegt",
  };
  type.prepare = Prepare;
  type.lengthQuote = kPinPosition;
  type.writeMessageField = kIdnNum;
  return type;
}

const FileType kType = MakeType();

}  // namespace

const FileType& FileTypeIdn() { return kType; }

int ImportIdn(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
