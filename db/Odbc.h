// The ODBC backend, the production path: the data source named by the net service name.
#pragma once

#include <memory>

#include "db/Client.h"

namespace db {

// Connections through the platform's ODBC driver manager with
// "DSN=<service>;UID=<user>;PWD=<password>".
std::unique_ptr<Backend> MakeOdbcBackend();

}  // namespace db
