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
  support::WriteLog(std::string(kNotePrefix) + "Die Schluesseldatei '" + deps.keyFilePath +
                    "' gibt keinen Schluessel her: " + reason + ".");
  return false;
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
    support::WriteLog(support::FormatMessage(
        "Ladomat: Ungueltige Loeschgrenze '%s' (erlaubt einmal /MAXDEL:<Anzahl> oder "
        "/MAXDEL:<Prozent>%%, Prozent von 0 bis 100).",
        arguments.badMaxDel.c_str()));
    return PreambleResult::kBadMaxDel;
  }
  const std::string fileType = arguments.FileType();
  preamble.importer = FindImporter(deps.importers, fileType);
  if (preamble.importer == nullptr && rules.refuseUnknownType) {
    support::WriteLog(support::FormatMessage("unbekannter Dateityp %s!", fileType.c_str()));
    return PreambleResult::kUnknownType;
  }
  if (accepted && !accepted()) return PreambleResult::kRefused;

  if (!WaitScaleIsSane()) return PreambleResult::kRefused;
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
