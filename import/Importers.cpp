#include "import/Importers.h"

namespace import {

const ImporterEntry kImporters[12] = {
    {"20P", Import20P}, {"35P", Import35P}, {"41P", Import41P}, {"MND", ImportMnd},
    {"IDN", ImportIdn}, {"SLD", ImportSld}, {"KST", ImportKst}, {"BKL", ImportBkl},
    {"FTG", ImportFtg}, {"MST", ImportMst}, {"MDT", ImportMdt}, {"FCD", ImportFcd},
};

std::vector<const FileType*> AllFileTypes() {
  return {&FileType20P(), &FileType35P(), &FileType41P(), &FileTypeMnd(),
          &FileTypeIdn(), &FileTypeSld(), &FileTypeKst(), &FileTypeBkl(),
          &FileTypeFtg(), &FileTypeMst(), &FileTypeMdt(), &FileTypeFcd()};
}

}  // namespace import
