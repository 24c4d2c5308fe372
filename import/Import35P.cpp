// 35P: terminal table MGSST35P. A record whose M35Bkl reads "*ZKO" (a ZKO record) does not
// go to MGSST35P: it sets ZLSZKO of the GZS401ZLS rows of its terminal and reader instead.
// The import therefore logs a second closing line with the count of those updates.
#include "import/Cycle.h"
#include "import/LadomatSQL.h"
#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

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

// A ZKO record updates GZS401ZLS; a ZLS row that is not there (1403) is logged and skipped.
// The cycle's count "extra" counts the successful updates.
RecordResult HandleRecord(Cycle& cycle, const Record& record, std::string_view line) {
  if (record[k35PBkl] != "*ZKO") return WriteRecord(cycle, record, line);
  int code = SQL_Gzs401Zls_Update(cycle.context.db, record);
  if (code == 0) {
    ++cycle.extra;
    return RecordResult::kDone;
  }
  support::WriteLog(
      support::FormatTemplate("Fehler in SQL_Gzs401Zls_Update(): %d Satz: '%s' ", {code, line}));
  LogEngineMessage(cycle.context.db, code);
  return code == db::kSqlNotFound ? RecordResult::kDone : RecordResult::kDatabaseError;
}

void AfterClosing(const Cycle& cycle) {
  support::WriteLog(support::FormatTemplate(
      "%ld von %ld Datensaetze als Update GZS401ZLS eingefuegt", {cycle.extra, cycle.counts.read}));
}

}  // namespace

extern const FileType kFileType35P{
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

}  // namespace import
