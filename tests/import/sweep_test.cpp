// The mark and the sweep of every registered file type on tables that earlier imports left
// full. The type's sample (samples/) is imported into tables that hold every row of it, as an
// earlier import left them, and stale rows that the file no longer holds: one that a mark
// marked before the run, one that no mark touched. A sweep deletes the stale rows of the table
// that the type imports into, where the type sweeps, and nothing else: every row of the file
// stays, written by the run, as samples/expected says.
//
// Which types mark and sweep, and what update mode does to each, the tests take from the
// registered descriptions; the README's list under "Running" must say the same of every type.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/Sqlite.h"
#include "import/Importers.h"
#include "support/Text.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/ImportLog.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/WorkTree.h"

namespace {

using testing_support::TableFile;
using Row = std::vector<std::string>;  // fields as an expected-rows file writes them
using Lines = std::vector<std::string>;

// The first columns of the stale rows: no record of a sample holds them.
constexpr char kMarkedStale[] = "OLD1";    // marked by the type's mark before the run
constexpr char kUnmarkedStale[] = "OLD2";  // as an earlier import wrote it

// A row of an expected-rows file as an earlier import left it.
Row AsEarlier(Row row) {
  for (std::string& field : row) {
    if (field == testing_support::kImportTimeField) field = testing_support::kEarlier;
  }
  return row;
}

// A row of the table that no record of the sample holds: the table's first expected row, as
// an earlier import left it, with key in its first column (the first key column of every
// table the types write).
Row StaleRow(const TableFile& file, const std::string& key) {
  Row row = AsEarlier(file.rows.front());
  row.front() = key;
  return row;
}

TableFile WithRows(TableFile file, std::vector<Row> rows) {
  file.rows = std::move(rows);
  file.lines.clear();
  return file;
}

std::string Upper(std::string_view text) { return support::Uppercased(text); }

class SweepTest : public ::testing::TestWithParam<std::string> {
 protected:
  SweepTest()
      : code(GetParam()),
        type(testing_support::RegisteredFileType(code)),
        table(Upper(testing_support::ImportTable(code))),
        expected(testing_support::ReadExpectation(code)) {}

  // Marks every row of the type's table with the type's own mark and commits, as a run that
  // marked them and then ended without its sweep (BKL in update mode leaves them so).
  void MarkEveryRow(const testing_support::SqliteDb& db) const {
    std::unique_ptr<db::Connection> connection;
    ASSERT_EQ(db::MakeSqliteBackend(db.path())->Connect({}, connection), 0);
    const int marked = type.mark(*connection);
    ASSERT_TRUE(marked == 0 || marked == db::kSqlNotFound)
        << "the mark of " << code << ": " << marked;
    ASSERT_EQ(connection->Commit(), 0);
  }

  // The stale rows of a table as they are now, by their first column.
  std::map<std::string, Row> StaleRows(const testing_support::SqliteDb& db,
                                       const TableFile& file) const {
    std::string query = "select " + file.columns[0];
    for (std::size_t i = 1; i < file.columns.size(); ++i) query += "," + file.columns[i];
    query += " from " + file.table + " where " + file.columns[0] + " in ('" + kMarkedStale + "','" +
             kUnmarkedStale + "')";
    std::map<std::string, Row> rows;
    for (const auto& values : db.Values(query)) {
      Row row;
      for (const auto& value : values) row.push_back(testing_support::EncodeField(value));
      rows[row.front()] = row;
    }
    return rows;
  }

  const std::string code;
  const import::FileType& type;
  const std::string table;  // upper case, as the expected-rows files name it
  const testing_support::SampleExpectation expected;
};

INSTANTIATE_TEST_SUITE_P(RegisteredTypes, SweepTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypeCodes()),
                         [](const auto& param) { return param.param; });

TEST_P(SweepTest, DeletesTheStaleRowsOfItsTableWhereItSweepsAndKeepsEveryRowOfTheFile) {
  ASSERT_FALSE(expected.after.empty())
      << testing_support::ExpectedDir() << " has no rows of " << testing_support::SampleName(code);
  ASSERT_TRUE(expected.log) << testing_support::ExpectedDir() << " has no log of "
                            << testing_support::SampleName(code);
  bool tableExpected = false;
  for (const TableFile& file : expected.after) tableExpected |= file.table == table;
  ASSERT_TRUE(tableExpected) << testing_support::ExpectedDir() << " has no rows of the table "
                             << table << " that " << code << " imports into";
  const std::string content = testing_support::ReadFile(testing_support::SamplePath(code));
  ASSERT_FALSE(content.empty()) << testing_support::SamplePath(code);

  for (const bool updateMode : {false, true}) {
    const bool marks = testing_support::RunMarks(type, updateMode);
    const bool sweeps = testing_support::RunSweeps(type, updateMode);
    const std::string run = code + (updateMode ? " in update mode" : " outside update mode") +
                            " (declared: " + (marks ? "marks" : "no mark") + ", " +
                            (sweeps ? "sweeps" : "no sweep") + ")";
    SCOPED_TRACE(run);
    testing_support::EmbeddedImport import;
    // The tables as earlier imports left them: the import table with every row of the sample,
    // a side table with the rows the sample needs before its import; each with a stale row.
    std::map<std::string, bool> before;
    for (const TableFile& file : expected.before) {
      import.db.Exec(testing_support::InsertSql(file));
      before[file.table] = true;
    }
    for (const TableFile& file : expected.after) {
      std::vector<Row> rows;
      if (file.table == table && !before[file.table]) {
        for (const Row& row : file.rows) rows.push_back(AsEarlier(row));
      }
      rows.push_back(StaleRow(file, kMarkedStale));
      import.db.Exec(testing_support::InsertSql(WithRows(file, rows)));
    }
    if (type.mark != nullptr) MarkEveryRow(import.db);
    if (HasFatalFailure()) return;
    std::map<std::string, std::map<std::string, Row>> stale;
    for (const TableFile& file : expected.after) {
      import.db.Exec(testing_support::InsertSql(WithRows(file, {StaleRow(file, kUnmarkedStale)})));
      stale[file.table] = StaleRows(import.db, file);
      ASSERT_EQ(stale[file.table].size(), 2u) << file.table;
    }

    testing_support::ImportTimes times;
    const auto result = import.Import(code, content, updateMode ? Lines{"UPD"} : Lines{});
    times.first = import.startTime;
    times.last = testing_support::LocalTimeNow();
    ASSERT_EQ(result.exitCode, 0) << result.output << import.tree.LogText();
    EXPECT_EQ(import.tree.LogMessages(), *expected.log);

    // The sweep deletes the rows that carry the mark: the one marked before the run, and,
    // where the run marked, the one that no record wrote. Other tables keep their stale rows.
    for (const TableFile& file : expected.after) {
      const bool markedGoes = file.table == table && sweeps;
      const bool unmarkedGoes = markedGoes && marks;
      TableFile after = file;
      if (!markedGoes) after.rows.push_back(stale[file.table][kMarkedStale]);
      if (!unmarkedGoes) after.rows.push_back(stale[file.table][kUnmarkedStale]);
      const std::string differences = testing_support::CompareTable(import.db, after, times);
      EXPECT_TRUE(differences.empty())
          << run << ": table " << file.table << " after the import of "
          << testing_support::SampleName(code) << ", against " << file.path << " with the stale "
          << "rows that stay; the stale row " << kMarkedStale << " (marked before the run) must "
          << (markedGoes ? "go" : "stay") << ", " << kUnmarkedStale << " (not marked before) must "
          << (unmarkedGoes ? "go" : "stay") << ":" << differences;
    }
  }
}

// ---- The README's word on update mode -------------------------------------------------------

// The bullet on UPD of a guide (its path under the source tree), its lines joined by blanks.
std::string UpdateModeBullet(const std::string& path) {
  std::ifstream in(testing_support::SourceDir() + "/" + path);
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("- `UPD`")) {
      inside = true;
    } else if (inside && (line.starts_with("- ") || line.empty())) {
      break;
    }
    if (!inside) continue;
    const std::size_t first = line.find_first_not_of(' ');
    text += (text.empty() ? "" : " ") + line.substr(first == std::string::npos ? 0 : first);
  }
  return text;
}

// What the bullet says of each type: its sentences "20P, 35P, 41P: no row is marked or
// deleted", by code.
std::map<std::string, std::string> SaidOfEachType(const std::string& bullet) {
  std::map<std::string, std::string> said;
  for (std::size_t start = 0; start < bullet.size();) {
    std::size_t end = bullet.find(". ", start);
    if (end == std::string::npos) end = bullet.size();
    std::string sentence = bullet.substr(start, end - start);
    start = end + 2;
    const std::size_t colon = sentence.find(": ");
    if (colon == std::string::npos) continue;
    std::vector<std::string> codes;
    std::istringstream list(sentence.substr(0, colon));
    bool allCodes = true;
    for (std::string code; std::getline(list, code, ',');) {
      if (code.starts_with(" ")) code.erase(0, 1);
      allCodes = allCodes && code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) {
                   return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                 });
      codes.push_back(code);
    }
    if (!allCodes) continue;
    for (const std::string& code : codes) {
      EXPECT_TRUE(said.emplace(code, sentence.substr(colon + 2)).second)
          << code << " stands twice in the bullet on UPD";
    }
  }
  return said;
}

const char* Effect(import::UpdateModeEffect effect) {
  switch (effect) {
    case import::UpdateModeEffect::kNone:
      return "no effect";
    case import::UpdateModeEffect::kNoMarkNoSweep:
      return "no row is marked or deleted";
    case import::UpdateModeEffect::kNoMark:
      return "no row is marked, the sweep still deletes";
  }
  return "?";
}

// The README and the deployment guide tell the operators what UPD does to each type: "20P,
// 35P, 41P: no row is marked or deleted. BKL: ... ". Every registered type stands in each, with
// what its description declares (the test above holds each type to its description), and a
// type that neither marks nor sweeps is named as one that never marks or deletes.
class UpdateModeReadmeTest : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(Guides, UpdateModeReadmeTest,
                         ::testing::Values("README.md", "docs/deployment.md"),
                         [](const auto& param) {
                           return param.param == "README.md" ? "Readme" : "DeploymentGuide";
                         });

TEST_P(UpdateModeReadmeTest, SaysWhatUpdateModeDoesToEveryRegisteredType) {
  const std::string& path = GetParam();
  const std::string bullet = UpdateModeBullet(path);
  ASSERT_FALSE(bullet.empty()) << path << " has no bullet \"- `UPD`\"";
  const std::map<std::string, std::string> said = SaidOfEachType(bullet);
  for (const import::RegisteredType& entry : import::FileTypes()) {
    const std::string code(entry.code());
    const auto it = said.find(code);
    if (it == said.end()) {
      ADD_FAILURE() << path << ": the bullet on UPD does not say what update mode does to "
                    << code << ": " << bullet;
      continue;
    }
    const bool sweepless = entry.type.mark == nullptr && entry.type.sweep == nullptr;
    const char* effect =
        sweepless ? Effect(import::UpdateModeEffect::kNone) : Effect(entry.type.updateMode);
    EXPECT_TRUE(it->second.starts_with(effect))
        << path << " says of " << code << " in update mode: \"" << it->second
        << "\"; its description declares: \"" << effect << "\"";
    if (sweepless) {
      EXPECT_NE(it->second.find(code + " never marks or deletes"), std::string::npos)
          << path << " does not say that " << code << " never marks or deletes: " << it->second;
    }
  }
}

}  // namespace
