#include "driver/Preamble.h"

#include "db/Client.h"
#include "support/ConfigKey.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"

namespace driver {
namespace {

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

}  // namespace

std::string DatabaseDate(const std::string& sysdate) {
  if (sysdate.size() < 10) return std::string();
  return sysdate.substr(6, 4) + sysdate.substr(3, 2) + sysdate.substr(0, 2);
}

PreambleResult RunPreamble(const Arguments& arguments, RunDeps& deps, const PreambleRules& rules,
                           const std::function<bool()>& accepted, Preamble& preamble) {
  if (!arguments.badMaxDel.empty()) {
    // Before the start line: the note itself names the run and its source.
    support::WriteNote(BadMaxDelNote(arguments));
    return PreambleResult::kBadMaxDel;
  }
  const std::string fileType = arguments.FileType();
  preamble.importer = FindImporter(deps.importers, fileType);
  if (preamble.importer == nullptr && rules.refuseUnknownType) {
    support::WriteLog(support::FormatMessage("unbekannter Dateityp %s!",
                                             arguments.ShownFileType().c_str()));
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
