#include "driver/Run.h"
#include "driver/Preamble.h"
#include "driver/WorkFile.h"

#include <ctime>
#include <filesystem>
#include <system_error>
#include <optional>
#include <iostream>

#include "support/ConfigKey.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace driver {
namespace {

// The banner and the usage. Its lines of the file types are those of the registered types
// (RegisteredType::usageLine), in their usage order; the first of them follows "Dateityp  : ".
std::string BannerAndUsage() {
  std::string text =
      "\n"
      "******************************************************\n"
      "** Projekt     : GERAETEZENTRALE                    **\n"
      "** Tool        : Daten-Import                       **\n"
      "** Beschreibung: Einlesen der Schnittstellendateien **\n"
      "**   in entsprechende Tabellen des Geraetezentrales **\n"
      "**                                                  **\n"
      "******************************************************\n"
      "\n"
      "Befehlsformat: \n"
      "Ladomat_<DBSys>.exe  <Quelldatei>  <Dateityp>  [/D] \n"
      "DBSys     : Datenbanksystem\n"
      "Quelldatei: Verzeichnis (Pfad)  und Name der Quelldatei\n";
  std::string_view lead = "Dateityp  : ";
  for (const import::RegisteredType* type : import::FileTypesInUsageOrder()) {
    text.append(lead).append(type->usageLine).append("\n");
    lead = "            ";
  }
  return text +
         "/D        : DebugFlag, optional, Ausgabe von Meldungen im DOS-Fenster\n"
         "\n"
         "Parameterfehler";
}

}  // namespace

std::string TakeMaxDel(std::vector<std::string>& args, import::DeleteLimit& limit) {
  std::string bad;
  int given = 0;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i == 1 && import::IsMaxDelOption(args[i]) && bad.empty()) bad = args[i];
    if (i >= 2 && import::IsMaxDelOption(args[i])) {
      if ((++given > 1 || !import::ParseMaxDel(args[i], limit)) && bad.empty()) bad = args[i];
      continue;
    }
    rest.push_back(std::move(args[i]));
  }
  args = std::move(rest);
  return bad;
}

std::string FileTypeOf(const std::string& typeArgument) {
  return support::Uppercased(typeArgument.substr(0, 3));
}

const import::ImporterEntry* FindImporter(const std::vector<import::ImporterEntry>& importers,
                                          const std::string& fileType) {
  for (const import::ImporterEntry& entry : importers) {
    if (entry.fileType == fileType) return &entry;
  }
  return nullptr;
}

std::string DatabaseDate(const std::string& sysdate) {
  if (sysdate.size() < 10) return std::string();
  return sysdate.substr(6, 4) + sysdate.substr(3, 2) + sysdate.substr(0, 2);
}

RunDeps DefaultRunDeps() {
  RunDeps deps;
  for (const import::RegisteredType& entry : import::FileTypes()) {
    deps.importers.push_back({entry.code(), entry.importer});
  }
  deps.out = &std::cout;
  deps.logPath = support::NativePath(support::kLogPath);
  deps.oldLogPath = support::NativePath(support::kOldLogPath);
  deps.keyFilePath = support::NativePath(support::kConfigKeyPath);
  deps.makeSession = MakeDeploymentSession;
  return deps;
}

std::string OptionsText(bool updateMode, const import::DeleteLimit& limit) {
  std::string text = updateMode ? "UPD" : "";
  if (limit.kind != import::DeleteLimit::Kind::kNone) {
    if (!text.empty()) text += ' ';
    text += "/MAXDEL:" + std::to_string(limit.value) +
            (limit.kind == import::DeleteLimit::Kind::kPercent ? "%" : "");
  }
  return text.empty() ? "keine" : text;
}

std::string StartLine(const std::string& fileType, const std::string& source,
                      const std::string& work, const std::string& options) {
  return support::FormatMessage(
      "%sStart Dateityp=%s Prozess=%ld Version=%s Optionen='%s' Quelldatei='%s' "
      "Arbeitsdatei='%s'",
      std::string(kNotePrefix).c_str(), fileType.c_str(), support::ProcessId(), kVersion,
      options.c_str(), source.c_str(), work.c_str());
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
      std::string(kNotePrefix).c_str(), summary.fileType.c_str(), summary.outcome,
      summary.exitCode, DeliveryName(summary.delivery), counts.read, stayed.updated,
      stayed.inserted, stayed.swept, stayed.zko, summary.failedOnRecord ? 1L : 0L,
      dropped.updated, dropped.inserted, dropped.swept, dropped.zko, summary.attempts,
      summary.seconds, support::ProcessId());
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
        fileType_(arguments_.FileType()),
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
  // a first attempt would: after a database error a new connection (the old one's
  // transaction goes with it), else a rollback, and a new connection when the rollback
  // fails. False when no connection could be made again.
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
      LogFileFault("kann nicht geoeffnet werden", file.Error());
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
    using Kind = import::ImportError::Kind;
    if (error_.kind == Kind::kReadFailed) {
      LogFileFault("kann nicht gelesen werden", error_.systemError);
    } else if (error_.kind == Kind::kWrongLength) {
      support::WriteNote(support::FormatMessage(
          "Falsche Satzlaenge in Zeile %ld der Arbeitsdatei '%s': Laenge Soll/Ist (%ld/%ld).",
          error_.line, workName_.c_str(), error_.expected, error_.actual));
    }
  }

  void LogFileFault(const char* what, int error) const {
    support::WriteNote("Die Arbeitsdatei '" + workName_ + "' " + what + ": " +
                       support::SystemErrorText(error) + ".");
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
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(sourceName_, ec);
    return !ec && std::filesystem::exists(status) ? Delivery::kSource : Delivery::kNone;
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
  const std::string fileType_;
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
    out << BannerAndUsage();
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
