#include "tests/common/RegisteredTypes.h"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "tests/common/ExpectedRows.h"

namespace testing_support {

std::vector<std::string> RegisteredTypeCodes() {
  std::vector<std::string> codes;
  for (const import::RegisteredType& entry : import::FileTypes()) codes.emplace_back(entry.code());
  return codes;
}

const import::FileType& RegisteredFileType(std::string_view code) {
  const import::RegisteredType* entry = import::FindFileType(code);
  if (entry == nullptr) throw std::invalid_argument("no registered file type " + std::string(code));
  return entry->type;
}

std::string ImportTable(std::string_view code) {
  const std::optional<std::vector<std::string>> log = ReadExpectation(code).log;
  static const std::regex closing("[0-9]+ von [0-9]+ Datensaetze in (\\w+) eingefuegt");
  std::smatch match;
  if (!log || log->empty() || !std::regex_match(log->front(), match, closing)) {
    ADD_FAILURE() << "the log of " << SampleName(code) << " in " << ExpectedDir()
                  << " does not start with the closing line that names its table";
    return "";
  }
  return match[1].str();
}

bool RunMarks(const import::FileType& type, bool updateMode) {
  return type.mark != nullptr &&
         !(updateMode && type.updateMode != import::UpdateModeEffect::kNone);
}

bool RunSweeps(const import::FileType& type, bool updateMode) {
  return type.sweep != nullptr &&
         !(updateMode && type.updateMode == import::UpdateModeEffect::kNoMarkNoSweep);
}

}  // namespace testing_support
