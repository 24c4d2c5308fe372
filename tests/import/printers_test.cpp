// A failing assertion on a result of the system names the value ("kReadFailed"), in every
// test source, whether or not it includes the printers itself.
#include <gtest/gtest.h>

#include <string>

#include "db/Engine.h"
#include "db/FoundRows.h"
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
      {PrintToString(import::ImportError::Kind::kNone), "kNone"},
      {PrintToString(import::ImportError::Kind::kMark), "kMark"},
      {PrintToString(import::ImportError::Kind::kWrite), "kWrite"},
      {PrintToString(import::ImportError::Kind::kSweep), "kSweep"},
      {PrintToString(import::ImportError::Kind::kWrongLength), "kWrongLength"},
      {PrintToString(import::ImportError::Kind::kEndMark), "kEndMark"},
      {PrintToString(import::ImportError::Kind::kReadFailed), "kReadFailed"},
      {PrintToString(import::ImportError::Kind::kDeleteLimit), "kDeleteLimit"},
      {PrintToString(import::DeleteLimit::Kind::kNone), "kNone"},
      {PrintToString(import::DeleteLimit::Kind::kRows), "kRows"},
      {PrintToString(import::DeleteLimit::Kind::kPercent), "kPercent"},
      {PrintToString(db::Engine::kOracle), "kOracle"},
      {PrintToString(db::Engine::kMariaDb), "kMariaDb"},
      {PrintToString(db::Engine::kSqlite), "kSqlite"},
      {PrintToString(db::Engine::kUnknown), "kUnknown"},
      {PrintToString(db::FoundRowsPlan::Action::kCounted), "kCounted"},
      {PrintToString(db::FoundRowsPlan::Action::kReconnect), "kReconnect"},
      {PrintToString(db::FoundRowsPlan::Action::kNotEnsured), "kNotEnsured"},
      // A value that names none, as a cast from an integer makes it.
      {PrintToString(static_cast<import::ImportStatus>(42)), "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.printed, c.name);
}

// A failure shows its kind and the fields that are set, its texts quoted as a string is; a
// log line shows whether it is a note.
TEST(PrintersTest, AFailurePrintsItsKindAndTheFieldsThatAreSet) {
  using import::ImportError;
  using testing::PrintToString;
  EXPECT_EQ(PrintToString(ImportError{}), "{kNone}");
  EXPECT_EQ(PrintToString(ImportError::EndMark(7)), "{kEndMark, line 7}");
  EXPECT_EQ(PrintToString(ImportError::Write("SQL_MGSST20P_Write", 2, "Fehler: -1\n", -1,
                                             "Datenbankmeldung: x")),
            "{kWrite, line 2, operation \"SQL_MGSST20P_Write\", code -1, message "
            "\"Fehler: -1\\n\", engineText \"Datenbankmeldung: x\"}");
  EXPECT_EQ(PrintToString(import::LogLine{true, "Zeile 7"}), "note \"Zeile 7\"");
  EXPECT_EQ(PrintToString(import::LogLine{false, "Fehler"}), "\"Fehler\"");
}

}  // namespace
