// The samples of samples/ end to end on the embedded database: every registered file type has
// its sample, and an import of it into empty tables leaves the rows and logs the messages that
// samples/expected holds for it (written by samples/make_samples.py from the records of the
// sample). Imported again in update mode, each sample leaves the same rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/ImportLog.h"
#include "tests/common/Process.h"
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

// ---- The layouts of make_samples.py ---------------------------------------------------------

// What `make_samples.py --layouts` prints: per sample and record length, its fields as
// "<column>:<position>:<width>:<trimmed 1|0>". Empty with a reason in skip where python3 is
// not installed, or in failure where the script failed.
struct SampleLayouts {
  std::map<std::string, std::map<std::size_t, Lines>> layouts;  // sample -> length -> fields
  std::string skip;
  std::string failure;
};

const SampleLayouts& MakeSamplesLayouts() {
  static const SampleLayouts read = [] {
    SampleLayouts result;
    const std::string python = testing_support::FindProgram({"python3"});
    if (python.empty()) {
      result.skip = "python3 is not installed (package python3)";
      return result;
    }
    testing_support::TempDir dir;
    const std::string output = dir / "layouts.txt";
    testing_support::Spawn spawn;
    spawn.argv = {python, testing_support::SourceDir() + "/samples/make_samples.py", "--layouts"};
    spawn.outputPath = output;
    const int code = testing_support::RunProgram(spawn);
    const std::string text = testing_support::ReadFile(output);
    if (code != 0) {
      result.failure =
          "samples/make_samples.py --layouts ends with " + std::to_string(code) + ":\n" + text;
      return result;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string sample;
      std::size_t length = 0;
      if (!(words >> sample >> length)) {
        ADD_FAILURE() << "samples/make_samples.py --layouts printed '" << line << "'";
        continue;
      }
      Lines& fields = result.layouts[sample][length];
      for (std::string field; words >> field;) fields.push_back(field);
    }
    return result;
  }();
  return read;
}

// The fields of the type's layout for a record of length, as make_samples.py prints them.
Lines ProgramLayout(const import::FileType& type, std::size_t length) {
  const bool isLong = type.lengths[1] != 0 && length == type.LongLength();
  Lines fields;
  for (const import::Field& field : type.layout) {
    if (field.name.starts_with("(") || (field.longOnly && !isLong)) continue;
    fields.push_back(std::string(field.name) + ":" + std::to_string(field.position) + ":" +
                     std::to_string(field.width) + ":" + (field.trimmed ? "1" : "0"));
  }
  return fields;
}

// samples/make_samples.py writes the records of a type with the layout of the program: the
// same columns at the same positions, of the same widths, trimmed alike, and only in record
// lengths that the type accepts. A width changed in one place alone fails here, named by type.
TEST_P(SampleTest, MakeSamplesWritesTheRecordsInTheLayoutOfTheProgram) {
  const SampleLayouts& read = MakeSamplesLayouts();
  if (!read.skip.empty()) GTEST_SKIP() << read.skip;
  ASSERT_EQ(read.failure, "");
  const std::string& code = GetParam();
  const import::FileType& type = import::FindFileType(code)->type;
  const auto sample = read.layouts.find(testing_support::SampleName(code));
  if (sample == read.layouts.end()) {
    FAIL() << "samples/make_samples.py --layouts prints no layout of "
           << testing_support::SampleName(code) << ", the sample of the file type " << code;
  }
  for (const auto& [length, fields] : sample->second) {
    const std::string what = "The file type " + code + ", record of " + std::to_string(length) +
                             " characters: samples/make_samples.py gives ";
    if (length != type.lengths[0] && length != type.lengths[1]) {
      ADD_FAILURE() << what << "a length that the type does not accept";
      continue;
    }
    const Lines expected = ProgramLayout(type, length);
    for (std::size_t i = 0; i < std::max(fields.size(), expected.size()); ++i) {
      const std::string given = i < fields.size() ? fields[i] : "nothing";
      const std::string wanted = i < expected.size() ? expected[i] : "nothing";
      if (given != wanted) {
        ADD_FAILURE() << what << given << " where the program's layout has " << wanted
                      << " (column:position:width:trimmed)";
        break;
      }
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
