// KST: cost centres GZS120KID, a row identified by KidKst, KidMnd and KidLiz. The mark sets
// KidSta to 4, a record writes 1, the sweep deletes the rows still at 4; update mode has no
// effect. KidNum is a number: its text converts as C's atoi reads it, and a blank field
// stores NULL.
#include "import/Importers.h"
#include "import/LadomatSQL.h"
#include "support/Text.h"

namespace import {
namespace {

// Position 134 is not read.
const Layout kLayout = {
    {"KidKst", 0, 30, true},  {"KidMnd", 30, 5, true}, {"KidLiz", 35, 5, true},
    {"KidNum", 40, 7, true},  {"KidSys", 47, 7, true}, {"KidTxt", 54, 30, true},
    {"KidErf", 84, 50, true},
};

void Prepare(Record& record, const ImportContext& /*context*/) {
  const std::string& number = record[kKstNumText];
  record.ints[kKstNumIndicator] = -1;
  if (!number.empty()) {
    record.ints[kKstNum] = static_cast<std::int32_t>(support::ParseDecimal(number));
    record.ints[kKstNumIndicator] = 0;
  }
  record.ints[kKstSta] = 1;
}

FileType MakeType() {
  FileType type{
      "KST",
      {135, 0},
      135,
      kLayout,
      SQL_Gzs120Kid_SetDelete,
      SQL_Gzs120Kid_Write,
      SQL_Gzs120Kid_Adjust,
      UpdateModeEffect::kNone,
      "Fehler in SQL_Gzs120Kid_SetDelete(): %ld",
      "Fehler in SQL_Gzs120Kid_Write(): %ld",
      WriteMessageArgs::kCode,
      "Fehler in SQL_Gzs120Kid_Adjust(): %ld",
      "%ld von %ld Datensaetze in Gzs120Kid eingefuegt",
  };
  type.prepare = Prepare;
  return type;
}

const FileType kType = MakeType();

}  // namespace

const FileType& FileTypeKst() { return kType; }

int ImportKst(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
