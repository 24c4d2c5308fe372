// A work file whose reading fails part way, as a disk or a network share can fail: the import
// cycle must not take the failure for the end of the file. It returns its read-failed status,
// and no sweep deletes the rows of the records that it never read. The reader is the system's
// own (support::TextFile) over a real file whose reads fail from a given byte on (the Env's
// file seam); the database is the embedded one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/Sqlite.h"
#include "import/Importers.h"
#include "support/Text.h"
#include "support/TextFile.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/FaultyFiles.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A file of content in dir whose reads fail with EIO from byte failAt on, through the Env's
// file seam; the file stays open-able and readable up to the fault.
support::TextFile OpenFailing(testing_support::FaultyFiles& files, const std::string& dir,
                              const std::string& content, std::size_t failAt) {
  const std::string path = dir + "/failing.dat";
  testing_support::WriteFile(path, content);
  files.readFaults[path] = {failAt, EIO, -1};
  return support::TextFile(path);
}

// The reader over the seam: it hands out the bytes before failAt and then fails, also after
// a rewind.
TEST(FailingFileTest, ReadsUpToTheFailureAndFailsThereAgainAfterARewind) {
  testing_support::FaultyFiles files;
  testing_support::TempDir dir;
  support::TextFile file = OpenFailing(files, dir.path().string(), "one\ntwo\nthree\n", 6);
  std::string line;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first read" : "after a rewind");
    ASSERT_TRUE(file.ReadLine(100, line));
    EXPECT_EQ(line, "one\n");
    EXPECT_TRUE(file.Failed());
    ASSERT_TRUE(file.ReadLine(100, line));
    EXPECT_EQ(line, "tw");
    EXPECT_FALSE(file.ReadLine(100, line));
    EXPECT_EQ(file.Error(), EIO);
    file.Rewind();
    EXPECT_FALSE(file.Failed());
  }
}

// The first column of every row of the type's table (the first key column of every type), in
// order.
Rows Keys(const testing_support::SqliteDb& db, const std::string& table,
          const std::string& column) {
  return db.Rows("select " + column + " from " + table + " order by 1");
}

class ReadFailureTest : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(RegisteredTypes, ReadFailureTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypeCodes()),
                         [](const auto& param) { return param.param; });

// The table holds the rows of every record of the sample, from an earlier import, and a stale
// row; the read fails before the file's last record. The run rolls back after a failed
// import; the test commits what the import left in its transaction, so that a deletion would
// show.
TEST_P(ReadFailureTest, AReadErrorIsNoEndOfFileAndSweepsNothing) {
  const std::string code = GetParam();
  const import::RegisteredType& entry = *import::FindFileType(code);
  const std::string content = testing_support::ReadFile(testing_support::SamplePath(code));
  ASSERT_FALSE(content.empty()) << testing_support::SamplePath(code);
  const std::string table = testing_support::ImportTable(code);
  const testing_support::TableFile expected =
      testing_support::ExpectedTable(code, support::Uppercased(table));
  ASSERT_FALSE(expected.rows.empty()) << "samples/expected has no rows of " << table;
  // The sample, and the sample behind copies of its first record that fill more than the
  // reader's first read of 64 KiB: there the failure comes in a later read.
  const std::size_t firstLine = content.find('\n') + 1;
  const std::size_t copies = 64 * 1024 / firstLine + 2;
  std::string longer;
  for (std::size_t i = 0; i < copies; ++i) longer += content.substr(0, firstLine);
  const std::size_t ahead = longer.size();
  longer += content;
  const struct {
    const char* what;
    const std::string& content;
    std::size_t failAt;
  } cases[] = {
      {"the first read fails", content, 0},
      {"after the first line", content, firstLine},
      {"inside the second line", content, firstLine + 20},
      {"in a later read, after a line", longer, ahead},
      {"in a later read, inside a line", longer, ahead + firstLine + 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::SqliteDb db;
    db.Exec(testing_support::SetupSql(code));
    std::unique_ptr<db::Connection> connection;
    ASSERT_EQ(db::MakeSqliteBackend(db.path())->Connect({}, connection), 0);
    testing_support::LogCapture log;
    {
      support::TextFile sample(testing_support::SamplePath(code));
      const import::ImportContext context{*connection, false, "", "ORACLE", {}, nullptr};
      ASSERT_EQ(entry.importer(sample, context), import::ImportStatus::kImported);
      ASSERT_EQ(connection->Commit(), 0);
    }
    std::vector<std::string> stale = expected.rows.front();
    for (std::string& field : stale) {
      if (field == testing_support::kImportTimeField) field = testing_support::kEarlier;
    }
    stale.front() = "OLD1";
    testing_support::TableFile staleRow = expected;
    staleRow.rows = {stale};
    db.Exec(testing_support::InsertSql(staleRow));
    const Rows before = Keys(db, table, expected.columns.front());

    testing_support::FaultyFiles files;
    testing_support::TempDir dir;
    support::TextFile file = OpenFailing(files, dir.path().string(), c.content, c.failAt);
    ASSERT_TRUE(file.IsOpen());
    import::ImportCounts counts;
    import::ImportError error;
    const import::ImportContext context{*connection, false, "", "ORACLE", {}, &counts, &error};
    const import::ImportStatus status = entry.importer(file, context);
    EXPECT_EQ(status, import::ImportStatus::kReadFailed);
    EXPECT_FALSE(counts.sweepRan);
    EXPECT_EQ(error.kind, import::ImportError::Kind::kReadFailed);
    EXPECT_EQ(error.systemError, EIO);
    const std::vector<std::string> messages = log.Messages();
    EXPECT_FALSE(messages.empty());
    if (!messages.empty()) {
      EXPECT_EQ(messages.back(), "Fehler beim Lesen der Schnittstellendatei.");
    }
    ASSERT_EQ(connection->Commit(), 0);
    EXPECT_EQ(Keys(db, table, expected.columns.front()), before)
        << "the rows of " << table << " after a read failure, committed";
  }
}

}  // namespace
