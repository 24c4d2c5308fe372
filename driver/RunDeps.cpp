/*
 * Builds the dependencies a real run uses: the session factory picks the database backend from
 * LADOMAT_DB and opens it with the system's configuration file and the given key, logging and
 * returning nullptr when the setting is unusable. DefaultRunDeps pairs that factory with every
 * registered importer, standard output and the platform's fixed log and key paths.
 */
#include "driver/RunDeps.h"

#include <iostream>

#include "db/Client.h"
#include "support/Config.h"
#include "support/ConfigKey.h"
#include "support/Env.h"
#include "support/Log.h"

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

}  // namespace

std::unique_ptr<db::SessionApi> MakeDeploymentSession(const std::string& cipherKey) {
  std::unique_ptr<db::Backend> backend = db::BackendFromEnvironment();
  // No backend means LADOMAT_DB held a value this build rejects; the run only sees nullptr, so the
  // reason must be logged here.
  if (!backend) {
    support::WriteLog(kBadDbSetting);
    return nullptr;
  }
  return std::make_unique<db::Session>(std::move(backend),
                                       support::NativePath(support::kConfigPath), cipherKey);
}

RunDeps DefaultRunDeps() {
  RunDeps deps;
  // One entry per registered type, in registry order, which is the order the run compares file
  // types in.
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

}  // namespace driver
