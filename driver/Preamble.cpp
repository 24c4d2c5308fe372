#include "driver/Preamble.h"

#include "db/Client.h"
#include "driver/Run.h"
#include "support/Config.h"
#include "support/ConfigKey.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"

namespace driver {
namespace {

// The values of LADOMAT_DB that this build accepts: only a build with the embedded backend
// offers sqlite:<Pfad>.
#if defined(LADOMAT_WITH_SQLITE)
constexpr const char kBadDbSetting[] =
    "Die Einstellung LADOMAT_DB ist ungueltig (erlaubt: nicht gesetzt fuer ODBC, oder "
    "sqlite:<Pfad>).";
#else
constexpr const char kBadDbSetting[] =
    "Die Einstellung LADOMAT_DB ist ungueltig (erlaubt: nicht gesetzt fuer ODBC).";
#endif

// A wait factor that is not a sane number would make every wait of the run undefined.
bool WaitScaleIsSane() {
  double waitScale = 1.0;
  if (support::ReadWaitScale(waitScale)) return true;
  support::WriteLog(support::FormatMessage(
      "Die Einstellung %s ist ungueltig (erlaubt: nicht gesetzt, oder eine Zahl von 0 bis %d).",
      support::kWaitScaleVariable, static_cast<int>(support::kMaxWaitScale)));
  return false;
}

// The key of the configuration values is a deployment setting; without it no login can be
// read, so nothing tries to connect.
bool LoadKey(const RunDeps& deps, std::string& cipherKey) {
  std::string reason;
  if (support::LoadConfigKey(deps.keyFilePath, cipherKey, reason)) return true;
  support::WriteLog(support::FormatMessage(
      "Kein Schluessel fuer die Konfigurationswerte: weder %s gesetzt noch %s lesbar.",
      support::kConfigKeyVariable, deps.keyFilePath.c_str()));
  support::WriteNote("Die Schluesseldatei '" + deps.keyFilePath +
                     "' gibt keinen Schluessel her: " + reason + ".");
  return false;
}

// A tag setting that is neither on nor off would leave the log's lines unattributable.
bool LogTagIsSane() {
  bool on = false;
  if (support::ReadLogTag(on)) return true;
  support::WriteNote(support::FormatMessage(
      "Die Einstellung %s ist ungueltig (erlaubt: nicht gesetzt, 0 oder 1).",
      support::kLogTagVariable));
  return false;
}

// The notes on the arguments after the file type that set nothing.
std::vector<std::string> IgnoredArgumentNotes(const Arguments& read) {
  std::vector<std::string> notes;
  const std::vector<std::string>& args = read.args;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string upper = support::Uppercased(args[i]);
    const bool used = (i == 2 && (read.updateMode || (args.size() == 3 && read.debugMode))) ||
                      (i == 3 && read.debugMode);
    if (used) continue;
    const std::string shown = support::EscapedControls(args[i]);
    if (upper == "UPD" || upper == "/D") {
      notes.push_back(support::FormatMessage(
          "Argument '%s' an Stelle %d ohne Wirkung (UPD gilt nur als drittes, /D nur als "
          "drittes von dreien oder viertes Argument), ignoriert",
          shown.c_str(), static_cast<int>(i + 1)));
    } else {
      notes.push_back(
          support::FormatMessage("Argument '%s' unbekannt, ignoriert", shown.c_str()));
    }
  }
  return notes;
}

}  // namespace

std::string Arguments::FileType() const { return FileTypeOf(args.at(1)); }

Arguments ReadArguments(const std::vector<std::string>& given) {
  Arguments read;
  read.args = given;
  // The deletion threshold may stand anywhere after the file type; it is taken out before
  // the other rules read the arguments, which then mean what they mean without it.
  read.badMaxDel = TakeMaxDel(read.args, read.deleteLimit);
  const std::vector<std::string>& args = read.args;
  read.debugMode = (args.size() == 3 && support::Uppercased(args[2]) == "/D") ||
                   (args.size() >= 4 && support::Uppercased(args[3]) == "/D");
  read.updateMode = args.size() >= 3 && support::Uppercased(args[2]) == "UPD";
  read.ignoredNotes = IgnoredArgumentNotes(read);
  return read;
}

std::unique_ptr<db::SessionApi> MakeDeploymentSession(const std::string& cipherKey) {
  std::unique_ptr<db::Backend> backend = db::BackendFromEnvironment();
  if (!backend) {
    support::WriteLog(kBadDbSetting);
    return nullptr;
  }
  return std::make_unique<db::Session>(std::move(backend),
                                       support::NativePath(support::kConfigPath), cipherKey);
}

PreambleResult RunPreamble(const Arguments& arguments, RunDeps& deps, const PreambleRules& rules,
                           const std::function<bool()>& accepted, Preamble& preamble) {
  if (!arguments.badMaxDel.empty()) {
    // Before the start line: the note itself names the run and its source.
    support::WriteNote(support::FormatMessage(
        "Ungueltige Loeschgrenze '%s' (erlaubt einmal /MAXDEL:<Anzahl> oder "
        "/MAXDEL:<Prozent>%%, Prozent von 0 bis 100). Quelldatei='%s'",
        support::EscapedControls(arguments.badMaxDel).c_str(),
        support::EscapedControls(arguments.Source()).c_str()));
    return PreambleResult::kBadMaxDel;
  }
  const std::string fileType = arguments.FileType();
  preamble.importer = FindImporter(deps.importers, fileType);
  if (preamble.importer == nullptr && rules.refuseUnknownType) {
    support::WriteLog(support::FormatMessage("unbekannter Dateityp %s!", fileType.c_str()));
    return PreambleResult::kUnknownType;
  }
  if (accepted && !accepted()) return PreambleResult::kRefused;

  if (!WaitScaleIsSane() || !LogTagIsSane()) return PreambleResult::kRefused;
  std::string cipherKey;
  if (!LoadKey(deps, cipherKey)) return PreambleResult::kRefused;
  preamble.session = deps.makeSession ? deps.makeSession(cipherKey) : nullptr;
  support::SecureWipe(cipherKey);
  if (!preamble.session) return PreambleResult::kNoConnection;

  db::SessionApi& session = *preamble.session;
  const int openCode = session.dbOpen();
  // A data source that cannot be made to count found rows stays so on every connect, and a
  // configuration file that cannot be read gives no login to any.
  const bool connected =
      openCode == 0 ||
      (openCode != db::kFoundRowsNotEnsured && openCode != db::kNoConfiguration &&
       rules.reconnect && session.dbReconnect() == db::ReconnectResult::kReconnected);
  if (!connected || session.connection() == nullptr) return PreambleResult::kNoConnection;

  // A failed date query leaves the database date empty; the engine's words say why.
  std::string sysdate;
  if (session.SQL_GetSysdate(sysdate) != 0) session.LogLastDiagnostic();
  preamble.databaseDate = DatabaseDate(sysdate);
  return PreambleResult::kReady;
}

}  // namespace driver
