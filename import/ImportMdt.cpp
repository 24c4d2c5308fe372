// MDT: employee detail MGSSTMDT, a row identified by MDTLiz, MDTMnd, MDTAsw, MDTDtm and
// MDTSts. Records of 102 and 106 characters, each line by its own length; only the long one
// carries MDTFcd, so a short record sets it to NULL. Update mode has no effect.
#include "import/Importers.h"

namespace import {
namespace {

enum FieldMdt : int {
  kMdtLiz,
  kMdtMnd,
  kMdtAsw,
  kMdtDtm,
  kMdtAbe,
  kMdtSbe,
  kMdtSts,
  kMdtKrt,
  kMdtFcd
};

// Position 101 of a short and 104 and 105 of a long record are not read. MDTSts is bound
// with a declared buffer of 3 bytes for its one character.
constexpr Field kLayout[] = {
    {.id = kMdtLiz, .name = "MDTLiz", .position = 0, .width = 5},
    {.id = kMdtMnd, .name = "MDTMnd", .position = 5, .width = 5},
    {.id = kMdtAsw, .name = "MDTAsw", .position = 10, .width = 13},
    {.id = kMdtDtm, .name = "MDTDtm", .position = 23, .width = 10},
    {.id = kMdtAbe, .name = "MDTAbe", .position = 33, .width = 33},
    {.id = kMdtSbe, .name = "MDTSbe", .position = 66, .width = 33},
    {.id = kMdtSts, .name = "MDTSts", .position = 99, .width = 1, .bufferSize = 3},
    {.id = kMdtKrt, .name = "MDTKrt", .position = 100, .width = 1},
    {.id = kMdtFcd, .name = "MDTFcd", .position = 101, .width = 3, .longOnly = true},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GZSYSTEM.MGSSTMDT  set MDTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMdt_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GZSYSTEM.MGSSTMDT  set MDTAbe=:b0,MDTSbe=:b1,MDTKrt=:b2,MDTFCD=:b3,MDTDat=SYSDATE "
    "where ((((MDTLIZ=:b4 and MDTMND=:b5) and MDTASW=:b6) and MDTDTM=:b7) and MDTSTS=:b8)",
    {kMdtAbe, kMdtSbe, kMdtKrt, kMdtFcd, kMdtLiz, kMdtMnd, kMdtAsw, kMdtDtm, kMdtSts}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSSTMDT (MDTLiz,MDTMnd,MDTAsw,MDTDtm,MDTAbe,MDTSbe,MDTSts,MDTKrt,"
    "MDTFcd,MDTDat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,:b8,SYSDATE)",
    {kMdtLiz, kMdtMnd, kMdtAsw, kMdtDtm, kMdtAbe, kMdtSbe, kMdtSts, kMdtKrt, kMdtFcd}};

int SQL_SSTMdt_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSSTMDT  where MDTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMdt_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_SSTMdt_SetDelete", "mark", &kMark},
    {"SQL_SSTMdt_Write", "update", &kUpdate},
    {"SQL_SSTMdt_Write", "insert", &kInsert},
    {"SQL_SSTMdt_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kMdtLiz, kMdtMnd, kMdtAsw, kMdtDtm, kMdtSts};

constexpr FileType kFileType{
    .name = "MDT",
    .lengths = {106, 102},
    .layout = kLayout,
    .mark = SQL_SSTMdt_SetDelete,
    .write = SQL_SSTMdt_Write,
    .sweep = SQL_SSTMdt_Delete,
    .markMessage = "Fehler in SQL_SSTMdt_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTMdt_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTMdt_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTMDT eingefuegt",
};

}  // namespace

extern constinit const RegisteredType kRegistrationMdt{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 110,
    .usageLine = "mdt  f. Datei MitarbeiterDetail",
    .usageOrder = 110,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
