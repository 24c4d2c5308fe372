// FCD: function codes MGSSTFCD, a row identified by FCDLiz, FCDMnd and FCDNum. Records of 65
// and 77 characters, each line by its own length; only the long one carries FCDTyp and
// FCDFcd, so a short record sets both to NULL. Update mode has no effect.
#include "import/Importers.h"

namespace import {
namespace {

enum FieldFcd : int { kFcdLiz, kFcdMnd, kFcdNum, kFcdKrt, kFcdTxt, kFcdTyp, kFcdFcd };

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

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GZSYSTEM.MGSSTFCD  set FCDDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFcd_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GZSYSTEM.MGSSTFCD  set FCDKrt=:b0,FCDTxt=:b1,FCDTyp=:b2,FCDFcd=:b3,FCDDat=SYSDATE "
    "where ((FCDLIZ=:b4 and FCDMND=:b5) and FCDNUM=:b6)",
    {kFcdKrt, kFcdTxt, kFcdTyp, kFcdFcd, kFcdLiz, kFcdMnd, kFcdNum}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSSTFCD (FCDLiz,FCDMnd,FCDNum,FCDKrt,FCDTxt,FCDTyp,FCDFcd,FCDDat) "
    "values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,SYSDATE)",
    {kFcdLiz, kFcdMnd, kFcdNum, kFcdKrt, kFcdTxt, kFcdTyp, kFcdFcd}};

int SQL_SSTFcd_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSSTFCD  where FCDDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTFcd_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_SSTFcd_SetDelete", "mark", &kMark},
    {"SQL_SSTFcd_Write", "update", &kUpdate},
    {"SQL_SSTFcd_Write", "insert", &kInsert},
    {"SQL_SSTFcd_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kFcdLiz, kFcdMnd, kFcdNum};

constexpr FileType kFileType{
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

}  // namespace

extern constinit const RegisteredType kRegistrationFcd{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 120,
    .usageLine = "fcd  f. Datei Funktionscodes",
    .usageOrder = 120,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
