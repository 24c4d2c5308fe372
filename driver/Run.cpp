#include "driver/Run.h"

#include "driver/CommandLine.h"
#include "driver/Preamble.h"
#include "driver/WorkFile.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <optional>
#include <iostream>

#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace driver {

std::string StartLine(const std::string& fileType, const std::string& source,
                      const std::string& work, const std::string& options) {
  return support::FormatMessage(
      "%sStart Dateityp=%s Prozess=%ld Version=%s Optionen='%s' Quelldatei='%s' "
      "Arbeitsdatei='%s'",
      std::string(kNotePrefix).c_str(), support::ShownWord(fileType).c_str(),
      support::ProcessId(), kVersion, options.c_str(), support::EscapedControls(source).c_str(),
      support::EscapedControls(work).c_str());
}

const char* DeliveryName(Delivery delivery) {
  switch (delivery) {
    case Delivery::kSource:
      return "Quelldatei";
    case Delivery::kWork:
      return "Arbeitsdatei";
    case Delivery::kNone:
      break;
  }
  return "keine";
}

std::string SummaryLine(const RunSummary& summary) {
  const import::ImportCounts& counts = summary.counts;
  const import::ImportCounts none;
  const import::ImportCounts& stayed = summary.committed ? counts : none;
  const import::ImportCounts& dropped = summary.committed ? none : counts;
  return support::FormatMessage(
      "%sEnde Dateityp=%s Ergebnis=%s Exitcode=%d Lieferung=%s gelesen=%ld aktualisiert=%ld "
      "eingefuegt=%ld geloescht=%ld zko=%ld fehlerhaft=%ld verworfen_aktualisiert=%ld "
      "verworfen_eingefuegt=%ld verworfen_geloescht=%ld verworfen_zko=%ld Versuche=%d "
      "Sekunden=%ld Prozess=%ld",
      std::string(kNotePrefix).c_str(), support::ShownWord(summary.fileType).c_str(),
      summary.outcome, summary.exitCode, DeliveryName(summary.delivery), counts.read,
      stayed.updated, stayed.inserted, stayed.swept, stayed.zko,
      summary.failedOnRecord ? 1L : 0L, dropped.updated, dropped.inserted, dropped.swept,
      dropped.zko, summary.attempts, summary.seconds, support::ProcessId());
}

namespace {

// One run after its command line was accepted: the steps from the settings to the end of the
// transaction, and what they did for the closing summary.
class ImportRun {
 public:
  ImportRun(Arguments arguments, RunDeps& deps)
      : arguments_(std::move(arguments)),
        deps_(deps),
        sourceName_(arguments_.Source()),
        workName_(WorkName(sourceName_)),
        fileType_(arguments_.ShownFileType()),
        started_(support::CurrentEnv().Now()) {}

  int Execute() {
    const int exitCode = Steps();
    if (framed_) LogSummary(exitCode);
    return exitCode;
  }

 private:
  int Steps() {
    const PreambleRules rules{.reconnect = true, .refuseUnknownType = false};
    switch (RunPreamble(arguments_, deps_, rules, [this] { return LogStart(); }, preamble_)) {
      case PreambleResult::kReady:
        break;
      case PreambleResult::kBadMaxDel:
      case PreambleResult::kUnknownType:
        return kExitUsage;
      case PreambleResult::kRefused:
      case PreambleResult::kNoConnection:
        return kExitFailed;
    }
    if (!TakeSourceOutOfTheWay()) return kExitUsage;
    RunAttempts(preamble_.importer);
    if (unknownType_) return kExitUsage;
    return EndTransaction();
  }

  // The first line of a run whose arguments were accepted, and the arguments it ignores; the
  // summary closes it.
  bool LogStart() {
    support::WriteLog(StartLine(fileType_, sourceName_, workName_,
                                OptionsText(arguments_.updateMode, arguments_.deleteLimit)));
    framed_ = true;
    for (const std::string& note : arguments_.ignoredNotes) support::WriteNote(note);
    return true;
  }

  bool TakeSourceOutOfTheWay() {
    const SourceAside aside = TakeSourceAside(sourceName_, workName_);
    if (aside.renamed) {
      renamed_ = true;
      return true;
    }
    support::WriteLog("Quelldatei auf Server nicht gefunden.");
    std::string note = "Die Quelldatei '" + sourceName_ + "' ";
    note += aside.unreadable ? "kann nicht gelesen werden: " + aside.reason + "."
                             : "kann nicht in '" + workName_ + "' umbenannt werden: " +
                                   aside.reason + ".";
    if (aside.earlierWorkKept) {
      note += " Die Arbeitsdatei '" + workName_ + "' eines frueheren Laufs bleibt erhalten.";
    }
    support::WriteNote(note);
    return false;
  }

  // The session the preamble opened.
  db::SessionApi& Session() { return *preamble_.session; }

  // Up to five attempts over the work file; status_ holds the last one's result. Without an
  // importer (an unknown file type) the first attempt ends the run. Every attempt starts
  // from the tables as they were when the run began.
  void RunAttempts(const import::ImporterEntry* entry) {
    for (attempts_ = 1; attempts_ <= kAttempts; ++attempts_) {
      status_ = Attempt(entry);
      if (unknownType_) return;
      if (status_ == import::ImportStatus::kImported) {
        support::WriteLog(support::FormatMessage(
            "Die Schnittstellendatei vom Dateityp '%s' wurde importiert!", fileType_.c_str()));
        Session().dbDisconnect();
        return;
      }
      // Another attempt would delete the same rows.
      if (attempts_ == kAttempts || status_ == import::ImportStatus::kDeleteLimitExceeded) {
        support::WriteLog(support::FormatMessage(
            "Die Schnittstellendatei vom Dateityp '%s' konnte nicht importiert werden!",
            fileType_.c_str()));
        Session().dbDisconnect();
        return;
      }
      if (!BackToTheRunsStart()) {
        support::WriteLog(support::FormatMessage(
            "Die Schnittstellendatei vom Dateityp '%s' konnte auf Grund von "
            "DB-Verbindungproblemen nicht importiert werden.",
            fileType_.c_str()));
        Session().dbDisconnect();
        return;
      }
      support::Wait(kAttemptWaitSeconds);
    }
  }

  // Undoes what the failed attempt wrote, so that the next one counts, marks and deletes as
  // a first attempt would: after a database error a new connection, made once the old one's
  // transaction is rolled back and the old connection closed (dbReconnect), else a rollback,
  // and a new connection when the rollback fails. False when no connection could be made
  // again.
  bool BackToTheRunsStart() {
    const bool wrote = status_.has_value();
    if (status_ != import::ImportStatus::kDatabaseError &&
        (!wrote || Session().Rollback() == 0)) {
      if (wrote) {
        support::WriteNote(support::FormatMessage(
            "Versuch %d zurueckgerollt; der naechste Versuch beginnt beim Stand vor dem Lauf.",
            attempts_));
      }
      return true;
    }
    return Session().dbReconnect() == db::ReconnectResult::kReconnected;
  }

  // One attempt: the work file opened anew and read from its start by the importer.
  std::optional<import::ImportStatus> Attempt(const import::ImporterEntry* entry) {
    counts_ = import::ImportCounts{};
    error_ = import::ImportError{};
    support::TextFile file(workName_);
    if (!file.IsOpen()) {
      support::WriteLog("Oeffnen der Datei fehlgeschlagen.");
      support::WriteNote(
          import::WorkFileFault(workName_, "kann nicht geoeffnet werden", file.Error()));
      return std::nullopt;
    }
    if (entry == nullptr) {
      support::WriteLog(support::FormatMessage("unbekannter Dateityp %s!", fileType_.c_str()));
      unknownType_ = true;
      return std::nullopt;
    }
    db::Connection* connection = Session().connection();
    if (connection == nullptr) return import::ImportStatus::kDatabaseError;
    const import::ImportContext context{*connection,
                                        arguments_.updateMode,
                                        preamble_.databaseDate,
                                        Session().DatabaseType(),
                                        arguments_.deleteLimit,
                                        &counts_,
                                        &error_};
    importerRan_ = true;
    const import::ImportStatus status = entry->importer(file, context);
    LogFailureNote();
    return status;
  }

  // The run's own words on why an attempt stopped, where the importer's message does not
  // name the work file and the line.
  void LogFailureNote() const {
    for (const std::string& note : error_.Notes(workName_)) support::WriteNote(note);
  }

  // A commit that fails leaves nothing imported: it must not end as a success.
  int EndTransaction() {
    if (status_ != import::ImportStatus::kImported) {
      // A rollback that fails leaves nothing either: the connection's end gives the
      // transaction up.
      (void)Session().Rollback();
      return status_ == import::ImportStatus::kDeleteLimitExceeded ? kExitDeleteLimit
                                                                   : kExitFailed;
    }
    if (Session().dbCommit() == db::CommitResult::kFailed) {
      support::WriteLog(support::FormatMessage(
          "Fehler beim COMMIT: die Schnittstellendatei vom Dateityp '%s' wurde nicht "
          "uebernommen!",
          fileType_.c_str()));
      Session().LogLastDiagnostic();
      return kExitFailed;
    }
    committed_ = true;
    return kExitSuccess;
  }

  Delivery UndoneDelivery() const {
    if (committed_) return Delivery::kNone;
    if (renamed_) return Delivery::kWork;
    // A source that cannot be examined counts as there: a delivery is never lost from view.
    const support::FileStatus status = support::CurrentEnv().Examine(sourceName_);
    return status.named || status.error != 0 ? Delivery::kSource : Delivery::kNone;
  }

  void LogSummary(int exitCode) const {
    RunSummary summary;
    summary.fileType = fileType_;
    summary.outcome = committed_     ? "importiert"
                      : importerRan_ ? "zurueckgerollt"
                                     : "abgebrochen";
    summary.exitCode = exitCode;
    summary.delivery = UndoneDelivery();
    summary.counts = counts_;
    summary.committed = committed_;
    summary.failedOnRecord = error_.OnRecord();
    summary.attempts = attempts_ > kAttempts ? kAttempts : attempts_;
    summary.seconds = static_cast<long>(support::CurrentEnv().Now() - started_);
    support::WriteLog(SummaryLine(summary));
  }

  const Arguments arguments_;
  RunDeps& deps_;
  const std::string sourceName_;
  const std::string workName_;
  const std::string fileType_;  // as the log shows it: one word, whatever the argument held
  const std::time_t started_;
  Preamble preamble_;
  bool framed_ = false;  // the start line was written
  bool renamed_ = false;  // the source became the work file
  int attempts_ = 0;
  // The last attempt's result; none when its work file did not open.
  std::optional<import::ImportStatus> status_;
  bool importerRan_ = false;  // an attempt read the work file: there was something to undo
  bool committed_ = false;
  bool unknownType_ = false;
  import::ImportCounts counts_;
  import::ImportError error_;
};

}  // namespace

int Run(const std::vector<std::string>& givenArgs, RunDeps& deps) {
  Arguments arguments = ReadArguments(givenArgs);
  if (!arguments.Complete()) {
    std::ostream& out = deps.out != nullptr ? *deps.out : std::cout;
    out << UsageText();
    out.flush();
    return kExitUsage;
  }
  support::SetLogPaths(deps.logPath, deps.oldLogPath);
  support::SetDebugMode(arguments.debugMode);
  // Every line of the run can name it; a bad setting is refused by the preamble.
  bool tagLines = false;
  (void)support::ReadLogTag(tagLines);
  support::SetRunLabel(arguments.FileType(), support::ProcessId(), tagLines);
  const int exitCode = ImportRun(std::move(arguments), deps).Execute();
  support::ClearRunLabel();
  return exitCode;
}

}  // namespace driver
