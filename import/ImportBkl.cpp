// BKL: assignments of identities to booking classes, GZS301AWB, a row identified by AwbAsw,
// AwbBkl, AwbLiz and AwbMnd. The mark sets AWBSTA to 4, a record writes 1, the sweep deletes
// the rows still at 4. Update mode skips the mark only: the sweep then deletes just the rows
// that were at 4 before the run and that the file did not write.
#include "import/Importers.h"

namespace import {
namespace {

enum FieldBkl : int { kBklAsw, kBklBkl, kBklLiz, kBklMnd, kBklZuv };
enum SlotBkl : int { kBklSta };

// Position 66 is not read.
constexpr Field kLayout[] = {
    {.id = kBklAsw, .name = "AwbAsw", .position = 0, .width = 50},
    {.id = kBklBkl, .name = "AwbBkl", .position = 50, .width = 5},
    {.id = kBklLiz, .name = "AwbLiz", .position = 55, .width = 5},
    {.id = kBklMnd, .name = "AwbMnd", .position = 60, .width = 5},
    {.id = kBklZuv, .name = "AwbZuv", .position = 65, .width = 1},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GZSYSTEM.GZS301AWB  set AWBSTA=4", {}};

int SQL_Gzs301Awb_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GZSYSTEM.GZS301AWB  set AWBZUV=:b0,AWBSTA=:b1,AWBDAT=sysdate where (((AWBASW=:b2 "
    "and AWBBKL=:b3) and AWBLIZ=:b4) and AWBMND=:b5)",
    {kBklZuv, IntSlot(kBklSta), kBklAsw, kBklBkl, kBklLiz, kBklMnd}};

const Statement kInsert{
    "insert into GZSYSTEM.GZS301AWB (AwbAsw,AwbBkl,AwbLiz,AwbMnd,AwbZuv,AwbSta,AwbDat) values "
    "(:b0,:b1,:b2,:b3,:b4,:b5,sysdate)",
    {kBklAsw, kBklBkl, kBklLiz, kBklMnd, kBklZuv, IntSlot(kBklSta)}};

int SQL_Gzs301Awb_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{"delete  from GZSYSTEM.GZS301AWB  where AWBSTA=4", {}};

int SQL_Gzs301Awb_Adjust(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_Gzs301Awb_SetDelete", "mark", &kMark},
    {"SQL_Gzs301Awb_Write", "update", &kUpdate},
    {"SQL_Gzs301Awb_Write", "insert", &kInsert},
    {"SQL_Gzs301Awb_Adjust", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kBklAsw, kBklBkl, kBklLiz, kBklMnd};

void Prepare(Record& record, const ImportContext& /*context*/) { record.ints[kBklSta] = 1; }

constexpr FileType kFileType{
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

}  // namespace

extern constinit const RegisteredType kRegistrationBkl{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 80,
    .usageLine = "BKL  f. Datei AswBkl",
    .usageOrder = 80,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
