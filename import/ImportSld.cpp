// SLD: balances O2002TSW, a row identified by TswIdn. The mark writes "*DEL" into TswSto;
// update mode has no effect. The first line of the file chooses its record length, 432 (with
// TswAmp) or 427, for every line of that file. The insert leaves TswAmp out for the rest of
// the process once the table turned out not to have it.
#include "import/Importers.h"

namespace import {
namespace {

enum FieldSld : int {
  kSldIdn,
  kSldSto,
  kSldLiz,
  kSldMnd,
  kSldW01,
  kSldW02,
  kSldW03,
  kSldW04,
  kSldW05,
  kSldW06,
  kSldW07,
  kSldW08,
  kSldW09,
  kSldW10,
  kSldW11,
  kSldW12,
  kSldW13,
  kSldW14,
  kSldW15,
  kSldW16,
  kSldF01,
  kSldF02,
  kSldF03,
  kSldF04,
  kSldF05,
  kSldF06,
  kSldF07,
  kSldF08,
  kSldF09,
  kSldF10,
  kSldAmp
};

// Position 426 of a short and 431 of a long record is not read.
constexpr Field kLayout[] = {
    {.id = kSldIdn, .name = "TswIdn", .position = 0, .width = 50},
    {.id = kSldSto, .name = "TswSto", .position = 50, .width = 8},
    {.id = kSldLiz, .name = "Tswliz", .position = 58, .width = 5},
    {.id = kSldMnd, .name = "TswMnd", .position = 63, .width = 5},
    {.id = kSldW01, .name = "TswW01", .position = 68, .width = 8},
    {.id = kSldW02, .name = "TswW02", .position = 76, .width = 10},
    {.id = kSldW03, .name = "TswW03", .position = 86, .width = 10},
    {.id = kSldW04, .name = "TswW04", .position = 96, .width = 10},
    {.id = kSldW05, .name = "TswW05", .position = 106, .width = 10},
    {.id = kSldW06, .name = "TswW06", .position = 116, .width = 10},
    {.id = kSldW07, .name = "TswW07", .position = 126, .width = 10},
    {.id = kSldW08, .name = "TswW08", .position = 136, .width = 10},
    {.id = kSldW09, .name = "TswW09", .position = 146, .width = 10},
    {.id = kSldW10, .name = "TswW10", .position = 156, .width = 10},
    {.id = kSldW11, .name = "TswW11", .position = 166, .width = 10},
    {.id = kSldW12, .name = "TswW12", .position = 176, .width = 10},
    {.id = kSldW13, .name = "TswW13", .position = 186, .width = 10},
    {.id = kSldW14, .name = "TswW14", .position = 196, .width = 10},
    {.id = kSldW15, .name = "TswW15", .position = 206, .width = 10},
    {.id = kSldW16, .name = "TswW16", .position = 216, .width = 10},
    {.id = kSldF01, .name = "TswF01", .position = 226, .width = 20},
    {.id = kSldF02, .name = "TswF02", .position = 246, .width = 20},
    {.id = kSldF03, .name = "TswF03", .position = 266, .width = 20},
    {.id = kSldF04, .name = "TswF04", .position = 286, .width = 20},
    {.id = kSldF05, .name = "TswF05", .position = 306, .width = 20},
    {.id = kSldF06, .name = "TswF06", .position = 326, .width = 20},
    {.id = kSldF07, .name = "TswF07", .position = 346, .width = 20},
    {.id = kSldF08, .name = "TswF08", .position = 366, .width = 20},
    {.id = kSldF09, .name = "TswF09", .position = 386, .width = 20},
    {.id = kSldF10, .name = "TswF10", .position = 406, .width = 20},
    {.id = kSldAmp, .name = "TswAmp", .position = 426, .width = 5, .longOnly = true},
};

// ORA-00904 "invalid identifier": a column the table does not have.
constexpr int kSqlInvalidIdentifier = -904;

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GZSYSTEM.O2002TSW  set TSWSTO='*DEL'", {}};

int SQL_O2002Tsw_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

// Update: :b0 .. :b29 the fields after TswIdn in file order, :b30 TswIdn. Inserts: every
// field in file order, with or without TswAmp.
std::vector<Bind> SldUpdateBinds() {
  std::vector<Bind> binds;
  for (int field = kSldSto; field <= kSldAmp; ++field) binds.emplace_back(field);
  binds.emplace_back(kSldIdn);
  return binds;
}
std::vector<Bind> SldInsertBinds(bool withAmp) {
  std::vector<Bind> binds;
  for (int field = kSldIdn; field <= (withAmp ? kSldAmp : kSldAmp - 1); ++field) {
    binds.emplace_back(field);
  }
  return binds;
}

const Statement kUpdate{
    "update GZSYSTEM.O2002TSW  set TswSto=RTRIM(:b0),Tswliz=RTRIM(:b1),TswMnd=RTRIM(:b2),"
    "TswW01=:b3,TswW02=:b4,TswW03=:b5,TswW04=:b6,TswW05=:b7,TswW06=:b8,TswW07=:b9,TswW08=:b10,"
    "TswW09=:b11,TswW10=:b12,TswW11=:b13,TswW12=:b14,TswW13=:b15,TswW14=:b16,TswW15=:b17,"
    "TswW16=:b18,TswF01=:b19,TswF02=:b20,TswF03=:b21,TswF04=:b22,TswF05=:b23,TswF06=:b24,"
    "TswF07=:b25,TswF08=:b26,TswF09=:b27,TswF10=:b28,TswAmp=:b29 where TswIdn=RTRIM(:b30)",
    SldUpdateBinds()};

const Statement kInsertWithAmp{
    "insert into GZSYSTEM.O2002TSW (TswIdn,TswSto,Tswliz,TswMnd,TswW01,TswW02,TswW03,TswW04,"
    "TswW05,TswW06,TswW07,TswW08,TswW09,TswW10,TswW11,TswW12,TswW13,TswW14,TswW15,TswW16,TswF01,"
    "TswF02,TswF03,TswF04,TswF05,TswF06,TswF07,TswF08,TswF09,TswF10,TswAmp) values (:b0,:b1,:b2,"
    ":b3,:b4,:b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,:b19,:b20,:b21,"
    ":b22,:b23,:b24,:b25,:b26,:b27,:b28,:b29,:b30)",
    SldInsertBinds(true)};

const Statement kInsert{
    "insert into GZSYSTEM.O2002TSW (TswIdn,TswSto,Tswliz,TswMnd,TswW01,TswW02,TswW03,TswW04,"
    "TswW05,TswW06,TswW07,TswW08,TswW09,TswW10,TswW11,TswW12,TswW13,TswW14,TswW15,TswW16,TswF01,"
    "TswF02,TswF03,TswF04,TswF05,TswF06,TswF07,TswF08,TswF09,TswF10) values (:b0,:b1,:b2,:b3,"
    ":b4,:b5,:b6,:b7,:b8,:b9,:b10,:b11,:b12,:b13,:b14,:b15,:b16,:b17,:b18,:b19,:b20,:b21,:b22,"
    ":b23,:b24,:b25,:b26,:b27,:b28,:b29)",
    SldInsertBinds(false)};

// Whether the insert names TswAmp. Set for the process; cleared for good, and for every later
// import of the process, the first time that insert finds no such column (-904).
bool tswAmpInsert = true;

int SQL_O2002Tsw_Write(db::Connection& db, const Record& record) {
  int code = RunWrite(db, kUpdate, record, WriteOutcome::kUpdated);
  if (code != db::kSqlNotFound) return code;
  if (tswAmpInsert) {
    code = RunWrite(db, kInsertWithAmp, record, WriteOutcome::kInserted);
    if (code != kSqlInvalidIdentifier) return code;
    tswAmpInsert = false;
  }
  return RunWrite(db, kInsert, record, WriteOutcome::kInserted);
}

const Statement kSweep{"delete  from GZSYSTEM.O2002TSW  where TSWSTO='*DEL'", {}};

int SQL_O2002Tsw_Delete(db::Connection& db) { return Run(db, kSweep.text); }

constexpr TypeStatement kStatements[] = {
    {"SQL_O2002Tsw_SetDelete", "mark", &kMark},
    {"SQL_O2002Tsw_Write", "update", &kUpdate},
    {"SQL_O2002Tsw_Write", "insert with TswAmp", &kInsertWithAmp},
    {"SQL_O2002Tsw_Write", "insert", &kInsert},
    {"SQL_O2002Tsw_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {kSldIdn};

constexpr FileType kFileType{
    .name = "SLD",
    .lengths = {432, 427},
    .lengthChoice = LengthChoice::kPerFile,
    .layout = kLayout,
    .mark = SQL_O2002Tsw_SetDelete,
    .write = SQL_O2002Tsw_Write,
    .sweep = SQL_O2002Tsw_Delete,
    .markMessage = "Fehler in SQL_O2002Tsw_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_O2002Tsw_Write(): %ld",
    .writeArgs = WriteMessageArgs::kCode,
    .sweepMessage = "Fehler in SQL_O2002Tsw_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in O2002TSW eingefuegt",
};

}  // namespace

extern constinit const RegisteredType kRegistrationSld{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 60,
    .usageLine = "SLD  f. Datei SALDO",
    .usageOrder = 50,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
