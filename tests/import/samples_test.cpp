// The samples of samples/ end to end on the embedded database: every registered file type has
// its sample, and an import of it into empty tables leaves the rows and logs the messages that
// samples/expected holds for it (written by samples/make_samples.py from the records of the
// sample). Imported again in update mode, each sample leaves the same rows.
#include <gtest/gtest.h>

#include <filesystem>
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
  testing_support::ImportTimes times;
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
      const std::string differences = testing_support::CompareTable(run.db, file, times);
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
