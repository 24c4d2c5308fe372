#include "driver/Run.h"
#include "driver/WorkFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "support/ConfigKey.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace driver {
namespace {

const char kBannerAndUsage[] =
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
    "Quelldatei: Verzeichnis (Pfad)  und Name der Quelldatei\n"
    "Dateityp  : 20p  f. Datei MGSST20P\n"
    "            35p  f. Datei MGSST35P\n"
    "            41p  f. Datei MGSST41P\n"
    "            Mnd  f. Datei MNDSTAMM\n"
    "            SLD  f. Datei SALDO\n"
    "            IDN  f. Datei IDStamm\n"
    "            KST  f. Datei Kostenst\n"
    "            BKL  f. Datei AswBkl\n"
    "            ftg  f. Datei Feiertag\n"
    "            mst  f. Datei MitarbeiterStatus\n"
    "            mdt  f. Datei MitarbeiterDetail\n"
    "            fcd  f. Datei Funktionscodes\n"
    "/D        : DebugFlag, optional, Ausgabe von Meldungen im DOS-Fenster\n"
    "\n"
    "Parameterfehler";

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

int Run(const std::vector<std::string>& givenArgs, RunDeps& deps) {
  // The deletion threshold may stand anywhere after the file type; it is taken out before
  // the other rules read the arguments, which then mean what they mean without it.
  std::vector<std::string> args = givenArgs;
  import::DeleteLimit deleteLimit;
  const std::string badMaxDel = TakeMaxDel(args, deleteLimit);

  // 1. Arguments.
  if (args.size() < 2) {
    std::ostream& out = deps.out != nullptr ? *deps.out : std::cout;
    out << kBannerAndUsage;
    out.flush();
    return kExitUsage;
  }
  // 2. Options: "/D" third of exactly three or fourth of four and more; "UPD" third.
  bool updateMode = false;
  bool debugMode = false;
  if (args.size() == 3 && Upper(args[2]) == "/D") debugMode = true;
  if (args.size() >= 4 && Upper(args[3]) == "/D") debugMode = true;
  if (args.size() >= 3 && Upper(args[2]) == "UPD") updateMode = true;

  // 3. Log.
  support::SetLogPaths(deps.logPath, deps.oldLogPath);
  support::SetDebugMode(debugMode);

  if (!badMaxDel.empty()) {
    support::WriteLog(support::FormatMessage(
        "Ladomat: Ungueltige Loeschgrenze '%s' (erlaubt einmal /MAXDEL:<Anzahl> oder "
        "/MAXDEL:<Prozent>%%, Prozent von 0 bis 100).",
        badMaxDel.c_str()));
    return kExitUsage;
  }

  // A wait factor that is not a sane number would make every wait of the run undefined; the
  // run ends before it connects.
  double waitScale = 1.0;
  if (!support::ReadWaitScale(waitScale)) {
    support::WriteLog(support::FormatMessage(
        "Die Einstellung %s ist ungueltig (erlaubt: nicht gesetzt, oder eine Zahl von 0 bis "
        "%d).",
        support::kWaitScaleVariable, static_cast<int>(support::kMaxWaitScale)));
    return kExitFailed;
  }

  // The key of the configuration values is a deployment setting; without it no login can
  // be read, so the run ends before it tries to connect.
  std::string cipherKey;
  if (!support::LoadConfigKey(deps.keyFilePath, cipherKey)) {
    support::WriteLog(support::FormatMessage(
        "Kein Schluessel fuer die Konfigurationswerte: weder %s gesetzt noch %s lesbar.",
        support::kConfigKeyVariable, deps.keyFilePath.c_str()));
    return kExitFailed;
  }

  // 4. Database.
  std::unique_ptr<db::SessionApi> session =
      deps.makeSession ? deps.makeSession(cipherKey) : nullptr;
  support::SecureWipe(cipherKey);
  if (!session) return kExitFailed;
  const int openCode = session->dbOpen();
  // A data source that cannot be made to count found rows stays so on every connect.
  if (openCode == db::kFoundRowsNotEnsured) return kExitFailed;
  if (openCode != 0 && session->dbReconnect() == 0) return kExitFailed;

  // 5. Database date.
  std::string sysdate;
  // A failed date query leaves the database date empty; the engine's words say why.
  if (session->SQL_GetSysdate(sysdate) != 0) session->LogLastDiagnostic();
  const std::string databaseDate = DatabaseDate(sysdate);

  // 6. and 7. Work name; the source file out of the way.
  const std::string& sourceName = args[0];
  const std::string workName = WorkName(sourceName);
  const SourceAside aside = TakeSourceAside(sourceName, workName);
  if (!aside.renamed) {
    support::WriteLog("Quelldatei auf Server nicht gefunden.");
    std::string note = "Ladomat: Die Quelldatei '" + sourceName +
                       "' kann nicht in '" + workName + "' umbenannt werden: " + aside.reason + ".";
    if (aside.earlierWorkKept) {
      note += " Die Arbeitsdatei '" + workName + "' eines frueheren Laufs bleibt erhalten.";
    }
    support::WriteLog(note);
    return kExitUsage;
  }

  // 8. File type: the first three characters of the second argument, upper case.
  const std::string fileType = FileTypeOf(args[1]);

  // 9. Attempts.
  int status = kStatusOpenFailed;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    std::optional<support::TextFile> file;
    file.emplace(workName);
    if (!file->IsOpen()) {
      support::WriteLog("Oeffnen der Datei fehlgeschlagen.");
      status = kStatusOpenFailed;
      file.reset();
    } else {
      const import::ImporterEntry* entry = FindImporter(deps.importers, fileType);
      if (entry == nullptr) {
        support::WriteLog(support::FormatMessage("unbekannter Dateityp %s!", fileType.c_str()));
        return kExitUsage;
      }
      db::Connection* connection = session->connection();
      if (connection == nullptr) {
        status = import::kDatabaseError;
      } else {
        import::ImportContext context{
            *connection, updateMode, databaseDate, session->DatabaseType(), deleteLimit, nullptr};
        status = entry->importer(*file, context);
      }
    }
    if (status == 0) {
      support::WriteLog(support::FormatMessage(
          "Die Schnittstellendatei vom Dateityp '%s' wurde importiert!", fileType.c_str()));
      session->dbDisconnect();
      break;
    }
    // Another attempt would delete the same rows.
    if (attempt == kAttempts || status == import::kDeleteLimitExceeded) {
      support::WriteLog(support::FormatMessage(
          "Die Schnittstellendatei vom Dateityp '%s' konnte nicht importiert werden!",
          fileType.c_str()));
      session->dbDisconnect();
      break;
    }
    if (status == import::kDatabaseError && session->dbReconnect() == 0) {
      support::WriteLog(
          support::FormatMessage("Die Schnittstellendatei vom Dateityp '%s' konnte auf Grund von "
                                 "DB-Verbindungproblemen nicht importiert werden.",
                                 fileType.c_str()));
      session->dbDisconnect();
      break;
    }
    file.reset();
    support::Wait(kAttemptWaitSeconds);
  }

  // 10. End of the transaction. A commit that fails leaves nothing imported: it must not
  // end as a success.
  if (status == 0) {
    if (session->dbCommit() == 0) {
      support::WriteLog(support::FormatMessage(
          "Fehler beim COMMIT: die Schnittstellendatei vom Dateityp '%s' wurde nicht "
          "uebernommen!",
          fileType.c_str()));
      session->LogLastDiagnostic();
      return kExitFailed;
    }
    return kExitSuccess;
  }
  session->Rollback();
  return status == import::kDeleteLimitExceeded ? kExitDeleteLimit : kExitFailed;
}

}  // namespace driver
