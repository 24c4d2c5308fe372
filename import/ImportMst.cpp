// MST: employee status MGSSTMST, a row identified by MSTLiz, MSTMnd, MSTAsw, MSTVbi, MSTKst and
// MSTSts. Records of 203 and 211 characters, each line by its own length; only the long one
// carries MSTUh1 and MSTFcd. Update mode has no effect.
#include "import/Importers.h"

namespace import {
namespace {

// In the order of the file: MSTVon stands before MSTAbt.
enum FieldMst : int {
  kMstLiz,
  kMstMnd,
  kMstAsw,
  kMstSts,
  kMstVbi,
  kMstAbe,
  kMstSbe,
  kMstKrt,
  kMstKst,
  kMstVon,
  kMstAbt,
  kMstUh1,
  kMstFcd
};

// Position 202 of a short and 209 and 210 of a long record are not read. MSTSts is bound
// with a declared buffer of 3 bytes for its one character.
constexpr Field kLayout[] = {
    {.id = kMstLiz, .name = "MSTLiz", .position = 0, .width = 5},
    {.id = kMstMnd, .name = "MSTMnd", .position = 5, .width = 5},
    {.id = kMstAsw, .name = "MSTAsw", .position = 10, .width = 13},
    {.id = kMstSts, .name = "MSTSts", .position = 23, .width = 1, .bufferSize = 3},
    {.id = kMstVbi, .name = "MSTVbi", .position = 24, .width = 23},
    {.id = kMstAbe, .name = "MSTAbe", .position = 47, .width = 33},
    {.id = kMstSbe, .name = "MSTSbe", .position = 80, .width = 33},
    {.id = kMstKrt, .name = "MSTKrt", .position = 113, .width = 1},
    {.id = kMstKst, .name = "MSTKst", .position = 114, .width = 50},
    {.id = kMstVon, .name = "MSTVon", .position = 164, .width = 8},
    {.id = kMstAbt, .name = "MSTAbt", .position = 172, .width = 30},
    {.id = kMstUh1, .name = "MSTUh1", .position = 202, .width = 4, .longOnly = true},
    {.id = kMstFcd, .name = "MSTFcd", .position = 206, .width = 3, .longOnly = true},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GZSYSTEM.MGSSTMST  set MSTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMst_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GZSYSTEM.MGSSTMST  set MSTAbe=:b0,MSTSbe=:b1,MSTKrt=:b2,MSTVon=:b3,MSTAbt=:b4,"
    "MSTUh1=:b5,MSTFCD=:b6,MSTDat=SYSDATE where (((((MSTLIZ=:b7 and MSTMND=:b8) and "
    "MSTASW=:b9) and MSTVBI=:b10) and MSTKST=:b11) and MSTSTS=:b12)",
    {kMstAbe, kMstSbe, kMstKrt, kMstVon, kMstAbt, kMstUh1, kMstFcd, kMstLiz, kMstMnd, kMstAsw,
     kMstVbi, kMstKst, kMstSts}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSSTMST (MSTLiz,MSTMnd,MSTAsw,MSTSts,MSTVbi,MSTAbe,MSTSbe,MSTKrt,"
    "MSTKst,MSTVon,MSTAbt,MSTUh1,MSTFcd,MSTDat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,:b8,:b9,"
    ":b10,:b11,:b12,SYSDATE)",
    {kMstLiz, kMstMnd, kMstAsw, kMstSts, kMstVbi, kMstAbe, kMstSbe, kMstKrt, kMstKst, kMstVon,
     kMstAbt, kMstUh1, kMstFcd}};

int SQL_SSTMst_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSSTMST  where MSTDAT=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SSTMst_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_SSTMst_SetDelete", "mark", &kMark},
    {"SQL_SSTMst_Write", "update", &kUpdate},
    {"SQL_SSTMst_Write", "insert", &kInsert},
    {"SQL_SSTMst_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kMstLiz, kMstMnd, kMstAsw, kMstVbi, kMstKst, kMstSts};

constexpr FileType kFileType{
    .name = "MST",
    .lengths = {211, 203},
    .layout = kLayout,
    .mark = SQL_SSTMst_SetDelete,
    .write = SQL_SSTMst_Write,
    .sweep = SQL_SSTMst_Delete,
    .markMessage = "Fehler in SQL_SSTMst_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_SSTMst_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_SSTMst_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSSTMST eingefuegt",
};

}  // namespace

extern constinit const RegisteredType kRegistrationMst{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 100,
    .usageLine = "mst  f. Datei MitarbeiterStatus",
    .usageOrder = 100,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
