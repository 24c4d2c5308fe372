#include "import/Importers.h"

namespace import {

const ImporterEntry kImporters[4] = {
    {"20P", Import20P},
    {"35P", Import35P},
    {"41P", Import41P},
    {"MND", ImportMnd},
};

}  // namespace import
