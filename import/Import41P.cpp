// 41P: terminal table MGSST41P. A row is identified by seven of its eight text columns; the
// import replaces M41Bis and the time of the last write, M41Dat, which carries the mark
// 1900-01-01 from the mark to the sweep.
#include "import/Importers.h"

namespace import {
namespace {

enum Field41P : int {
  k41PTrm,
  k41PFir,
  k41PZpl,
  k41PWnr,
  k41PZzo,
  k41PTnr,
  k41PVon,
  k41PBis,
  k41PRest
};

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

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GzSystem.MGSST41P  set M41Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_MGSST41P_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GzSystem.MGSST41P  set M41Bis=:b0,M41Dat=SYSDATE where ((((((M41Trm=:b1 and "
    "M41Fir=:b2) and M41Zpl=:b3) and M41Wnr=:b4) and M41Zzo=:b5) and M41Tnr=:b6) and "
    "M41Von=:b7)",
    {k41PBis, k41PTrm, k41PFir, k41PZpl, k41PWnr, k41PZzo, k41PTnr, k41PVon}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSST41P (M41Trm,M41Fir,M41Zpl,M41Wnr,M41Zzo,M41Tnr,M41Von,M41Bis,"
    "M41Dat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,SYSDATE)",
    {k41PTrm, k41PFir, k41PZpl, k41PWnr, k41PZzo, k41PTnr, k41PVon, k41PBis}};

int SQL_MGSST41P_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSST41P  where M41Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SST41P_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_MGSST41P_SetDelete", "mark", &kMark},
    {"SQL_MGSST41P_Write", "update", &kUpdate},
    {"SQL_MGSST41P_Write", "insert", &kInsert},
    {"SQL_SST41P_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {k41PTrm, k41PFir, k41PZpl, k41PWnr, k41PZzo, k41PTnr, k41PVon};

constexpr FileType kFileType{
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

}  // namespace

extern constinit const RegisteredType kRegistration41P{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 30,
    .usageLine = "41p  f. Datei MGSST41P",
    .usageOrder = 30,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
