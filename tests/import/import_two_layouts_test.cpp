// The registered types that take a short and a long record, each line by its own length
// (IDN, FTG, MST, MDT, FCD), end to end on the embedded database. What they share with every
// type (mark, sweep, failures) is tested in import_test.cpp for all types.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/ImportLog.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/TypeRun.h"
#include "tests/common/WorkTree.h"

namespace {

using testing_support::FiveFailedAttempts;
using testing_support::WrongLength;

using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

const char kNull[] = "<NULL>";

bool TwoLayoutsPerLine(const import::FileType& type) {
  return type.lengths[1] != 0 && type.lengthChoice == import::LengthChoice::kPerLine;
}

class TwoLayoutsTest : public ::testing::TestWithParam<std::string>,
                       protected testing_support::TypeRun {
 protected:
  TwoLayoutsTest() : TypeRun(GetParam()), shape(records.shape), code(records.code) {}

 public:
  // A long record: its fields end two positions before the record length; the first unread
  // position holds "X", the last the line break.
  std::string LongLine(const std::string& key, const std::string& value) const {
    return shape.Line(records.Values(key, value), "X");
  }
  // A long record of the full length, both unread positions filled: its line break is left for
  // the next read.
  std::string FullLongRecord(const std::string& key, const std::string& value) const {
    return shape.FullRecord(records.Values(key, value), "XY");
  }
  // A short record with the line break in its last position.
  std::string ShortLine(const std::string& key, const std::string& value) const {
    return shape.Line(records.ShortValues(key, value));
  }
  // A short record of the full length, without a line break.
  std::string FullShortRecord(const std::string& key, const std::string& value) const {
    return shape.FullRecord(records.ShortValues(key, value));
  }
  std::string Value(int n) const { return records.Value(n); }

 protected:
  // Per row: its rowid, the key column, the value column and the long-only columns.
  Rows Table() const {
    std::string columns = "rowid," + records.KeyColumn() + "," + records.ValueColumn();
    for (std::size_t i = shape.ShortFieldCount(); i < shape.fields.size(); ++i) {
      columns += "," + shape.fields[i].name;
    }
    return db.Rows("select " + columns + " from " + records.table + " order by rowid");
  }
  // A row of Content(): the long-only columns as a long record of the key writes them, or
  // NULL.
  std::vector<std::string> Values(const std::string& key, const std::string& value,
                                  bool isLong) const {
    std::vector<std::string> row{key, records.Stored(value)};
    const std::vector<std::string> fields = records.Values(key, value);
    for (std::size_t i = shape.ShortFieldCount(); i < shape.fields.size(); ++i) {
      row.push_back(isLong && !fields[i].empty() ? fields[i] : kNull);
    }
    return row;
  }
  // A row of Table().
  std::vector<std::string> Row(int rowid, const std::string& key, const std::string& value,
                               bool isLong) const {
    std::vector<std::string> row = Values(key, value, isLong);
    row.insert(row.begin(), std::to_string(rowid));
    return row;
  }
  // Table() without the rowids, in the order of the keys.
  Rows Content() const {
    Rows rows = Table();
    for (auto& row : rows) row.erase(row.begin());
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  const testing_support::RecordShape& shape;
  const std::string& code;
};

INSTANTIATE_TEST_SUITE_P(
    Types, TwoLayoutsTest,
    ::testing::ValuesIn(testing_support::RegisteredTypesWhere(TwoLayoutsPerLine)),
    [](const auto& param) { return param.param; });

// Each line's own length chooses its layout, wherever the read limit puts the line break.
TEST_P(TwoLayoutsTest, EachLineChoosesItsLayoutByItsLength) {
  const struct {
    const char* shape;
    std::string (TwoLayoutsTest::*first)(const std::string&, const std::string&) const;
    std::string between;
    std::string (TwoLayoutsTest::*second)(const std::string&, const std::string&) const;
    std::string after;
    bool firstIsLong;
    bool secondIsLong;
  } cases[] = {
      {"long, then short", &TwoLayoutsTest::LongLine, "", &TwoLayoutsTest::ShortLine, "", true,
       false},
      {"short, then long", &TwoLayoutsTest::ShortLine, "", &TwoLayoutsTest::LongLine, "", false,
       true},
      {"long record of full length: its line break comes back as a bare line",
       &TwoLayoutsTest::FullLongRecord, "\n", &TwoLayoutsTest::FullLongRecord, "\n", true, true},
      {"last line a short record of full length without a line break", &TwoLayoutsTest::LongLine,
       "", &TwoLayoutsTest::FullShortRecord, "", true, false},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    // Other values in each run, so that every run has to write both rows itself.
    const std::string v1 = Value(2 * run), v2 = Value(2 * run + 1);
    ++run;
    ClearLog();
    auto result =
        Import((this->*c.first)("T1", v1) + c.between + (this->*c.second)("T2", v2) + c.after);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Content(), (Rows{Values("T1", v1, c.firstIsLong), Values("T2", v2, c.secondIsLong)}));
    ExpectWrittenByLastRun("T1");
    ExpectWrittenByLastRun("T2");
    ExpectImported(2, 2);
  }
}

// A line of neither length stops the import on it, the longer length expected.
TEST_P(TwoLayoutsTest, LineOfAnotherLengthStopsTheImport) {
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  const std::string fullShort = FullShortRecord("T3", Value(4));
  const std::string longMinusOne = LongLine("T3", Value(4)).substr(0, shape.longLength - 1);
  const struct {
    const char* shape;
    std::string line;
    std::string asRead;  // the line that the message quotes
  } cases[] = {
      {"short record of full length and a line break", fullShort + "\n", fullShort + "\n"},
      // A read takes the long length; the rest of the line is read as the next line.
      {"line longer than a long record", FullLongRecord("T3", Value(4)) + "ZZ\n", "ZZ\n"},
      // The last line, without its line break.
      {"line one short of the long length", longMinusOne, longMinusOne},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const testing_support::ImportAttempt attempt =
        Attempt(code, LongLine("T1", Value(2)) + ShortLine("T2", Value(3)) + c.line +
                          (c.line == longMinusOne ? "" : LongLine("T4", Value(5))));
    EXPECT_EQ(attempt.status, import::ImportStatus::kWrongLength);
    EXPECT_EQ(attempt.error,
              import::ImportError::WrongLength(records.type, 3, c.asRead,
                                               static_cast<long>(shape.longLength)));
    EXPECT_FALSE(attempt.counts.sweepRan);
  }
}

// A stray Ctrl-Z that cuts a long record to the short length leaves a line that the length
// check accepts: only the Ctrl-Z itself tells that the records behind it were never read,
// and their rows (T3) must not be swept.
TEST_P(TwoLayoutsTest, CtrlZCuttingALongRecordToTheShortLengthStopsTheImport) {
  Seed({{"OLD", Value(0)}, {"T3", Value(1)}});
  std::string cut = LongLine("T2", Value(3));
  cut[shape.length] = '\x1A';
  const testing_support::ImportAttempt attempt =
      Attempt(code, LongLine("T1", Value(2)) + cut + LongLine("T3", Value(4)));
  EXPECT_EQ(attempt.status, import::ImportStatus::kWrongLength);
  EXPECT_EQ(attempt.error, import::ImportError::EndMark(2));
  EXPECT_FALSE(attempt.counts.sweepRan);
}

// The long-only columns of a short record are NULL. Where they are updated columns, the short
// record updates its row in place and clears them; where the update compares one (FTGKAL of
// FTG), the short record misses its row, is inserted, and the old row is swept.
TEST_P(TwoLayoutsTest, ShortRecordLeavesTheLongOnlyColumnsNull) {
  bool longOnlyIsKey = false;
  for (std::size_t field : records.keyFields) longOnlyIsKey |= shape.fields[field].longOnly;
  Seed({{"T1", Value(0)}});
  auto result = Import(ShortLine("T1", Value(1)));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{Row(longOnlyIsKey ? 2 : 1, "T1", Value(1), false)}));
  ExpectWrittenByLastRun("T1");
  ExpectImported(1, 1);
}

// ---- FCD: the short record has no unread position --------------------------------------

TEST(ImportFcdTest, LineBreakOfAShortRecordStaysInFcdTxt) {
  testing_support::TypeRun run("FCD");
  const testing_support::RecordShape& shape = run.records.shape;
  auto result = run.Import(shape.Line({"T1", "00001", "001", "V1", "Kommen"}) +
                           shape.FullRecord({"T2", "00001", "001", "V2", "Kommen"}));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // TrimRight stops at the line break, so the blanks before it stay too.
  EXPECT_EQ(run.db.Rows("select FCDLiz,FCDTxt,FCDTyp,FCDFcd from MGSSTFCD order by 1"),
            (Rows{{"T1", testing_support::Padded("Kommen", 49) + "\n", kNull, kNull},
                  {"T2", "Kommen", kNull, kNull}}));
  run.ExpectImported(2, 2);
}

// ---- FTG: its length message ends with a blank -------------------------------------------

TEST(ImportFtgTest, TheLengthMessageEndsWithABlank) {
  testing_support::TypeRun run("FTG");
  auto result = run.Import("short line\n");
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(run.tree.LogMessages(),
            FiveFailedAttempts(
                "FTG",
                WrongLength({"Falsche Satzlaenge! 'short line", "' Laenge Soll/Ist (303/11) "}, 1),
                false));
}

}  // namespace
