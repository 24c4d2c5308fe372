// A failing assertion on a result of the system names the value ("kReadFailed"), in every
// test source, whether or not it includes the printers itself.
#include <gtest/gtest.h>

#include <string>

#include "db/SQLHlp.h"
#include "import/Cycle.h"

namespace {

TEST(PrintersTest, TheResultsOfTheSystemPrintByName) {
  using testing::PrintToString;
  const struct {
    std::string printed;
    std::string name;
  } cases[] = {
      {PrintToString(import::ImportStatus::kImported), "kImported"},
      {PrintToString(import::ImportStatus::kDatabaseError), "kDatabaseError"},
      {PrintToString(import::ImportStatus::kWrongLength), "kWrongLength"},
      {PrintToString(import::ImportStatus::kReadFailed), "kReadFailed"},
      {PrintToString(import::ImportStatus::kDeleteLimitExceeded), "kDeleteLimitExceeded"},
      {PrintToString(import::RecordResult::kDone), "kDone"},
      {PrintToString(import::RecordResult::kDatabaseError), "kDatabaseError"},
      {PrintToString(db::ReconnectResult::kReconnected), "kReconnected"},
      {PrintToString(db::ReconnectResult::kGaveUp), "kGaveUp"},
      {PrintToString(db::CommitResult::kCommitted), "kCommitted"},
      {PrintToString(db::CommitResult::kFailed), "kFailed"},
      // A value that names none, as a cast from an integer makes it.
      {PrintToString(static_cast<import::ImportStatus>(42)), "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.printed, c.name);
}

}  // namespace
