// What the run and the preview of ladomat_check --db are given from outside: the session
// factory, the importers, the usage text's stream, the log and key paths. Tests replace the
// parts.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/SQLHlp.h"
#include "import/Importers.h"

namespace driver {

struct RunDeps {
  // Opens the session with the configuration key; nullptr when the deployment's database
  // setting is unusable (the factory logs why).
  std::function<std::unique_ptr<db::SessionApi>(const std::string& cipherKey)> makeSession;
  // File type (upper case) to importer, compared in this order.
  std::vector<import::ImporterEntry> importers;
  // Where the usage text goes.
  std::ostream* out = nullptr;
  // Log paths and key file (platform paths); the fixed paths of the system by default.
  std::string logPath;
  std::string oldLogPath;
  std::string keyFilePath;
};

// The session of a deployment: the backend that LADOMAT_DB chooses and the system's
// configuration file; nullptr, logged, when LADOMAT_DB is unusable.
std::unique_ptr<db::SessionApi> MakeDeploymentSession(const std::string& cipherKey);

// The defaults: the fixed paths, standard output, every importer, the deployment's session.
RunDeps DefaultRunDeps();

}  // namespace driver
