// BKL: assignments of identities to booking classes, GZS301AWB, a row identified by AwbAsw,
// AwbBkl, AwbLiz and AwbMnd. The mark sets AWBSTA to 4, a record writes 1, the sweep deletes
// the rows still at 4. Update mode skips the mark only: the sweep then deletes just the rows
// that were at 4 before the run and that the file did not write.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 66 is not read.
const Layout kLayout = {
    {"AwbAsw", 0, 50, true}, {"AwbBkl", 50, 5, true}, {"AwbLiz", 55, 5, true},
    {"AwbMnd", 60, 5, true}, {"AwbZuv", 65, 1, true},
};

void Prepare(Record& record, const ImportContext& /*context*/) { record.ints[kBklSta] = 1; }

FileType MakeType() {
  FileType type{
      "BKL",
      {67, 0},
      67,
      kLayout,
      SQL_Gzs301Awb_SetDelete,
      SQL_Gzs301Awb_Write,
      SQL_Gzs301Awb_Adjust,
      UpdateModeEffect::kNoMark,
      "Fehler in SQL_Gzs301Awb_SetDelete(): %ld",
      "Fehler in SQL_Gzs301Awb_Write(): %ld",
      WriteMessageArgs::kCode,
      "Fehler in SQL_Gzs301Awb_Adjust(): %ld",
      "%ld von %ld Datensaetze in Gzs301Awb eingefuegt",
  };
  type.prepare = Prepare;
  return type;
}

const FileType kType = MakeType();

}  // namespace

const FileType& FileTypeBkl() { return kType; }

int ImportBkl(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
