// The samples of samples/ end to end on the embedded database: every registered file type has
// its sample, and an import of it into empty tables leaves the rows and logs the messages that
// samples/expected holds for it (written by samples/make_samples.py from the records of the
// sample). Imported again in update mode, each sample leaves the same rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/ImportLog.h"
#include "tests/common/WorkTree.h"

namespace {

using testing_support::TableFile;
using Lines = std::vector<std::string>;
using Row = std::vector<std::string>;  // fields as an expected-rows file writes them

Lines TypeCodes() {
  Lines codes;
  for (const import::RegisteredType& type : import::FileTypes()) codes.emplace_back(type.code());
  return codes;
}

// A row or a list of names for a failure message.
std::string Shown(const Row& row) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : " | ") + row[i];
  return text;
}

// From the start of a test's first import to the end of its last, as the database writes a
// time: "YYYY-MM-DD HH:MM:SS".
struct ImportTimes {
  std::string first;
  std::string last;

  bool Contain(const std::optional<std::string>& value) const {
    return value && value->size() == first.size() && *value >= first && *value <= last;
  }
};

// The columns of a table, in the order of the schema; none for a table it does not have.
Lines Columns(const testing_support::SqliteDb& db, const std::string& table) {
  Lines columns;
  for (const Row& row :
       db.Rows("select name from pragma_table_info('" + table + "') order by cid")) {
    columns.push_back(row[0]);
  }
  return columns;
}

// Compares a table with its expected-rows file, row for row in any order; returns what
// differs, empty when they agree. A value of a column that the file shows as the import time
// is shown so where it is a time of the test's imports.
std::string CompareTable(const testing_support::SqliteDb& db, const TableFile& expected,
                         const ImportTimes& times) {
  const Lines columns = Columns(db, expected.table);
  if (columns != expected.columns) {
    return "\n  the table's columns: " + Shown(columns) +
           "\n  the file's header:   " + Shown(expected.columns);
  }
  std::vector<bool> timeColumn(columns.size(), false);
  for (const Row& row : expected.rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (row[i] == testing_support::kImportTimeField) timeColumn[i] = true;
    }
  }
  std::string query = "select " + columns[0];
  for (std::size_t i = 1; i < columns.size(); ++i) query += "," + columns[i];
  std::multiset<Row> actual;
  for (const auto& values : db.Values(query + " from " + expected.table)) {
    Row row;
    for (std::size_t i = 0; i < values.size(); ++i) {
      row.push_back(timeColumn[i] && times.Contain(values[i])
                        ? std::string(testing_support::kImportTimeField)
                        : testing_support::EncodeField(values[i]));
    }
    actual.insert(row);
  }

  std::string differences;
  std::multiset<Row> unmatched = actual;
  for (std::size_t i = 0; i < expected.rows.size(); ++i) {
    const auto found = unmatched.find(expected.rows[i]);
    if (found != unmatched.end()) {
      unmatched.erase(found);
    } else {
      differences += "\n  line " + std::to_string(expected.lines[i]) +
                     " of the file, not in the table: " + Shown(expected.rows[i]);
    }
  }
  for (const Row& row : unmatched)
    differences += "\n  in the table, not in the file: " + Shown(row);
  if (differences.empty()) return "";
  differences +=
      "\n  the table's " + std::to_string(actual.size()) + " rows, " + Shown(columns) + ":";
  for (const Row& row : actual) differences += "\n    " + Shown(row);
  return differences;
}

class SampleTest : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(RegisteredTypes, SampleTest, ::testing::ValuesIn(TypeCodes()),
                         [](const auto& param) { return param.param; });

TEST_P(SampleTest, ImportIntoEmptyTablesGivesTheExpectedRowsAndLog) {
  const std::string& code = GetParam();
  const std::string sample = testing_support::SampleName(code);
  const std::string content = testing_support::ReadFile(testing_support::SamplePath(code));
  ASSERT_FALSE(content.empty()) << "the file type " << code << " has no sample "
                                << testing_support::SamplePath(code);
  const testing_support::SampleExpectation expected = testing_support::ReadExpectation(code);
  ASSERT_FALSE(expected.after.empty())
      << testing_support::ExpectedDir() << " has no rows of " << sample << " (" << sample
      << ".<TABLE>.tsv): run samples/make_samples.py";
  ASSERT_TRUE(expected.log) << testing_support::ExpectedDir() << " has no " << sample << ".log";

  testing_support::EmbeddedImport run;
  for (const TableFile& file : expected.before) run.db.Exec(testing_support::InsertSql(file));
  ImportTimes times;
  for (const Lines& options : {Lines{}, Lines{"UPD"}}) {
    const std::string what = options.empty() ? sample : sample + " imported again with UPD";
    SCOPED_TRACE(what);
    run.ClearLog();
    const testing_support::WorkTree::Result result = run.Import(code, content, options);
    if (times.first.empty()) times.first = run.startTime;
    times.last = testing_support::LocalTimeNow();
    ASSERT_EQ(result.exitCode, 0) << result.output << run.tree.LogText();
    EXPECT_EQ(run.tree.LogMessages(), *expected.log);

    std::set<std::string> tables;
    for (const TableFile& file : expected.after) {
      tables.insert(file.table);
      const std::string differences = CompareTable(run.db, file, times);
      EXPECT_TRUE(differences.empty())
          << what << ", table " << file.table << " against " << file.path << ":" << differences;
    }
    // A table without a file stays empty.
    for (const Row& row : run.db.Rows("select name from sqlite_master where type = 'table'")) {
      if (tables.count(row[0]) != 0) continue;
      EXPECT_EQ(run.db.Rows("select count(*) from " + row[0]), (std::vector<Row>{{"0"}}))
          << what << " wrote into " << row[0] << ", but " << testing_support::ExpectedDir()
          << " has no " << sample << "." << row[0] << ".tsv";
    }
  }
}

// Every sample and every file of samples/expected belongs to a registered file type: a file
// that a type left behind, or one named wrong, would be checked by no test.
TEST(SampleFilesTest, EverySampleAndExpectedFileBelongsToARegisteredType) {
  std::set<std::string> samples;
  for (const std::string& code : TypeCodes()) samples.insert(testing_support::SampleName(code));
  const std::string prefix = "sample.";
  for (const std::string& dir :
       {testing_support::SourceDir() + "/samples", testing_support::ExpectedDir()}) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      const std::string sample = name.substr(0, name.find('.', prefix.size()));
      EXPECT_EQ(samples.count(sample), 1u)
          << dir << "/" << name << " belongs to no registered file type";
    }
  }
}

}  // namespace
