#include "driver/Run.h"
#include "driver/WorkFile.h"

#include <ctime>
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

std::string Upper(std::string_view text) { return support::Uppercased(text); }

}  // namespace

std::string TakeMaxDel(std::vector<std::string>& args, import::DeleteLimit& limit) {
  std::string bad;
  int given = 0;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i >= 2 && import::IsMaxDelOption(args[i])) {
      if ((++given > 1 || !import::ParseMaxDel(args[i], limit)) && bad.empty()) bad = args[i];
      continue;
    }
    rest.push_back(std::move(args[i]));
  }
  args = std::move(rest);
  return bad;
}

std::string FileTypeOf(const std::string& typeArgument) { return Upper(typeArgument.substr(0, 3)); }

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
      "%sStart Dateityp=%s Quelldatei='%s' Arbeitsdatei='%s' Optionen='%s' Version=%s "
      "Prozess=%ld",
      std::string(kNotePrefix).c_str(), fileType.c_str(), source.c_str(), work.c_str(),
      options.c_str(), kVersion, support::ProcessId());
}

std::string SummaryLine(const RunSummary& summary) {
  const import::ImportCounts& counts = summary.counts;
  return support::FormatMessage(
      "%sEnde Dateityp=%s Ergebnis=%s Exitcode=%d gelesen=%ld aktualisiert=%ld eingefuegt=%ld "
      "geloescht=%ld fehlerhaft=%ld Versuche=%d Sekunden=%ld Prozess=%ld",
      std::string(kNotePrefix).c_str(), summary.fileType.c_str(), summary.outcome,
      summary.exitCode, counts.read, counts.updated, counts.inserted, counts.swept,
      counts.failedLine > 0 ? 1L : 0L, summary.attempts, summary.seconds, support::ProcessId());
}

namespace {

// One run after its command line was accepted: the steps from the settings to the end of the
// transaction, and what they did for the closing summary.
class ImportRun {
 public:
  ImportRun(std::vector<std::string> args, bool updateMode, import::DeleteLimit deleteLimit,
            RunDeps& deps)
      : args_(std::move(args)),
        updateMode_(updateMode),
        deleteLimit_(deleteLimit),
        deps_(deps),
        sourceName_(args_[0]),
        workName_(WorkName(sourceName_)),
        fileType_(FileTypeOf(args_[1])),
        started_(support::CurrentEnv().Now()) {}

  int Execute() {
    support::WriteLog(
        StartLine(fileType_, sourceName_, workName_, OptionsText(updateMode_, deleteLimit_)));
    return Finish(Steps());
  }

 private:
  int Steps() {
    if (!CheckWaitScale() || !OpenSession()) return kExitFailed;
    FetchDatabaseDate();
    if (!TakeSourceOutOfTheWay()) return kExitUsage;
    const import::ImporterEntry* entry = FindImporter(deps_.importers, fileType_);
    RunAttempts(entry);
    if (unknownType_) return kExitUsage;
    return EndTransaction();
  }

  // A wait factor that is not a sane number would make every wait of the run undefined; the
  // run ends before it connects.
  bool CheckWaitScale() {
    double waitScale = 1.0;
    if (support::ReadWaitScale(waitScale)) return true;
    support::WriteLog(support::FormatMessage(
        "Die Einstellung %s ist ungueltig (erlaubt: nicht gesetzt, oder eine Zahl von 0 bis "
        "%d).",
        support::kWaitScaleVariable, static_cast<int>(support::kMaxWaitScale)));
    return false;
  }

  // The key of the configuration values is a deployment setting; without it no login can be
  // read, so the run ends before it tries to connect.
  bool OpenSession() {
    std::string cipherKey;
    std::string keyReason;
    if (!support::LoadConfigKey(deps_.keyFilePath, cipherKey, keyReason)) {
      support::WriteLog(support::FormatMessage(
          "Kein Schluessel fuer die Konfigurationswerte: weder %s gesetzt noch %s lesbar.",
          support::kConfigKeyVariable, deps_.keyFilePath.c_str()));
      support::WriteLog(std::string(kNotePrefix) + "Die Schluesseldatei '" +
                        deps_.keyFilePath + "' gibt keinen Schluessel her: " + keyReason + ".");
      return false;
    }
    session_ = deps_.makeSession ? deps_.makeSession(cipherKey) : nullptr;
    support::SecureWipe(cipherKey);
    if (!session_) return false;
    const int openCode = session_->dbOpen();
    // A data source that cannot be made to count found rows stays so on every connect.
    if (openCode == db::kFoundRowsNotEnsured) return false;
    return openCode == 0 || session_->dbReconnect() != 0;
  }

  // A failed date query leaves the database date empty; the engine's words say why.
  void FetchDatabaseDate() {
    std::string sysdate;
    if (session_->SQL_GetSysdate(sysdate) != 0) session_->LogLastDiagnostic();
    databaseDate_ = DatabaseDate(sysdate);
  }

  bool TakeSourceOutOfTheWay() {
    const SourceAside aside = TakeSourceAside(sourceName_, workName_);
    if (aside.renamed) return true;
    support::WriteLog("Quelldatei auf Server nicht gefunden.");
    std::string note = std::string(kNotePrefix) + "Die Quelldatei '" + sourceName_ +
                       "' kann nicht in '" + workName_ + "' umbenannt werden: " + aside.reason +
                       ".";
    if (aside.earlierWorkKept) {
      note += " Die Arbeitsdatei '" + workName_ + "' eines frueheren Laufs bleibt erhalten.";
    }
    support::WriteLog(note);
    return false;
  }

  // Up to five attempts over the work file; status_ holds the last one's result. Without an
  // importer (an unknown file type) the first attempt ends the run.
  void RunAttempts(const import::ImporterEntry* entry) {
    for (attempts_ = 1; attempts_ <= kAttempts; ++attempts_) {
      status_ = Attempt(entry);
      if (unknownType_) return;
      if (status_ == import::kImported) {
        support::WriteLog(support::FormatMessage(
            "Die Schnittstellendatei vom Dateityp '%s' wurde importiert!", fileType_.c_str()));
        session_->dbDisconnect();
        return;
      }
      // Another attempt would delete the same rows.
      if (attempts_ == kAttempts || status_ == import::kDeleteLimitExceeded) {
        support::WriteLog(support::FormatMessage(
            "Die Schnittstellendatei vom Dateityp '%s' konnte nicht importiert werden!",
            fileType_.c_str()));
        session_->dbDisconnect();
        return;
      }
      if (status_ == import::kDatabaseError && session_->dbReconnect() == 0) {
        support::WriteLog(support::FormatMessage(
            "Die Schnittstellendatei vom Dateityp '%s' konnte auf Grund von "
            "DB-Verbindungproblemen nicht importiert werden.",
            fileType_.c_str()));
        session_->dbDisconnect();
        return;
      }
      support::Wait(kAttemptWaitSeconds);
    }
    attempts_ = kAttempts;
  }

  // One attempt: the work file opened anew and read from its start by the importer.
  int Attempt(const import::ImporterEntry* entry) {
    counts_ = import::ImportCounts{};
    support::TextFile file(workName_);
    if (!file.IsOpen()) {
      support::WriteLog("Oeffnen der Datei fehlgeschlagen.");
      LogFileFault("kann nicht geoeffnet werden", file.Error());
      return kStatusOpenFailed;
    }
    if (entry == nullptr) {
      support::WriteLog(support::FormatMessage("unbekannter Dateityp %s!", fileType_.c_str()));
      unknownType_ = true;
      return kStatusOpenFailed;
    }
    db::Connection* connection = session_->connection();
    if (connection == nullptr) return import::kDatabaseError;
    const import::ImportContext context{*connection,  updateMode_,   databaseDate_,
                                        session_->DatabaseType(), deleteLimit_, &counts_};
    const int status = entry->importer(file, context);
    if (status == import::kReadFailed) LogFileFault("kann nicht gelesen werden", file.Error());
    if (status == import::kWrongLength && !counts_.lengthFault.empty()) {
      support::WriteLog(support::FormatMessage(
          "%sFalsche Satzlaenge in Zeile %ld der Arbeitsdatei '%s': %s.",
          std::string(kNotePrefix).c_str(), counts_.failedLine, workName_.c_str(),
          counts_.lengthFault.c_str()));
    }
    return status;
  }

  void LogFileFault(const char* what, int error) const {
    support::WriteLog(std::string(kNotePrefix) + "Die Arbeitsdatei '" + workName_ + "' " + what +
                      ": " + support::SystemErrorText(error) +
                      ".");
  }

  // A commit that fails leaves nothing imported: it must not end as a success.
  int EndTransaction() {
    if (status_ != import::kImported) {
      session_->Rollback();
      rolledBack_ = true;
      return status_ == import::kDeleteLimitExceeded ? kExitDeleteLimit : kExitFailed;
    }
    if (session_->dbCommit() == 0) {
      support::WriteLog(support::FormatMessage(
          "Fehler beim COMMIT: die Schnittstellendatei vom Dateityp '%s' wurde nicht "
          "uebernommen!",
          fileType_.c_str()));
      session_->LogLastDiagnostic();
      rolledBack_ = true;
      return kExitFailed;
    }
    return kExitSuccess;
  }

  int Finish(int exitCode) {
    RunSummary summary;
    summary.fileType = fileType_;
    summary.outcome = exitCode == kExitSuccess ? "importiert"
                      : rolledBack_            ? "zurueckgerollt"
                                               : "abgebrochen";
    summary.exitCode = exitCode;
    summary.counts = counts_;
    summary.attempts = attempts_;
    summary.seconds = static_cast<long>(support::CurrentEnv().Now() - started_);
    support::WriteLog(SummaryLine(summary));
    return exitCode;
  }

  const std::vector<std::string> args_;
  const bool updateMode_;
  const import::DeleteLimit deleteLimit_;
  RunDeps& deps_;
  const std::string sourceName_;
  const std::string workName_;
  const std::string fileType_;
  const std::time_t started_;
  std::unique_ptr<db::SessionApi> session_;
  std::string databaseDate_;
  int attempts_ = 0;
  int status_ = kStatusOpenFailed;
  bool rolledBack_ = false;
  bool unknownType_ = false;
  import::ImportCounts counts_;
};

}  // namespace

int Run(const std::vector<std::string>& givenArgs, RunDeps& deps) {
  // The deletion threshold may stand anywhere after the file type; it is taken out before
  // the other rules read the arguments, which then mean what they mean without it.
  std::vector<std::string> args = givenArgs;
  import::DeleteLimit deleteLimit;
  const std::string badMaxDel = TakeMaxDel(args, deleteLimit);

  if (args.size() < 2) {
    std::ostream& out = deps.out != nullptr ? *deps.out : std::cout;
    out << BannerAndUsage();
    out.flush();
    return kExitUsage;
  }
  // "/D" third of exactly three or fourth of four and more; "UPD" third.
  const bool debugMode = (args.size() == 3 && Upper(args[2]) == "/D") ||
                         (args.size() >= 4 && Upper(args[3]) == "/D");
  const bool updateMode = args.size() >= 3 && Upper(args[2]) == "UPD";
  support::SetLogPaths(deps.logPath, deps.oldLogPath);
  support::SetDebugMode(debugMode);

  if (!badMaxDel.empty()) {
    support::WriteLog(support::FormatMessage(
        "Ladomat: Ungueltige Loeschgrenze '%s' (erlaubt einmal /MAXDEL:<Anzahl> oder "
        "/MAXDEL:<Prozent>%%, Prozent von 0 bis 100).",
        badMaxDel.c_str()));
    return kExitUsage;
  }
  return ImportRun(std::move(args), updateMode, deleteLimit, deps).Execute();
}

}  // namespace driver
