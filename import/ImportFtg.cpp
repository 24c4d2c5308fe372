// FTG: holidays MGSSTFTG, a row identified by FTGTrm, FTGDtm, FTGLiz, FTGMnd and FTGKAL.
// Records of 299 and 303 characters, each line by its own length; only the long one carries
// FTGKAL, so a short record (FTGKAL NULL) never finds its row and is inserted anew. Update
// mode has no effect. Its length message ends with a blank.
#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace import {
namespace {

// Position 298 of a short and 301 and 302 of a long record are not read.
const Layout kLayout = {
    {"FTGTrm", 0, 255, true}, {"FTGLiz", 255, 5, true},       {"FTGMnd", 260, 5, true},
    {"FTGJhr", 265, 4, true}, {"FTGDtm", 269, 8, true},       {"FTGTxt", 277, 20, true},
    {"FTGKrt", 297, 1, true}, {"FTGKAL", 298, 3, true, true},
};

FileType MakeType() {
  FileType type{
      "FTG",
      {303, 299},
      303,
      kLayout,
      SQL_SSTFtg_SetDelete,
      SQL_SSTFtg_Write,
      SQL_SSTFtg_Delete,
      UpdateModeEffect::kNone,
      "Fehler in SQL_SSTFtg_SetDelete(): %ld",
      "Fehler in SQL_SSTFtg_Write(): %ld",
      WriteMessageArgs::kCode,
      "Fehler in SQL_SSTFtg_Delete(): %ld",
      "%ld von %ld Datensaetze in MGSSTFTG eingefuegt",
  };
  type.lengthMessage = "Falsche Satzlaenge! '%s' Laenge Soll/Ist (%ld/%ld) ";
  return type;
}

const FileType kType = MakeType();

}  // namespace

const FileType& FileTypeFtg() { return kType; }

int ImportFtg(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

}  // namespace import
