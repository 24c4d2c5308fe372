// The import cycle end to end, for every registered file type: the program runs in a working
// tree on the embedded database, and the tests look at the table, the log and the exit code.
// Where the point is why an import stopped, the type's importer runs in the test's process and
// the test compares the failure's value (import::ImportError; its words: import_error_test.cpp).
// The types come from the registry, their records from their samples (TypeRun); what a type
// adds has its own section below (20P, 35P, MND) or its own tests (import_types_test.cpp,
// import_two_layouts_test.cpp).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/ImportLog.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/TypeRun.h"
#include "tests/common/WorkTree.h"

namespace {

using import::ImportError;
using import::ImportStatus;
using testing_support::WrongLength;
using testing_support::FileExists;
using testing_support::FiveFailedAttempts;
using testing_support::Lower;
using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

Lines Joined(Lines lines, const Lines& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

// The lines of a message that runs over two log lines, as one message.
std::string OneMessage(const Lines& lines) {
  std::string message;
  for (const std::string& line : lines) message += (message.empty() ? "" : "\n") + line;
  return message;
}

// One working tree and one embedded database, importing files of the registered type of the
// test's parameter.
class ImportCycleTest : public ::testing::TestWithParam<std::string>,
                        protected testing_support::TypeRun {
 protected:
  ImportCycleTest() : TypeRun(GetParam()), type(records.type), code(records.code) {}

  // A row of KeysAndValues().
  std::vector<std::string> Row(const std::string& key, const std::string& value) const {
    return {key, records.Stored(value)};
  }
  std::string Value(int n) const { return records.Value(n); }
  std::string Line(const std::string& key, const std::string& value) const {
    return records.Line(key, value);
  }
  std::string Body(const std::string& key, const std::string& value) const {
    return records.Body(key, value);
  }

  // Imports content in the test's process and expects it to stop with status and expected,
  // having logged the lines of expected and swept nothing.
  void ExpectStopped(const std::string& content, ImportStatus status,
                     const ImportError& expected) const {
    const testing_support::ImportAttempt attempt = Attempt(code, content);
    EXPECT_EQ(attempt.status, status);
    EXPECT_EQ(attempt.error, expected);
    EXPECT_EQ(attempt.messages, testing_support::LoggedLines(expected));
    EXPECT_FALSE(attempt.counts.sweepRan);
  }

  const import::FileType& type;
  const std::string& code;
};

INSTANTIATE_TEST_SUITE_P(Types, ImportCycleTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypeCodes()),
                         [](const auto& param) { return param.param; });

// ---- The cycle, for every type ------------------------------------------------------------

TEST_P(ImportCycleTest, UpdatesInsertsAndSweeps) {
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  // T1 updates the seeded row; T2 is inserted and then updated by the third record.
  auto result = Import(Line("T1", Value(2)) + Line("T2", Value(3)) + "\n" + Line("T2", Value(4)));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  Rows expected{Row("T1", Value(2)), Row("T2", Value(4))};
  // A type that never sweeps keeps the row that the file no longer holds.
  if (type.sweep == nullptr) expected.insert(expected.begin(), Row("OLD", Value(0)));
  EXPECT_EQ(KeysAndValues(), expected);
  ExpectWrittenByLastRun("T1");
  ExpectWrittenByLastRun("T2");
  ExpectImported(3, 3);
  EXPECT_FALSE(FileExists(tree.Path("in." + Lower(code))));
  EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
}

// The import stops on the first line of a wrong length, as it was read, before the sweep.
TEST_P(ImportCycleTest, ALineOfAWrongLengthStopsTheImportOnIt) {
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  const struct {
    std::string line;
    std::string asRead;  // the line that the import rejects
  } cases[] = {
      {"short line\n", "short line\n"},
      // A read takes the read limit; the rest of the line is read as the next line.
      {records.FullRecord("T3", Value(4)) + "YZ\n", "YZ\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const long limit = static_cast<long>(records.ReadLimit());
    ExpectStopped(Line("T1", Value(2)) + Line("T2", Value(3)) + c.line + Line("T4", Value(5)),
                  ImportStatus::kWrongLength, ImportError::WrongLength(type, 3, c.asRead, limit));
  }
}

// Each attempt reads the file from its start and fails on the same line, which the type's
// message quotes and the run's note names; the rollback takes the mark and the records
// written before the line with it.
TEST_P(ImportCycleTest, WrongLengthFailsFiveAttemptsAndRollsBack) {
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  const Rows before = Snapshot();
  auto result = Import(Line("T1", Value(2)) + Line("T2", Value(3)) + "short line\n" +
                       Line("T4", Value(5)));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(
                code, WrongLength(records.LengthMessage("short line\n", records.ReadLimit()), 3),
                false));
  EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
}

// A record of the full length with its line break behind it, or without one, is read as it
// stands; a line break that follows a full record comes back as a bare line and is skipped.
TEST_P(ImportCycleTest, AcceptsEveryShapeOfRecordAndLineBreak) {
  const struct {
    const char* shape;
    std::string (*content)(const std::string& t1, const std::string& t2);
    bool bareLinesFirst;
  } cases[] = {
      {"line break in the last position", [](auto& t1, auto& t2) { return t1 + "\n" + t2 + "\n"; },
       false},
      {"CR LF in the last position", [](auto& t1, auto& t2) { return t1 + "\r\n" + t2 + "\r\n"; },
       false},
      {"full length, then a line break", [](auto& t1, auto& t2) { return t1 + "X\n" + t2 + "X\n"; },
       false},
      {"back to back without line breaks", [](auto& t1, auto& t2) { return t1 + "X" + t2 + "X"; },
       false},
      {"last record without line break", [](auto& t1, auto& t2) { return t1 + "\n" + t2 + "X"; },
       false},
      {"bare line breaks around the records",
       [](auto& t1, auto& t2) { return "\n\n" + t1 + "\n\r\n\n" + t2 + "\n\n"; }, true},
      {"end mark, then only line breaks and end marks",
       [](auto& t1, auto& t2) { return t1 + "\r\n" + t2 + "\r\n\x1A\r\n\x1A\n"; }, false},
      {"end mark right behind a full record",
       [](auto& t1, auto& t2) { return t1 + "\n" + t2 + "X\x1A"; }, false},
  };
  int run = 0;
  for (const auto& c : cases) {
    // An empty first line chooses the short length for a type whose first line chooses the
    // length of the file (SldTest tests it).
    if (c.bareLinesFirst && type.lengthChoice == import::LengthChoice::kPerFile) continue;
    SCOPED_TRACE(c.shape);
    // Each run imports other values, so that every run has to write both rows itself.
    const std::string v1 = Value(2 * run), v2 = Value(2 * run + 1);
    ++run;
    ClearLog();
    auto result = Import(c.content(Body("T1", v1), Body("T2", v2)));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(KeysAndValues(), (Rows{Row("T1", v1), Row("T2", v2)}));
    ExpectImported(2, 2);
  }
}

// A Ctrl-Z with data behind it: the import never reads that data, so it must not sweep the
// rows of the records there. It stops on the line of the Ctrl-Z as on a line of a wrong
// length, whether or not the Ctrl-Z cut off a line of the accepted length.
TEST_P(ImportCycleTest, CtrlZInsideTheFileStopsTheImportOnItsLine) {
  Seed({{"OLD", Value(0)}, {"T3", Value(1)}});  // T3: a record behind the Ctrl-Z
  std::string stray = Line("T2", Value(3));
  stray[20] = '\x1A';
  const struct {
    const char* what;
    std::string content;
    long line;
  } cases[] = {
      {"two files joined, the first with its end mark",
       Line("T1", Value(2)) + Line("T2", Value(3)) + "\x1A" + Line("T3", Value(4)), 3},
      {"CR LF files joined as copy a+b c joins them",
       Body("T1", Value(2)) + "\r\n\r\n" + Body("T2", Value(3)) + "\r\n\x1A" +
           Body("T3", Value(4)) + "\r\n\x1A",
       4},
      {"stray Ctrl-Z inside a record", Line("T1", Value(2)) + stray + Line("T3", Value(4)), 2},
      {"end mark behind a full record, then data",
       Body("T1", Value(2)) + "X\x1A" + Line("T3", Value(4)), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectStopped(c.content, ImportStatus::kWrongLength, ImportError::EndMark(c.line));
  }
}

// The run takes a Ctrl-Z inside the file as a line of a wrong length: five attempts, each
// with the note on the Ctrl-Z, and the rollback.
TEST_P(ImportCycleTest, CtrlZInsideTheFileFailsFiveAttemptsAndRollsBack) {
  Seed({{"OLD", Value(0)}, {"T3", Value(1)}});
  const Rows before = Snapshot();
  auto result = Import(Line("T1", Value(2)) + Line("T2", Value(3)) + "\x1A" + Line("T3", Value(4)));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(code,
                               {"Ladomat: Zeile 3: Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der "
                                "Schnittstellendatei, dahinter folgen weitere Daten!"},
                               false));
  EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
}

// A run that marks and sweeps deletes every row; in update mode, and for a type without mark
// and sweep, the rows stay (BKL in update mode marks nothing, and its sweep finds no row at 4).
TEST_P(ImportCycleTest, AnEmptyFileSweepsEveryRowWhereTheRunMarksAndSweeps) {
  for (const bool updateMode : {false, true}) {
    for (const char* content : {"", "\n", "\n\r\n\n"}) {
      SCOPED_TRACE(::testing::PrintToString(std::string(content)) +
                   (updateMode ? " in update mode" : ""));
      Seed({{"OLD", Value(0)}});
      auto result = Import(content, updateMode ? Lines{"UPD"} : Lines{});
      EXPECT_EQ(result.exitCode, 0) << result.output;
      const bool sweepsAll = testing_support::RunMarks(type, updateMode) &&
                             testing_support::RunSweeps(type, updateMode);
      EXPECT_EQ(KeysAndValues(), sweepsAll ? Rows{} : Rows{Row("OLD", Value(0))});
      ExpectImported(0, 0);
    }
  }
}

// A blank key field binds NULL, which matches no row, not even the row's own: the record is
// inserted anew each time, and the old row goes where the type sweeps. The field is the first
// key field after the tests' own key, or that key where the type has no other.
TEST_P(ImportCycleTest, ABlankKeyFieldMatchesNoRowNotEvenItsOwn) {
  std::size_t blank = 0;
  for (std::size_t field : records.keyFields) {
    if (field != 0 && (blank == 0 || field < blank)) blank = field;
  }
  SCOPED_TRACE("blank: " + records.shape.fields[blank].name);
  Seed({{"T1", Value(0)}});
  std::vector<std::string> values = records.Values("T1", Value(1));
  values[blank] = "";
  auto result = Import(records.shape.Line(values) + records.shape.Line(values));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  const std::string key = blank == 0 ? "<NULL>" : "T1";
  Rows expected{{"2", key, "1", records.Stored(Value(1))},
                {"3", key, "1", records.Stored(Value(1))}};
  if (type.sweep == nullptr) {
    expected.insert(expected.begin(), {"1", "T1", "0", records.Stored(Value(0))});
  }
  EXPECT_EQ(
      db.Rows("select rowid," + records.KeyColumn() + "," + records.shape.fields[blank].name +
              " is null," + records.ValueColumn() + " from " + records.table + " order by rowid"),
      expected);
  ExpectImported(2, 2);
}

// The failing record is written after two others in every attempt; each time the run
// reconnects, and at last the rollback leaves the table as it was.
TEST_P(ImportCycleTest, DatabaseErrorReconnectsRetriesAndRollsBack) {
  NarrowKeyColumn();
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  const Rows before = Snapshot();
  const std::string failing = Body("FAILS", Value(4));
  auto result =
      Import(Line("T1", Value(2)) + Line("T2", Value(3)) + failing + "\n" + Line("T3", Value(5)));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(
      tree.LogMessages(),
      FiveFailedAttempts(
          code,
          Joined(records.WriteFailed(-12899, failing + "\n", records.Values("FAILS", Value(4))),
                 {"Datenbankmeldung: Code 275: CHECK constraint failed: narrow"}),
          true));
  EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
}

// A failing mark, write or sweep stops the import under the operation that its registration
// names, with the type's message, the code and the database's own words; the write on the
// line of its record. A sweep fails as a row fails that a child row keeps.
TEST_P(ImportCycleTest, DatabaseErrorStopsTheImportWithTheStatementsFailure) {
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  const std::string second = Line("T2", Value(3));
  const struct {
    bool applies;         // the type runs the statement
    const char* trigger;  // the statement that it stops, and the error it raises
    ImportError failure;
  } cases[] = {
      {type.mark != nullptr,
       "before update on %s begin select raise(abort, 'ORA-00054: resource busy'); end",
       ImportError::Mark(records.markOperation, OneMessage(records.MarkFailed(-54)), -54,
                         "Datenbankmeldung: Code 1811: ORA-00054: resource busy")},
      {true, "before insert on %s begin select raise(abort, 'ORA-00001: unique constraint'); end",
       ImportError::Write(
           records.writeOperation, 2,
           OneMessage(records.WriteFailed(-1, second, records.Values("T2", Value(3)))), -1,
           "Datenbankmeldung: Code 1811: ORA-00001: unique constraint")},
      {type.sweep != nullptr,
       "before delete on %s begin select raise(abort, 'ORA-02292: child record found'); end",
       ImportError::Sweep(records.sweepOperation, OneMessage(records.SweepFailed(-2292)), -2292,
                          "Datenbankmeldung: Code 1811: ORA-02292: child record found")},
  };
  for (const auto& c : cases) {
    if (!c.applies) continue;
    SCOPED_TRACE(c.failure.message);
    std::string trigger = c.trigger;
    trigger.replace(trigger.find("%s"), 2, records.table);
    db.Exec("create trigger failing " + trigger + ";");
    const testing_support::ImportAttempt attempt = Attempt(code, Line("T1", Value(2)) + second);
    EXPECT_EQ(attempt.status, ImportStatus::kDatabaseError);
    EXPECT_EQ(attempt.error, c.failure);
    EXPECT_EQ(attempt.messages, testing_support::LoggedLines(c.failure));
    db.Exec("drop trigger failing;");
  }
}

// The types that mark.
class MarkingTypeTest : public ImportCycleTest {};

INSTANTIATE_TEST_SUITE_P(Types, MarkingTypeTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypesWhere(
                             [](const import::FileType& type) { return type.mark != nullptr; })),
                         [](const auto& param) { return param.param; });

// The statements name the table as the closing line does.
TEST_P(MarkingTypeTest, FailedMarkStopsTheImportBeforeItReads) {
  db.Exec("drop table " + records.table);
  auto result = Import(Line("T1", Value(0)));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(
                code,
                Joined(records.MarkFailed(-942),
                       {"Datenbankmeldung: Code 1: no such table: main." + records.markTable}),
                true));
}

// The types that sweep.
class SweepingTypeTest : public ImportCycleTest {};

INSTANTIATE_TEST_SUITE_P(Types, SweepingTypeTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypesWhere(
                             [](const import::FileType& type) { return type.sweep != nullptr; })),
                         [](const auto& param) { return param.param; });

// A failing sweep: each attempt logs the operation with the code and, on the next line, the
// database's own message; the run reconnects before the next attempt, and the rollback leaves
// the table as it was (the write: DatabaseErrorReconnectsRetriesAndRollsBack; the mark:
// MarkingTypeTest).
TEST_P(SweepingTypeTest, FailedSweepFailsFiveAttemptsAndRollsBack) {
  Seed({{"OLD", Value(0)}, {"T1", Value(1)}});
  const Rows before = Snapshot();
  db.Exec("create trigger failing before delete on " + records.table +
          " begin select raise(abort, 'ORA-02292: child record found'); end;");
  auto result = Import(Line("T1", Value(2)) + Line("T2", Value(3)));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  const Lines failure = Joined(records.SweepFailed(-2292),
                               {"Datenbankmeldung: Code 1811: ORA-02292: child record found"});
  EXPECT_EQ(tree.LogMessages(), FiveFailedAttempts(code, failure, true));
}

// ---- 20P: three fields trimmed, three kept as they stand -----------------------------------

class Import20PTest : public ::testing::Test, protected testing_support::TypeRun {
 protected:
  Import20PTest() : TypeRun("20P") {}
  Rows Table() const {
    return db.Rows("select M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb from MGSST20P order by 1");
  }
};

TEST_F(Import20PTest, BlankFieldsBindNullAndUntrimmedFieldsKeepTheirBlanks) {
  db.Exec(
      "insert into MGSST20P values ('T1','01','A','12','0600','0700','2020-01-01 00:00:00');"
      "insert into MGSST20P values ('T2',NULL,'A','12345','0600','0700','2020-01-01 00:00:00');");
  // T1: M20Zz2 "12   " is not the "12" of the row, so the record makes a new row and the old
  // one is swept. T2: a blank M20Sch binds NULL, which matches no row, not even a NULL.
  const testing_support::RecordShape& shape = records.shape;
  auto result = Import(shape.Line({"T1", "01", "A", "12", "0600", "0800"}) +
                       shape.Line({"T2", "", "A", "12345", "0600", "0900"}) +
                       shape.Line({"T3", "01", "", "1", "06", ""}));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{{"T1", "01", "A", "12   ", "0600", "0800"},
                           {"T2", "<NULL>", "A", "12345", "0600", "0900"},
                           {"T3", "01", "<NULL>", "1    ", "06  ", "    "}}));
  ExpectImported(3, 3);
}

// ---- 35P: ZKO records update GZS401ZLS -------------------------------------------------------

class Import35PTest : public ::testing::Test, protected testing_support::TypeRun {
 protected:
  Import35PTest() : TypeRun("35P") {}

  std::string Record(const std::string& trm, const std::string& bkl, const std::string& les,
                     const std::string& zko) const {
    return records.shape.Line(Fields(trm, bkl, les, zko));
  }
  static std::vector<std::string> Fields(const std::string& trm, const std::string& bkl,
                                         const std::string& les, const std::string& zko) {
    return {trm, "001", bkl, les, "01", "001", zko, "00001", "J"};
  }
  Rows Table() const {
    return db.Rows("select M35Trm,M35Bkl,M35Les,M35Zko from MGSST35P order by M35Zko");
  }
  Rows Zls() const { return db.Rows("select ZLSTRM,ZLSLES,ZLSZKO from GZS401ZLS order by rowid"); }
  // The closing lines of 35P: the rows written, then the GZS401ZLS updates of ZKO records.
  static Lines Imported(long written, long read, long zlsUpdates) {
    Lines lines = testing_support::ImportedLines("35P", "MGSST35P", written, read);
    lines.insert(lines.begin() + 1, std::to_string(zlsUpdates) + " von " + std::to_string(read) +
                                        " Datensaetze als Update GZS401ZLS eingefuegt");
    return lines;
  }
};

TEST_F(Import35PTest, ZkoRecordsSetZlsZkoInPlaceOfARow) {
  db.Exec(
      "insert into GZS401ZLS values ('TERM01','01','00000'),('TERM01','01','00000'),"
      "('TERM01','02','00000'),('TERM02','01','00000');"
      // a row that an earlier import wrote from a ZKO record
      "insert into MGSST35P values ('TERM01','001','*ZKO','01','01','001','00040','00001','J',"
      "'2020-01-01 00:00:00');");
  const std::string unmatched = records.shape.Body(Fields("TERM09", "*ZKO", "01", "00044"));
  auto result =
      Import(Record("TERM01", "00010", "01", "00001") +
             Record("TERM01", "*ZKO", "01", "00042") +    // two ZLS rows, counted once
             Record("TERM02", "*ZKO\t", "01", "00043") +  // the tab is trimmed
             unmatched + "\n" +
             // ordinary records
             Record("TERM01", "*zko", "01", "00045") + Record("TERM01", " *ZKO", "02", "00046") +
             Record("TERM01", "*ZKOX", "02", "00047"));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{{"TERM01", "00010", "01", "00001"},
                           {"TERM01", "*zko", "01", "00045"},
                           {"TERM01", " *ZKO", "02", "00046"},
                           {"TERM01", "*ZKOX", "02", "00047"}}));
  EXPECT_EQ(Zls(), (Rows{{"TERM01", "01", "00042"},
                         {"TERM01", "01", "00042"},
                         {"TERM01", "02", "00000"},
                         {"TERM02", "01", "00043"}}));
  EXPECT_EQ(tree.LogMessages(),
            Joined({"Fehler in SQL_Gzs401Zls_Update(): 1403 Satz: '" + unmatched, "' "},
                   Imported(4, 7, 2)));
  // The summary counts the ZKO records that changed GZS401ZLS in a field of their own.
  EXPECT_THAT(tree.LogText(), ::testing::HasSubstr(" geloescht=1 zko=2 fehlerhaft=0 "));
}

TEST_F(Import35PTest, UpdateModeKeepsTheRowsAndStillUpdatesZls) {
  db.Exec("insert into GZS401ZLS values ('TERM01','01','00000');");
  Seed({{"OLD", "0100"}});
  auto result =
      Import(Record("TERM01", "*ZKO", "01", "00042") + records.Line("T1", "0800"), {"UPD"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(KeysAndValues(), (Rows{{"OLD", "0100"}, {"T1", "0800"}}));
  EXPECT_EQ(Zls(), (Rows{{"TERM01", "01", "00042"}}));
  EXPECT_EQ(tree.LogMessages(), Imported(1, 2, 1));
}

// Any failure of the GZS401ZLS update other than "no row" stops the import.
TEST_F(Import35PTest, FailedZlsUpdateStopsTheImport) {
  db.Exec("drop table GZS401ZLS;");
  Seed({{"OLD", "0100"}});
  const Rows before = Snapshot();
  const std::string zko = records.shape.Body(Fields("TERM01", "*ZKO", "01", "00042"));
  auto result = Import(records.Line("T1", "0800") + zko + "\n");
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts("35P",
                               {"Fehler in SQL_Gzs401Zls_Update(): -942 Satz: '" + zko, "' ",
                                "Datenbankmeldung: Code 1: no such table: main.GZS401ZLS"},
                               true));
}

// ---- MND: the status decides, the time stamp is a date ---------------------------------------

class ImportMndTest : public ::testing::Test, protected testing_support::TypeRun {
 protected:
  ImportMndTest() : TypeRun("MND") {}
  Rows Table() const {
    return db.Rows("select GzdLiz,GzdNum,GzdNam,GzdSta,GzdDat,GzdErf from GZS112GZD order by 1,2");
  }
};

TEST_F(ImportMndTest, TheStatusOfARecordDecidesWhetherItsRowSurvives) {
  Seed({{"OLD", "Alt GmbH"}, {"00002", "Alt AG"}});  // 00002: updated by the third record
  const testing_support::RecordShape& shape = records.shape;
  auto result =
      Import(shape.Line({"00001", "00001", "Musterfirma GmbH", "1", "20240115083000", "GzImport"}) +
             shape.Line({"00001", "00002", "Geloescht", "4", "20240220141500", "Admin"}) +
             shape.Line({"00002", "00001", "Ohne Status", "", "", "Admin"}));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(),
            (Rows{{"00001", "00001", "Musterfirma GmbH", "1", "2024-01-15 08:30:00", "GzImport"},
                  {"00002", "00001", "Ohne Status", "<NULL>", "<NULL>", "Admin"}}));
  ExpectImported(3, 3);
}

// Without its line break a last line of 129 characters is one short.
TEST_F(ImportMndTest, LastLineOf129CharactersIsOfWrongLength) {
  const std::string last = records.Body("T2", "Zweite");
  const testing_support::ImportAttempt attempt = Attempt("MND", records.Line("T1", "Erste") + last);
  EXPECT_EQ(attempt.status, ImportStatus::kWrongLength);
  EXPECT_EQ(attempt.error, ImportError::WrongLength(records.type, 2, last, 130));
}

TEST_F(ImportMndTest, TimeStampThatIsNoDateFailsTheWrite) {
  const std::string bad =
      records.shape.Body({"00003", "00001", "Monat 13", "1", "20241301000000", "Admin"});
  const testing_support::ImportAttempt attempt =
      Attempt("MND", records.Line("T1", "Erste") + bad + "\n");
  EXPECT_EQ(attempt.status, ImportStatus::kDatabaseError);
  EXPECT_EQ(attempt.error,
            ImportError::Write("SQL_Gzs112Gzd_Write", 2,
                               "Fehler in SQL_Gzs112Gzd_Write: -1843. Satz: '" + bad + "\n' ",
                               -1843, "Datenbankmeldung: Code 1: ORA-01843: not a valid month"));
}

}  // namespace
