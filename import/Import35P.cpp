// 35P: terminal table MGSST35P. A record whose M35Bkl reads "*ZKO" (a ZKO record) does not
// go to MGSST35P: it sets ZLSZKO of the GZS401ZLS rows of its terminal and reader instead.
// The import therefore logs a second closing line with the count of those updates.
#include <utility>

#include "import/Importers.h"
#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

enum Field35P : int {
  k35PTrm,
  k35PFir,
  k35PBkl,
  k35PLes,
  k35PWle,
  k35PWpl,
  k35PZko,
  k35PZzo,
  k35PBch,
  k35PRest
};

constexpr Field kLayout[] = {
    {.id = k35PTrm, .name = "M35Trm", .position = 0, .width = 255},
    {.id = k35PFir, .name = "M35Fir", .position = 255, .width = 3},
    {.id = k35PBkl, .name = "M35Bkl", .position = 258, .width = 5},
    {.id = k35PLes, .name = "M35Les", .position = 263, .width = 2},
    {.id = k35PWle, .name = "M35Wle", .position = 265, .width = 2},
    {.id = k35PWpl, .name = "M35Wpl", .position = 267, .width = 3},
    {.id = k35PZko, .name = "M35Zko", .position = 270, .width = 5},
    {.id = k35PZzo, .name = "M35Zzo", .position = 275, .width = 5},
    {.id = k35PBch, .name = "M35Bch", .position = 280, .width = 1},
    {.id = k35PRest, .name = "(rest)", .position = 281, .width = 1, .trimmed = false},
};

// The statement texts go to the database exactly as they stand here, the two blanks after a
// table name included.

const Statement kMark{"update GzSystem.MGSST35P  set M35Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_MGSST35P_SetDelete(db::Connection& db) { return Run(db, kMark.text); }

const Statement kUpdate{
    "update GzSystem.MGSST35P  set M35Zko=:b0,M35Zzo=:b1,M35Bch=:b2,M35Dat=SYSDATE where "
    "(((((M35Trm=:b3 and M35Fir=:b4) and M35Bkl=:b5) and M35Les=:b6) and M35Wle=:b7) and "
    "M35Wpl=:b8)",
    {k35PZko, k35PZzo, k35PBch, k35PTrm, k35PFir, k35PBkl, k35PLes, k35PWle, k35PWpl}};

const Statement kInsert{
    "insert into GZSYSTEM.MGSST35P (M35Trm,M35Fir,M35Bkl,M35Les,M35Wle,M35Wpl,M35Zko,M35Zzo,"
    "M35Bch,M35Dat) values (:b0,:b1,:b2,:b3,:b4,:b5,:b6,:b7,:b8,SYSDATE)",
    {k35PTrm, k35PFir, k35PBkl, k35PLes, k35PWle, k35PWpl, k35PZko, k35PZzo, k35PBch}};

int SQL_MGSST35P_Write(db::Connection& db, const Record& record) {
  return UpdateThenInsert(db, kUpdate, kInsert, record);
}

const Statement kZlsUpdate{
    "update GZSYSTEM.GZS401ZLS  set ZLSZKO=:b0 where (ZLSTRM=:b1 and ZLSLES=:b2)",
    {k35PZko, k35PTrm, k35PLes}};

int SQL_Gzs401Zls_Update(db::Connection& db, const Record& record) {
  return Run(db, kZlsUpdate, record);
}

const Statement kSweep{
    "delete  from GZSYSTEM.MGSST35P  where M35Dat=TO_DATE('19000101','yyyymmdd')", {}};

int SQL_SST35P_Delete(db::Connection& db) { return Run(db, kSweep.text); }

// The update of a ZKO record, named in its failure.
constexpr TypeStatement kZls{"SQL_Gzs401Zls_Update", "update", &kZlsUpdate};

constexpr TypeStatement kStatements[] = {
    {"SQL_MGSST35P_SetDelete", "mark", &kMark},
    {"SQL_MGSST35P_Write", "update", &kUpdate},
    {"SQL_MGSST35P_Write", "insert", &kInsert},
    kZls,
    {"SQL_SST35P_Delete", "sweep", &kSweep},
};

// What identifies a row: the columns that the update's condition compares.
constexpr int kKey[] = {k35PTrm, k35PFir, k35PBkl, k35PLes, k35PWle, k35PWpl};

// A ZKO record updates GZS401ZLS; a ZLS row that is not there (1403) is logged as a failure
// is, and skipped. The cycle's count "zko" counts the successful updates.
RecordResult HandleRecord(Cycle& cycle, const Record& record, std::string_view line) {
  if (record[k35PBkl] != "*ZKO") return WriteRecord(cycle, record, line);
  int code = SQL_Gzs401Zls_Update(cycle.context.db, record);
  if (code == 0) {
    ++cycle.counts.zko;
    return RecordResult::kDone;
  }
  ImportError failure = ImportError::Write(
      kZls.operation, cycle.line,
      support::FormatTemplate("Fehler in SQL_Gzs401Zls_Update(): %d Satz: '%s' ", {code, line}),
      code, cycle.EngineText(code));
  if (code == db::kSqlNotFound) {
    failure.Log();
    return RecordResult::kDone;
  }
  cycle.Stop(std::move(failure));
  return RecordResult::kDatabaseError;
}

void AfterClosing(const Cycle& cycle) {
  support::WriteLog(support::FormatTemplate(
      "%ld von %ld Datensaetze als Update GZS401ZLS eingefuegt", {cycle.counts.zko, cycle.counts.read}));
}

constexpr FileType kFileType{
    .name = "35P",
    .lengths = {282, 0},
    .layout = kLayout,
    .mark = SQL_MGSST35P_SetDelete,
    .write = SQL_MGSST35P_Write,
    .sweep = SQL_SST35P_Delete,
    .updateMode = UpdateModeEffect::kNoMarkNoSweep,
    .handleRecord = HandleRecord,
    .afterClosing = AfterClosing,
    .markMessage = "Fehler in SQL_MGSST35P_SetDelete(): %ld",
    .writeMessage = "Fehler in SQL_MGSST35P_Write: %d. Satz: '%s' ",
    .writeArgs = WriteMessageArgs::kCodeAndLine,
    .sweepMessage = "Fehler in SQL_SST35P_Delete(): %ld",
    .closingMessage = "%ld von %ld Datensaetze in MGSST35P eingefuegt",
};

}  // namespace

extern constinit const RegisteredType kRegistration35P{
    .type = kFileType,
    .importer = ImportAs<kFileType>,
    .compareOrder = 20,
    .usageLine = "35p  f. Datei MGSST35P",
    .usageOrder = 20,
    .statements = kStatements,
    .key = kKey,
};

}  // namespace import
