// KST: cost centres GZS120KID, a row identified by KidKst, KidMnd and KidLiz. The mark sets
// KidSta to 4, a record writes 1, the sweep deletes the rows still at 4; update mode has no
// effect. KidNum is a number: its text converts as C's atoi reads it, and a blank field
// stores NULL.
#include "import/Importers.h"
#include "support/Text.h"

namespace import {
namespace {

// kKstNumText is the KidNum text; the integers it converts to are the record's int slots.
enum FieldKst : int { kKstKst, kKstMnd, kKstLiz, kKstNumText, kKstSys, kKstTxt, kKstErf };
enum SlotKst : int { kKstNum, kKstNumIndicator, kKstSta };

// Position 134 is not read.
constexpr Field kLayout[] = {
    {.id = kKstKst, .name = "KidKst", .position = 0, .width = 30},
    {.id = kKstMnd, .name = "KidMnd", .position = 30, .width = 5},
    {.id = kKstLiz, .name = "KidLiz", .position = 35, .width = 5},
    {.id = kKstNumText, .name = "KidNum", .position = 40, .width = 7, .kind = FieldKind::kNumber},
    {.id = kKstSys, .name = "KidSys", .position = 47, .width = 7},
    {.id = kKstTxt, .name = "KidTxt", .position = 54, .width = 30},
    {.id = kKstErf, .name = "KidErf", .position = 84, .width = 50},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GZSYSTEM.GZS120KID  set KidSta=4", {}};

int SQL_Gzs120Kid_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

// KidNum binds with its indicator (":b0:b1", ":b3:b4"), KidSta as an integer.
const Statement kUpdate{
    "update GZSYSTEM.GZS120KID  set KidNum=:b0:b1,KidSys=:b2,KidTxt=:b3,KidSta=:b4,KidErf=:b5 "
    "where ((KidKst=:b6 and KidMnd=:b7) and KidLiz=:b8)",
    {IntSlot(kKstNum), IntSlot(kKstNumIndicator), kKstSys, kKstTxt, IntSlot(kKstSta), kKstErf,
     kKstKst, kKstMnd, kKstLiz}};

const Statement kInsert{
    "insert into GZSYSTEM.GZS120KID (KidKst,KidMnd,KidLiz,KidNum,KidSys,KidTxt,KidSta,KidErf) "
    "values (:b0,:b1,:b2,:b3:b4,:b5,:b6,:b7,:b8)",
    {kKstKst, kKstMnd, kKstLiz, IntSlot(kKstNum), IntSlot(kKstNumIndicator), kKstSys, kKstTxt,
     IntSlot(kKstSta), kKstErf}};

int SQL_Gzs120Kid_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{"delete  from GZSYSTEM.GZS120KID  where KidSta=4", {}};

int SQL_Gzs120Kid_Adjust(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_Gzs120Kid_SetDelete", "mark", &kMark},
    {"SQL_Gzs120Kid_Write", "update", &kUpdate},
    {"SQL_Gzs120Kid_Write", "insert", &kInsert},
    {"SQL_Gzs120Kid_Adjust", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kKstKst, kKstMnd, kKstLiz};

void Prepare(Record& record, const ImportContext& /*context*/) {
  const std::string& number = record[kKstNumText];
  record.ints[kKstNumIndicator] = -1;
  if (!number.empty()) {
    record.ints[kKstNum] = static_cast<std::int32_t>(support::ParseDecimal(number));
    record.ints[kKstNumIndicator] = 0;
  }
  record.ints[kKstSta] = 1;
}

constexpr FileType kFileType{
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

}  // namespace

extern constinit const RegisteredType kRegistrationKst{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 70,
    .usageLine = "KST  f. Datei Kostenst",
    .usageOrder = 70,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
