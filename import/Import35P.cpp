// 35P: terminal table MGSST35P. A record whose M35Bkl reads "*ZKO" (a ZKO record) does not
// go to MGSST35P: it sets ZLSZKO of the GZS401ZLS rows of its terminal and reader instead.
// The import therefore logs a second closing line with the count of those updates.
#include "import/Importers.h"
#include "import/LadomatSQL.h"
#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

const Layout kLayout = {
    {"M35Trm", 0, 255, true},  {"M35Fir", 255, 3, true}, {"M35Bkl", 258, 5, true},
    {"M35Les", 263, 2, true},  {"M35Wle", 265, 2, true}, {"M35Wpl", 267, 3, true},
    {"M35Zko", 270, 5, true},  {"M35Zzo", 275, 5, true}, {"M35Bch", 280, 1, true},
    {"(rest)", 281, 1, false},
};

// A ZKO record updates GZS401ZLS; a ZLS row that is not there (1403) is logged and skipped.
// The cycle's count "extra" counts the successful updates.
int HandleRecord(Cycle& cycle, const Record& record, std::string_view line) {
  if (record[k35PBkl] != "*ZKO") return WriteRecord(cycle, record, line);
  int code = SQL_Gzs401Zls_Update(cycle.context.db, record);
  if (code == 0) {
    ++cycle.extra;
    return 0;
  }
  support::WriteLog(
      support::FormatTemplate("Fehler in SQL_Gzs401Zls_Update(): %d Satz: '%s' ", {code, line}));
  LogEngineMessage(cycle.context.db, code);
  return code == db::kSqlNotFound ? 0 : kDatabaseError;
}

void AfterClosing(const Cycle& cycle) {
  support::WriteLog(support::FormatTemplate(
      "%ld von %ld Datensaetze als Update GZS401ZLS eingefuegt", {cycle.extra, cycle.counts.read}));
}

FileType MakeType() {
  FileType type{
      "35P",
      {282, 0},
      282,
      kLayout,
      SQL_MGSST35P_SetDelete,
      SQL_MGSST35P_Write,
      SQL_SST35P_Delete,
      UpdateModeEffect::kNoMarkNoSweep,
      "Fehler in SQL_MGSST35P_SetDelete(): %ld",
      "Fehler in SQL_MGSST35P_Write: %d. Satz: '%s' ",
      WriteMessageArgs::kCodeAndLine,
      "Fehler in SQL_SST35P_Delete(): %ld",
      "%ld von %ld Datensaetze in MGSST35P eingefuegt",
  };
  type.handleRecord = HandleRecord;
  type.afterClosing = AfterClosing;
  return type;
}

const FileType kType = MakeType();

}  // namespace

const FileType& FileType35P() { return kType; }

int Import35P(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
