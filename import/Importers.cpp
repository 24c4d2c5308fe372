#include "import/Importers.h"

#include <algorithm>

namespace import {

// Each type's description, defined in its Import<type>.cpp.
extern const FileType kFileType20P, kFileType35P, kFileType41P, kFileTypeMnd, kFileTypeIdn,
    kFileTypeSld, kFileTypeKst, kFileTypeBkl, kFileTypeFtg, kFileTypeMst, kFileTypeMdt,
    kFileTypeFcd;

namespace {

// The importer of a type: the import cycle with its description.
template <const FileType& kType>
ImportStatus ImportAs(support::TextFile& file, const ImportContext& context) {
  return RunImportCycle(kType, file, context);
}

template <const FileType& kType>
constexpr RegisteredType Register() {
  return RegisteredType{kType, ImportAs<kType>};
}

// The one registration of the file types, in the order in which the run compares them.
const RegisteredType kRegistered[] = {
    Register<kFileType20P>(), Register<kFileType35P>(), Register<kFileType41P>(),
    Register<kFileTypeMnd>(), Register<kFileTypeIdn>(), Register<kFileTypeSld>(),
    Register<kFileTypeKst>(), Register<kFileTypeBkl>(), Register<kFileTypeFtg>(),
    Register<kFileTypeMst>(), Register<kFileTypeMdt>(), Register<kFileTypeFcd>(),
};

}  // namespace

std::span<const RegisteredType> FileTypes() { return kRegistered; }

const RegisteredType* FindFileType(std::string_view code) {
  const auto it = std::find_if(std::begin(kRegistered), std::end(kRegistered),
                               [&](const RegisteredType& entry) { return entry.code() == code; });
  return it != std::end(kRegistered) ? &*it : nullptr;
}

}  // namespace import
