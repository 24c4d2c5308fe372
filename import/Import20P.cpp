// 20P: terminal table MGSST20P. A row is identified by five of its six text columns; the
// import replaces M20Ofb and the time of the last write, M20Dat, which carries the mark
// 1900-01-01 from the mark to the sweep.
#include "import/Importers.h"

namespace import {
namespace {

enum Field20P : int { k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv, k20POfb, k20PRest };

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

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GzSystem.MGSST20P  set M20Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_MGSST20P_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GzSystem.MGSST20P  set M20Ofb=:b0,M20Dat=SYSDATE where ((((M20Trm=:b1 and "
    "M20Sch=:b2) and M20Tg1=:b3) and M20Zz2=:b4) and M20Ofv=:b5)",
    {k20POfb, k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
    "(:b0,:b1,:b2,:b3,:b4,:b5,SYSDATE)",
    {k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv, k20POfb}};

int SQL_MGSST20P_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSST20P  where M20Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SST20P_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_MGSST20P_SetDelete", "mark", &kMark},
    {"SQL_MGSST20P_Write", "update", &kUpdate},
    {"SQL_MGSST20P_Write", "insert", &kInsert},
    {"SQL_SST20P_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {k20PTrm, k20PSch, k20PTg1, k20PZz2, k20POfv};

constexpr FileType kFileType{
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

}  // namespace

extern constinit const RegisteredType kRegistration20P{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 10,
    .usageLine = "20p  f. Datei MGSST20P",
    .usageOrder = 10,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
