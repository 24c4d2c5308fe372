// The embedded SQLite backend: the tables of the schema GZSYSTEM are the tables of one file.
#pragma once

#include <memory>
#include <string>

#include "db/Client.h"

namespace db {

// Connections to the SQLite file at path. The file must exist; the program never creates
// tables. The login is not checked.
std::unique_ptr<Backend> MakeSqliteBackend(std::string path);

}  // namespace db
