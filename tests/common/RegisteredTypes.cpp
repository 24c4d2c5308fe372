/*
 * Gives the parameterized tests the registry's type codes and descriptions, and the table each
 * type imports into, read from the closing line of its sample's expected log. It also answers
 * whether a run marks and sweeps that table.
 */
#include "tests/common/RegisteredTypes.h"

#include <gtest/gtest.h>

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
  // "<written> von <read> Datensaetze in <table> eingefuegt"
  const std::string_view in = " Datensaetze in ";
  const std::string_view end = " eingefuegt";
  const std::string_view closing = log && !log->empty() ? log->front() : std::string_view();
  const std::size_t at = closing.find(in);
  if (at == std::string_view::npos || !closing.ends_with(end) ||
      at + in.size() + end.size() >= closing.size()) {
    ADD_FAILURE() << "the log of " << SampleName(code) << " in " << ExpectedDir()
                  << " does not start with the closing line that names its table";
    return "";
  }
  // For "12 von 12 Datensaetze in MGSST20P eingefuegt", the name starts 16 characters after at and
  // ends 11 before the end: "MGSST20P".
  return std::string(closing.substr(at + in.size(), closing.size() - end.size() - at - in.size()));
}

bool RunMarks(const import::FileType& type, bool updateMode) {
  // In update mode a type marks only when it declares kNone; it sweeps unless it declares
  // kNoMarkNoSweep.
  return type.mark != nullptr &&
         !(updateMode && type.updateMode != import::UpdateModeEffect::kNone);
}

bool RunSweeps(const import::FileType& type, bool updateMode) {
  return type.sweep != nullptr &&
         !(updateMode && type.updateMode == import::UpdateModeEffect::kNoMarkNoSweep);
}

}  // namespace testing_support
