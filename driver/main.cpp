// Ladomat_Oracle: loads one interface file into the schema GZSYSTEM.
#include <string>
#include <vector>

#include "db/Client.h"
#include "db/SQLHlp.h"
#include "driver/Run.h"
#include "support/Config.h"
#include "support/Env.h"
#include "support/Log.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  driver::RunDeps deps = driver::DefaultRunDeps();
  deps.makeSession = [](const std::string& cipherKey) -> std::unique_ptr<db::SessionApi> {
    std::unique_ptr<db::Backend> backend = db::BackendFromEnvironment();
    if (!backend) {
      support::WriteLog(
          "Die Einstellung LADOMAT_DB ist ungueltig (erlaubt: nicht gesetzt fuer ODBC, oder "
          "sqlite:<Pfad>).");
      return nullptr;
    }
    return std::make_unique<db::Session>(std::move(backend),
                                         support::NativePath(support::kConfigPath), cipherKey);
  };
  return driver::Run(args, deps);
}
