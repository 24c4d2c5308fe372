// FTG, MST, MDT and FCD end to end on the embedded database: the four types that take a short
// and a long record, each line by its own length, and that mark and sweep in every run, update
// mode or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "tests/common/ImportLog.h"
#include "tests/common/RecordShape.h"
#include "tests/common/WorkTree.h"

namespace {

using testing_support::WrongLength;
using testing_support::LocalTimeNow;
using testing_support::Lower;

using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

const char kOldDate[] = "2020-01-01 00:00:00";
const char kNull[] = "<NULL>";

struct TwoLayoutType {
  std::string name;        // as the run logs it: "FTG"
  std::string table;       // also as the closing line names it
  std::size_t valueField;  // an updated column, which the values of the tests go to
  // The values of a record in the long layout with the given key and value.
  std::vector<std::string> (*values)(const std::string& key, const std::string& value);
  std::string stampColumn;       // the date of the mark
  std::string operation;         // "SSTFtg": SQL_SSTFtg_SetDelete(), ..._Write(), ..._Delete()
  std::string lengthMessageEnd;  // what follows "(%ld/%ld)"
  bool longOnlyIsKey;            // the update compares the long-only column

  // The type's record, its fields named as the table's columns; the first two are key columns
  // in every type.
  const testing_support::RecordShape& record() const {
    return testing_support::RecordShapeOf(name);
  }
};

const TwoLayoutType kFtg{"FTG",
                         "MGSSTFTG",
                         5,
                         [](const std::string& key, const std::string& value) {
                           return std::vector<std::string>{key,        "00001", "00001", "2024",
                                                           "20240101", value,   "J",     "K01"};
                         },
                         "FTGDat",
                         "SSTFtg",
                         " ",
                         /*longOnlyIsKey=*/true};

const TwoLayoutType kMst{"MST",
                         "MGSSTMST",
                         5,
                         [](const std::string& key, const std::string& value) {
                           return std::vector<std::string>{
                               key, "00001", "100001",   "A",    "2024-12-31", value, "Kommen",
                               "J", "4711",  "20240701", "Verw", "0800",       "F01"};
                         },
                         "MSTDat",
                         "SSTMst",
                         "",
                         /*longOnlyIsKey=*/false};

const TwoLayoutType kMdt{"MDT",
                         "MGSSTMDT",
                         4,
                         [](const std::string& key, const std::string& value) {
                           return std::vector<std::string>{key,          "00001", "100001",
                                                           "2024-07-01", value,   "Kommen",
                                                           "A",          "J",     "F01"};
                         },
                         "MDTDat",
                         "SSTMdt",
                         "",
                         /*longOnlyIsKey=*/false};

// The short FCD layout reads all 65 positions, so the values go to FCDKrt: a short record of
// 64 characters and a line break keeps the line break at the end of FCDTxt.
const TwoLayoutType kFcd{"FCD",
                         "MGSSTFCD",
                         3,
                         [](const std::string& key, const std::string& value) {
                           return std::vector<std::string>{key,      "00001", "001", value,
                                                           "Kommen", "BU",    "F01"};
                         },
                         "FCDDat",
                         "SSTFcd",
                         "",
                         /*longOnlyIsKey=*/false};

void PrintTo(const TwoLayoutType& type, std::ostream* out) { *out << type.name; }

// A long record: its fields end two positions before the record length; the first unread
// position holds "X", the last the line break.
std::string LongLine(const TwoLayoutType& type, const std::vector<std::string>& values) {
  return type.record().Line(values, "X");
}
std::string LongLine(const TwoLayoutType& type, const std::string& key, const std::string& value) {
  return LongLine(type, type.values(key, value));
}

// A long record of the full length, both unread positions filled: its line break is left for
// the next read.
std::string FullLongRecord(const TwoLayoutType& type, const std::string& key,
                           const std::string& value) {
  return type.record().FullRecord(type.values(key, value), "XY");
}

// The values of a short record: those of the long one without its long-only fields.
std::vector<std::string> ShortValues(const TwoLayoutType& type, const std::string& key,
                                     const std::string& value) {
  std::vector<std::string> values = type.values(key, value);
  values.resize(type.record().ShortFieldCount());
  return values;
}

// A short record with the line break in its last position.
std::string ShortLine(const TwoLayoutType& type, const std::string& key, const std::string& value) {
  return type.record().Line(ShortValues(type, key, value));
}

// A short record of the full length, without a line break.
std::string FullShortRecord(const TwoLayoutType& type, const std::string& key,
                            const std::string& value) {
  return type.record().FullRecord(ShortValues(type, key, value));
}

Lines Imported(const TwoLayoutType& type, long written, long read) {
  return testing_support::ImportedLines(type.name, type.table, written, read);
}

Lines FiveFailedAttempts(const TwoLayoutType& type, const Lines& failure, bool reconnects) {
  return testing_support::FiveFailedAttempts(type.name, failure, reconnects);
}

class TwoLayoutsTest : public ::testing::TestWithParam<TwoLayoutType>,
                       protected testing_support::EmbeddedImport {
 protected:
  TwoLayoutsTest() : type(GetParam()), record(type.record()) {}

  testing_support::WorkTree::Result Import(const std::string& content,
                                           const std::vector<std::string>& options = {}) {
    return EmbeddedImport::Import(type.name, content, options);
  }

  // A row in the long layout as an earlier import left it, last written kOldDate.
  void Seed(const std::string& key, const std::string& value) const {
    std::string columns, values;
    const std::vector<std::string> fields = type.values(key, value);
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
      columns += record.fields[i].name + ",";
      values += "'" + fields[i] + "',";
    }
    db.Exec("insert into " + type.table + " (" + columns + type.stampColumn + ") values (" +
            values + "'" + kOldDate + "');");
  }

  // Per row: its rowid, the two first key columns, the value column and the long-only columns.
  Rows Table() const {
    std::string columns = "rowid," + record.fields[0].name + "," + record.fields[1].name + "," +
                          record.fields[type.valueField].name;
    for (std::size_t i = record.ShortFieldCount(); i < record.fields.size(); ++i) {
      columns += "," + record.fields[i].name;
    }
    return db.Rows("select " + columns + " from " + type.table + " order by rowid");
  }
  // A row of Content(): the long-only columns as a long record of values() writes them, or
  // NULL.
  std::vector<std::string> Values(const std::string& key, const std::string& second,
                                  const std::string& value, bool isLong) const {
    std::vector<std::string> row{key, second, value};
    const std::vector<std::string> fields = type.values(key, value);
    for (std::size_t i = record.ShortFieldCount(); i < record.fields.size(); ++i) {
      row.push_back(isLong ? fields[i] : kNull);
    }
    return row;
  }
  // A row of Table().
  std::vector<std::string> Row(int rowid, const std::string& key, const std::string& second,
                               const std::string& value, bool isLong) const {
    std::vector<std::string> row = Values(key, second, value, isLong);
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
  Rows Snapshot() const { return db.Rows("select * from " + type.table + " order by rowid"); }

  // Every row carries the time of a write of the last run.
  void ExpectAllWrittenByLastRun() const {
    for (const auto& row : db.Rows("select " + type.stampColumn + " from " + type.table)) {
      EXPECT_GE(row[0], startTime);
      EXPECT_LE(row[0], LocalTimeNow());
    }
  }

  Lines LengthMessage(const std::string& lineWithoutBreak, std::size_t length) const {
    return {"Falsche Satzlaenge! '" + lineWithoutBreak,
            "' Laenge Soll/Ist (" + std::to_string(record.longLength) + "/" +
                std::to_string(length) + ")" + type.lengthMessageEnd};
  }

  const TwoLayoutType& type;
  const testing_support::RecordShape& record;
};

INSTANTIATE_TEST_SUITE_P(Types, TwoLayoutsTest, ::testing::Values(kFtg, kMst, kMdt, kFcd),
                         [](const auto& param) { return param.param.name; });

// Each line's own length chooses its layout, wherever the read limit puts the line break.
TEST_P(TwoLayoutsTest, EachLineChoosesItsLayoutByItsLength) {
  const struct {
    const char* shape;
    std::string (*content)(const TwoLayoutType& type, const std::string& v1, const std::string& v2);
    bool firstIsLong;
    bool secondIsLong;
  } cases[] = {
      {"long, then short",
       [](auto& t, auto& v1, auto& v2) { return LongLine(t, "T1", v1) + ShortLine(t, "T2", v2); },
       true, false},
      {"short, then long",
       [](auto& t, auto& v1, auto& v2) { return ShortLine(t, "T1", v1) + LongLine(t, "T2", v2); },
       false, true},
      {"long record of full length: its line break comes back as a bare line",
       [](auto& t, auto& v1, auto& v2) {
         return FullLongRecord(t, "T1", v1) + "\n" + FullLongRecord(t, "T2", v2) + "\n";
       },
       true, true},
      {"last line a short record of full length without a line break",
       [](auto& t, auto& v1, auto& v2) {
         return LongLine(t, "T1", v1) + FullShortRecord(t, "T2", v2);
       },
       true, false},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    // Other values in each run, so that every run has to write both rows itself.
    const std::string v1 = "A" + std::to_string(run), v2 = "B" + std::to_string(run);
    ++run;
    ClearLog();
    auto result = Import(c.content(type, v1, v2));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Content(), (Rows{Values("T1", "00001", v1, c.firstIsLong),
                               Values("T2", "00001", v2, c.secondIsLong)}));
    ExpectAllWrittenByLastRun();
    EXPECT_EQ(tree.LogMessages(), Imported(type, 2, 2));
  }
}

// Every attempt fails on the same line, and the message names the longer length; the rollback
// takes the mark and the records written before the line with it.
TEST_P(TwoLayoutsTest, LineOfAnotherLengthFailsFiveAttemptsAndRollsBack) {
  Seed("OLD", "V0");
  Seed("T1", "V0");
  const Rows before = Snapshot();
  const std::string fullShort = FullShortRecord(type, "T3", "V3");
  const std::string longMinusOne = LongLine(type, "T3", "V3").substr(0, record.longLength - 1);
  const struct {
    const char* shape;
    std::string line;
    Lines message;  // quoting the line with its line break, so it runs over two log lines
  } cases[] = {
      {"short record of full length and a line break", fullShort + "\n",
       LengthMessage(fullShort, record.length + 1)},
      // A read takes the long length; the rest of the line is read as the next line.
      {"line longer than a long record", FullLongRecord(type, "T3", "V3") + "ZZ\n",
       LengthMessage("ZZ", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    ClearLog();
    auto result = Import(LongLine(type, "T1", "V1") + ShortLine(type, "T2", "V2") + c.line +
                         LongLine(type, "T4", "V4"));
    EXPECT_EQ(result.exitCode, 99) << result.output;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tree.LogMessages(), FiveFailedAttempts(type, WrongLength(c.message, 3), false));
  }
  // A last line one short of the long length, without its line break.
  ClearLog();
  auto result = Import(LongLine(type, "T1", "V1") + longMinusOne);
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(
      tree.LogMessages(),
      FiveFailedAttempts(type,
                         WrongLength({"Falsche Satzlaenge! '" + longMinusOne + "' Laenge Soll/Ist (" +
                                      std::to_string(record.longLength) + "/" +
                                      std::to_string(record.longLength - 1) + ")" +
                                      type.lengthMessageEnd},
                                     2),
                         false));
}

// A stray Ctrl-Z that cuts a long record to the short length leaves a line that the length
// check accepts: only the Ctrl-Z itself tells that the records behind it were never read,
// and their rows (T3) must not be swept.
TEST_P(TwoLayoutsTest, CtrlZCuttingALongRecordToTheShortLengthFailsAndRollsBack) {
  Seed("OLD", "V0");
  Seed("T3", "V0");
  const Rows before = Snapshot();
  std::string cut = LongLine(type, "T2", "V2");
  cut[record.length] = '\x1A';
  auto result = Import(LongLine(type, "T1", "V1") + cut + LongLine(type, "T3", "V3"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(type,
                               {"Ladomat: Zeile 2: Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der "
                                "Schnittstellendatei, dahinter folgen weitere Daten!"},
                               false));
  EXPECT_TRUE(testing_support::FileExists(tree.Path("in.wrk")));
}

// The long-only columns of a short record are NULL. Where they are updated columns, the short
// record updates its row in place and clears them; FTG compares FTGKAL in its update, so the
// short record misses its row, is inserted, and the old row is swept.
TEST_P(TwoLayoutsTest, ShortRecordLeavesTheLongOnlyColumnsNull) {
  Seed("T1", "V0");
  auto result = Import(ShortLine(type, "T1", "V1"));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{Row(type.longOnlyIsKey ? 2 : 1, "T1", "00001", "V1", false)}));
  ExpectAllWrittenByLastRun();
  EXPECT_EQ(tree.LogMessages(), Imported(type, 1, 1));
}

// A blank key field binds NULL, which matches no row, not even the row's own.
TEST_P(TwoLayoutsTest, BlankKeyFieldInsertsANewRowAndTheOldOneIsSwept) {
  Seed("T1", "V0");
  std::vector<std::string> values = type.values("T1", "V1");
  values[1] = "";
  auto result = Import(LongLine(type, values) + LongLine(type, values));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{Row(2, "T1", kNull, "V1", true), Row(3, "T1", kNull, "V1", true)}));
  EXPECT_EQ(tree.LogMessages(), Imported(type, 2, 2));
}

// UPD marks and sweeps all the same: the rows that the file does not hold go.
TEST_P(TwoLayoutsTest, UpdateModeHasNoEffect) {
  Seed("OLD", "V0");
  Seed("T1", "V0");
  auto result = Import(LongLine(type, "T1", "V1") + ShortLine(type, "T2", "V2"), {"UPD"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{Row(2, "T1", "00001", "V1", true), Row(3, "T2", "00001", "V2", false)}));
  ExpectAllWrittenByLastRun();
  // An empty file in update mode empties the table.
  result = Import("", {"upd"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), Rows{});
  Lines expected = Imported(type, 2, 2);
  for (const std::string& line : Imported(type, 0, 0)) expected.push_back(line);
  EXPECT_EQ(tree.LogMessages(), expected);
}

// A failing mark, write or sweep: each attempt logs the operation with the code and, on the
// next line, the database's own message; the run reconnects before the next attempt, and the
// rollback leaves the table as it was.
TEST_P(TwoLayoutsTest, DatabaseErrorFailsFiveAttemptsAndRollsBack) {
  Seed("OLD", "V0");
  Seed("T1", "V0");
  const Rows before = Snapshot();
  const struct {
    const char* trigger;  // the statement that it stops, and the error it raises
    std::string message;
    std::string engineLine;  // what SQLite said of it
  } cases[] = {
      {"before update on %s begin select raise(abort, 'ORA-00054: resource busy'); end",
       "Fehler in SQL_" + type.operation + "_SetDelete(): -54",
       "Datenbankmeldung: Code 1811: ORA-00054: resource busy"},
      {"before insert on %s begin select raise(abort, 'ORA-00001: unique constraint'); end",
       "Fehler in SQL_" + type.operation + "_Write(): -1",
       "Datenbankmeldung: Code 1811: ORA-00001: unique constraint"},
      {"before delete on %s begin select raise(abort, 'ORA-02292: child record found'); end",
       "Fehler in SQL_" + type.operation + "_Delete(): -2292",
       "Datenbankmeldung: Code 1811: ORA-02292: child record found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::string trigger = c.trigger;
    trigger.replace(trigger.find("%s"), 2, type.table);
    db.Exec("create trigger failing " + trigger + ";");
    ClearLog();
    auto result = Import(LongLine(type, "T1", "V1") + ShortLine(type, "T2", "V2"));
    EXPECT_EQ(result.exitCode, 99) << result.output;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tree.LogMessages(), FiveFailedAttempts(type, {c.message, c.engineLine}, true));
    db.Exec("drop trigger failing;");
  }
}

// ---- FCD: the short record has no unread position --------------------------------------

TEST(ImportFcdTest, LineBreakOfAShortRecordStaysInFcdTxt) {
  testing_support::WorkTree tree;
  tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  testing_support::SqliteDb db;
  tree.Put("in.fcd", ShortLine(kFcd, "T1", "V1") + FullShortRecord(kFcd, "T2", "V2"));
  auto result = tree.Run({"in.fcd", "fcd"}, {{"LADOMAT_DB", db.Setting()}});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // TrimRight stops at the line break, so the blanks before it stay too.
  EXPECT_EQ(db.Rows("select FCDLiz,FCDTxt,FCDTyp,FCDFcd from MGSSTFCD order by 1"),
            (Rows{{"T1", testing_support::Padded("Kommen", 49) + "\n", kNull, kNull},
                  {"T2", "Kommen", kNull, kNull}}));
  EXPECT_EQ(tree.LogMessages(), Imported(kFcd, 2, 2));
}

}  // namespace
