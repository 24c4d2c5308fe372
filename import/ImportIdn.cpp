// IDN: identity master GZS301ASW, a row identified by AswNum, AswGvo and AswBkl; each record
// also offers its location to GZS113STO and its identity to GZS113AWV. Nothing is marked or
// swept: rows that the file no longer holds stay. Records of 364 and 368 characters, each
// line by its own length; only the long one carries AswKal.
#include "import/Importers.h"
#include "support/Text.h"

namespace import {
namespace {

enum FieldIdn : int {
  kIdnNum,
  kIdnSto,
  kIdnGvo,
  kIdnGbi,
  kIdnPnr,
  kIdnNam,
  kIdnSpr,
  kIdnBkl,
  kIdnPin,
  kIdnCod,
  kIdnGrp,
  kIdnLiz,
  kIdnMnd,
  kIdnAtp,
  kIdnAan,
  kIdnMta,
  kIdnSal,
  kIdnBk2,
  kIdnSta,
  kIdnDat,
  kIdnErf,
  kIdnMap,
  kIdnKst,
  kIdnKal
};

// Positions 363 of a short and 366 and 367 of a long record are not read.
constexpr Field kLayout[] = {
    {.id = kIdnNum, .name = "AswNum", .position = 0, .width = 50},
    {.id = kIdnSto, .name = "AswSto", .position = 50, .width = 8},
    {.id = kIdnGvo, .name = "AswGvo", .position = 58, .width = 8, .kind = FieldKind::kDate},
    {.id = kIdnGbi, .name = "AswGbi", .position = 66, .width = 8, .kind = FieldKind::kDate},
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
    {.id = kIdnDat, .name = "AswDat", .position = 268, .width = 14, .kind = FieldKind::kDate},
    {.id = kIdnErf, .name = "AswErf", .position = 282, .width = 50},
    {.id = kIdnMap, .name = "AswMap", .position = 332, .width = 1},
    {.id = kIdnKst, .name = "AswKst", .position = 333, .width = 30},
    {.id = kIdnKal, .name = "AswKal", .position = 363, .width = 3, .longOnly = true},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kStoInsert{
    "insert into GZSYSTEM.GZS113STO (StoNum,StoSta,StoErf) values (:b0,'1','GzImport')", {kIdnSto}};

const Statement kAwvInsert{
    "insert into GZSYSTEM.GZS113AWV (AwvNum,AwvSto,AwvCod,AwvSta,AwvDat,AwvErf) values "
    "(:b0,:b1,:b2,'1',SYSDATE,'GzImport')",
    {kIdnNum, kIdnSto, kIdnCod}};

// :b0 .. :b21 bind the fields kIdnNum .. kIdnMap in order; the extended statements add
// :b22 (AswKst) and :b23 (AswKal).
std::vector<Bind> IdnBinds(bool extended) {
  std::vector<Bind> binds;
  for (int field = kIdnNum; field <= (extended ? kIdnKal : kIdnMap); ++field) {
    binds.emplace_back(field);
  }
  return binds;
}

const Statement kUpdateExtended{
    "update GZSYSTEM.GZS301Asw  set AswNum=:b0,AswSto=:b1,AswGvo=to_date(:b2,'yyyymmdd'),"
    "AswGbi=to_date( nullif (:b3,''),'yyyymmdd'),AswPnr=:b4,AswNam=:b5,AswSpr=:b6,AswBkl=:b7,"
    "AswPin=:b8,AswCod=:b9,AswGrp=:b10,AswLiz=:b11,AswMnd=:b12,AswAtp=:b13,AswAan=:b14,"
    "AswMta=:b15,AswSal=:b16,AswBk2=:b17,AswSta=:b18,AswDat=to_date( nullif (:b19,''),"
    "'yyyymmddhh24miss'),AswErf=:b20,AswMap=:b21,AswKst=:b22,AswKal=:b23 where ((AswNum=:b0 "
    "and AswGvo=to_date(:b2,'yyyymmdd')) and AswBkl=:b7)",
    IdnBinds(true)};

const Statement kUpdateBasic{
    "update GZSYSTEM.GZS301Asw  set AswNum=:b0,AswSto=:b1,AswGvo=to_date(:b2,'yyyymmdd'),"
    "AswGbi=to_date( nullif (:b3,''),'yyyymmdd'),AswPnr=:b4,AswNam=:b5,AswSpr=:b6,AswBkl=:b7,"
    "AswPin=:b8,AswCod=:b9,AswGrp=:b10,AswLiz=:b11,AswMnd=:b12,AswAtp=:b13,AswAan=:b14,"
    "AswMta=:b15,AswSal=:b16,AswBk2=:b17,AswSta=:b18,AswDat=to_date( nullif (:b19,''),"
    "'yyyymmddhh24miss'),AswErf=:b20,AswMap=:b21 where ((AswNum=:b0 and "
    "AswGvo=to_date(:b2,'yyyymmdd')) and AswBkl=:b7)",
    IdnBinds(false)};

const Statement kInsertExtended{
    "insert into GZSYSTEM.GZS301ASW (AswNum,AswSto,AswGvo,AswGbi,AswPnr,AswNam,AswSpr,AswBkl,"
    "AswPin,AswCod,AswGrp,AswLiz,AswMnd,AswAtp,AswAan,AswMta,AswSal,AswBk2,AswSta,AswDat,AswErf,"
    "AswMap,AswKst,AswKal) values (:b0,:b1,to_date(:b2,'yyyymmdd'),to_date( nullif "
    "(:b3,''),'yyyymmdd'),:b4,:b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,"
    "to_date( nullif (:b19,''),'yyyymmddhh24miss'),:b20,:b21,:b22,:b23)",
    IdnBinds(true)};

const Statement kInsertBasic{
    "insert into GZSYSTEM.GZS301ASW (AswNum,AswSto,AswGvo,AswGbi,AswPnr,AswNam,AswSpr,AswBkl,"
    "AswPin,AswCod,AswGrp,AswLiz,AswMnd,AswAtp,AswAan,AswMta,AswSal,AswBk2,AswSta,AswDat,AswErf,"
    "AswMap) values (:b0,:b1,to_date(:b2,'yyyymmdd'),to_date( nullif (:b3,''),'yyyymmdd'),:b4,"
    ":b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,to_date( nullif "
    "(:b19,''),'yyyymmddhh24miss'),:b20,:b21)",
    IdnBinds(false)};

// The side inserts first, whatever they return (a location or identity already there makes
// them fail). Then the statements with AswKst and AswKal; where they fail (a table without
// those columns), the basic ones, decided anew for every record.
int SQL_Gzs301Asw_Write(db::Connection& db, const Record& record) {
  Run(db, kStoInsert, record);
  Run(db, kAwvInsert, record);
  constexpr WriteOutcome kUpdated = WriteOutcome::kUpdated;
  constexpr WriteOutcome kInserted = WriteOutcome::kInserted;
  int code = RunWrite(db, kUpdateExtended, record, kUpdated);
  const bool extendedFailed = code != 0 && code != db::kSqlNotFound;
  if (extendedFailed) code = RunWrite(db, kUpdateBasic, record, kUpdated);
  if (code != db::kSqlNotFound) return code;
  if (!extendedFailed) {
    code = RunWrite(db, kInsertExtended, record, kInserted);
    if (code == 0 || code == db::kSqlNotFound) return code;
  }
  return RunWrite(db, kInsertBasic, record, kInserted);
}

constexpr TypeStatement kStatements[] = {
    {"SQL_Gzs301Asw_Write", "GZS113STO insert", &kStoInsert},
    {"SQL_Gzs301Asw_Write", "GZS113AWV insert", &kAwvInsert},
    {"SQL_Gzs301Asw_Write", "update extended", &kUpdateExtended},
    {"SQL_Gzs301Asw_Write", "update basic", &kUpdateBasic},
    {"SQL_Gzs301Asw_Write", "insert extended", &kInsertExtended},
    {"SQL_Gzs301Asw_Write", "insert basic", &kInsertBasic},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kIdnNum, kIdnGvo, kIdnBkl};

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

constexpr FileType kFileType{
    .name = "IDN",
    .lengths = {368, 364},
    .layout = kLayout,
    .write = SQL_Gzs301Asw_Write,
    .prepare = Prepare,
    .writeMessage = "Fehler in SQL_Gzs301Asw_Write(): %ld - AWN: %s",
    .writeArgs = WriteMessageArgs::kCodeAndField,
    .writeMessageField = kIdnNum,
    .closingMessage = "%ld von %ld Datensaetze in Gzs301Asw eingefuegt",
};

}  // namespace

extern constinit const RegisteredType kRegistrationIdn{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 50,
    .usageLine = "IDN  f. Datei IDStamm",
    .usageOrder = 60,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
