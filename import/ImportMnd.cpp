// MND: client master GZS112GZD, a row identified by GzdLiz and GzdNum. The mark sets the
// status GzdSta to 4 and the sweep deletes the rows still at 4, in every run: update mode
// has no effect. A record writes its own status, so a record with status 4 is written and
// then swept in the same run, and one with an empty status (NULL) survives.
#include "import/Importers.h"

namespace import {
namespace {

enum FieldMnd : int { kMndLiz, kMndNum, kMndNam, kMndSta, kMndDat, kMndErf };

// Position 129 is not read: it holds the line break of a line of 129 characters.
constexpr Field kLayout[] = {
    {.id = kMndLiz, .name = "GzdLiz", .position = 0, .width = 5},
    {.id = kMndNum, .name = "GzdNum", .position = 5, .width = 5},
    {.id = kMndNam, .name = "GzdNam", .position = 10, .width = 50},
    {.id = kMndSta, .name = "GzdSta", .position = 60, .width = 5, .kind = FieldKind::kNumber},
    {.id = kMndDat, .name = "GzdDat", .position = 65, .width = 14, .kind = FieldKind::kDate},
    {.id = kMndErf, .name = "GzdErf", .position = 79, .width = 50},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GzSystem.Gzs112Gzd  set GZDSTA=4", {}};

int SQL_Gzs112Gzd_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GZSYSTEM.GZS112GZD  set GZDNAM=:b0,GZDSTA= nullif (:b1,''),GZDDAT=to_date( nullif "
    "(:b2,''),'YYYYMMDDHH24MISS'),GZDERF=:b3 where (GZDLIZ=:b4 and GZDNUM=:b5)",
    {kMndNam, kMndSta, kMndDat, kMndErf, kMndLiz, kMndNum}};

const Statement kInsert{
    "insert into GZSYSTEM.GZS112GZD (GzdLiz,GzdNum,GzdNam,GzdSta,GzdDat,GzdErf) values "
    "(:b0,:b1,:b2,:b3,to_date( nullif (:b4,''),'YYYYMMDDHH24MISS'),:b5)",
    {kMndLiz, kMndNum, kMndNam, kMndSta, kMndDat, kMndErf}};

int SQL_Gzs112Gzd_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{"delete  from GZSYSTEM.GZS112GZD  where GZDSTA=4", {}};

int SQL_Gzs112Mnd_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_Gzs112Gzd_SetDelete", "mark", &kMark},
    {"SQL_Gzs112Gzd_Write", "update", &kUpdate},
    {"SQL_Gzs112Gzd_Write", "insert", &kInsert},
    {"SQL_Gzs112Mnd_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kMndLiz, kMndNum};

constexpr FileType kFileType{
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

}  // namespace

extern constinit const RegisteredType kRegistrationMnd{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 40,
    .usageLine = "Mnd  f. Datei MNDSTAMM",
    .usageOrder = 40,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
