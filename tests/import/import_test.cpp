// The importers end to end: the program runs in a working tree on the embedded database, and
// the tests look at the table, the log and the exit code. The cycle that all four types share
// is tested once per type; what a type adds has its own section below.
#include <gtest/gtest.h>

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
using testing_support::FileExists;
using testing_support::LocalTimeNow;
using testing_support::Lower;
using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

const char kOldDate[] = "2020-01-01 00:00:00";
const char kReconnecting[] = "1. Versuch zur Wiederherstellung der Datenbankverbindung!";
const char kReconnected[] = "Die Verbindung zur Datenbank wurde wiederhergestellt!";

// What the tests need to know of a file type.
struct ImportType {
  std::string name;         // as the run logs it: "20P"
  std::string table;        // the target table
  std::string loggedTable;  // as the closing line names it
  // The fields of a record with the given key and value; the other fields are fixed.
  std::vector<std::string> (*fields)(const std::string& key, const std::string& value);
  // A row as an earlier import left it, with the same fixed fields, last written kOldDate.
  std::string (*seed)(const std::string& key, const std::string& value);
  std::string keyColumn;    // the first key column, which the keys of the tests go to
  std::string valueColumn;  // the column that an update replaces, which the values go to
  std::string stampColumn;  // the column of the mark
  bool dated;               // the mark is the date 1900-01-01, not the status 4
  bool updateModeSkipsMarkAndSweep;
  bool zlsCount;  // logs a second closing line with its GZS401ZLS updates
  std::string markOperation;
  std::string writeOperation;
  std::string sweepOperation;

  // The type's record, whose fields fill all but the last position.
  const testing_support::RecordShape& record() const {
    return testing_support::RecordShapeOf(name);
  }
};

const ImportType k20P{
    "20P",
    "MGSST20P",
    "MGSST20P",
    [](const std::string& key, const std::string& value) {
      return std::vector<std::string>{key, "01", "A", "12345", "0600", value};
    },
    [](const std::string& key, const std::string& value) {
      return "insert into MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values ('" +
             key + "','01','A','12345','0600','" + value + "','" + kOldDate + "');";
    },
    "M20Trm",
    "M20Ofb",
    "M20Dat",
    /*dated=*/true,
    /*updateModeSkipsMarkAndSweep=*/true,
    /*zlsCount=*/false,
    "SQL_MGSST20P_SetDelete()",
    "SQL_MGSST20P_Write",
    "SQL_SST20P_Delete()"};

const ImportType k35P{
    "35P",
    "MGSST35P",
    "MGSST35P",
    [](const std::string& key, const std::string& value) {
      return std::vector<std::string>{key, "001", "00010", "01", "01", "001", value, "00001", "J"};
    },
    [](const std::string& key, const std::string& value) {
      return "insert into MGSST35P (M35Trm,M35Fir,M35Bkl,M35Les,M35Wle,M35Wpl,M35Zko,M35Zzo,"
             "M35Bch,M35Dat) values ('" +
             key + "','001','00010','01','01','001','" + value + "','00001','J','" + kOldDate +
             "');";
    },
    "M35Trm",
    "M35Zko",
    "M35Dat",
    /*dated=*/true,
    /*updateModeSkipsMarkAndSweep=*/true,
    /*zlsCount=*/true,
    "SQL_MGSST35P_SetDelete()",
    "SQL_MGSST35P_Write",
    "SQL_SST35P_Delete()"};

const ImportType k41P{
    "41P",
    "MGSST41P",
    "MGSST41P",
    [](const std::string& key, const std::string& value) {
      return std::vector<std::string>{key, "001", "001", "01", "00001", "1", "0600", value};
    },
    [](const std::string& key, const std::string& value) {
      return "insert into MGSST41P (M41Trm,M41Fir,M41Zpl,M41Wnr,M41Zzo,M41Tnr,M41Von,M41Bis,"
             "M41Dat) values ('" +
             key + "','001','001','01','00001','1','0600','" + value + "','" + kOldDate + "');";
    },
    "M41Trm",
    "M41Bis",
    "M41Dat",
    /*dated=*/true,
    /*updateModeSkipsMarkAndSweep=*/true,
    /*zlsCount=*/false,
    "SQL_MGSST41P_SetDelete()",
    "SQL_MGSST41P_Write",
    "SQL_SST41P_Delete()"};

const ImportType kMnd{
    "MND",
    "GZS112GZD",
    "Gzs112Gzd",
    [](const std::string& key, const std::string& value) {
      return std::vector<std::string>{key, "00001", value, "1", "20240115083000", "GzImport"};
    },
    [](const std::string& key, const std::string& value) {
      return "insert into GZS112GZD (GzdLiz,GzdNum,GzdNam,GzdSta,GzdDat,GzdErf) values ('" + key +
             "','00001','" + value + "',1,'" + kOldDate + "','Alt');";
    },
    "GzdLiz",
    "GzdNam",
    "GzdSta",
    /*dated=*/false,
    /*updateModeSkipsMarkAndSweep=*/false,
    /*zlsCount=*/false,
    "SQL_Gzs112Gzd_SetDelete()",
    "SQL_Gzs112Gzd_Write",
    "SQL_Gzs112Mnd_Delete()"};

// A record with the given key and value as the systems upstream write it: the line break
// takes the last position.
std::string Line(const ImportType& type, const std::string& key, const std::string& value) {
  return type.record().Line(type.fields(key, value));
}

// The same record without its line break, one character short of the record length.
std::string Body(const ImportType& type, const std::string& key, const std::string& value) {
  return type.record().Body(type.fields(key, value));
}

// The 35P import logs its count of GZS401ZLS updates after its own closing line.
Lines Imported(const ImportType& type, long written, long read, long zlsUpdates = 0) {
  Lines lines = testing_support::ImportedLines(type.name, type.loggedTable, written, read);
  if (type.zlsCount) {
    lines.insert(lines.begin() + 1, std::to_string(zlsUpdates) + " von " + std::to_string(read) +
                                        " Datensaetze als Update GZS401ZLS eingefuegt");
  }
  return lines;
}

Lines FiveFailedAttempts(const ImportType& type, const Lines& failure, bool reconnects) {
  return testing_support::FiveFailedAttempts(type.name, failure, reconnects);
}

// One working tree and one embedded database, importing files of one type.
class ImportRun : public ::testing::Test, protected testing_support::EmbeddedImport {
 protected:
  explicit ImportRun(const ImportType& importType) : type(importType) {}

  testing_support::WorkTree::Result Import(const std::string& content,
                                           const std::vector<std::string>& options = {}) {
    return EmbeddedImport::Import(type.name, content, options);
  }

  void Seed(const std::string& key, const std::string& value) { db.Exec(type.seed(key, value)); }

  Rows KeysAndValues() const {
    return db.Rows("select " + type.keyColumn + "," + type.valueColumn + " from " + type.table +
                   " order by 1,2");
  }
  // Every column of every row, in the order of their storage.
  Rows Snapshot() const { return db.Rows("select * from " + type.table + " order by rowid"); }
  std::string StampOf(const std::string& key) const {
    Rows rows = db.Rows("select " + type.stampColumn + " from " + type.table + " where " +
                        type.keyColumn + "='" + key + "'");
    return rows.size() == 1 ? rows[0][0] : "<" + std::to_string(rows.size()) + " rows>";
  }
  // Whether the row of key was written by the last run: the time of its write, or the
  // status of its record, in place of the mark.
  void ExpectWrittenByLastRun(const std::string& key) const {
    std::string stamp = StampOf(key);
    if (type.dated) {
      EXPECT_GE(stamp, startTime) << key;
      EXPECT_LE(stamp, LocalTimeNow()) << key;
    } else {
      EXPECT_EQ(stamp, "1") << key;
    }
  }

  // Adds a check to the table under which a key of more than four characters is too large for
  // its column, as it is for a column narrower than its field.
  void NarrowKeyColumn() const {
    Rows create =
        db.Rows("select sql from sqlite_master where type='table' and name='" + type.table + "'");
    ASSERT_EQ(create.size(), 1u);
    std::string sql = create[0][0];
    sql.insert(sql.rfind(')'),
               ",\n  CONSTRAINT narrow CHECK (length(" + type.keyColumn + ") <= 4)");
    db.Exec("drop table " + type.table + ";\n" + sql + ";");
  }

  const ImportType& type;
};

// ---- The cycle, for every type ------------------------------------------------------------

class ImportCycleTest : public ImportRun, public ::testing::WithParamInterface<ImportType> {
 protected:
  ImportCycleTest() : ImportRun(GetParam()) {}
};

void PrintTo(const ImportType& type, std::ostream* out) { *out << type.name; }

INSTANTIATE_TEST_SUITE_P(Types, ImportCycleTest, ::testing::Values(k20P, k35P, k41P, kMnd),
                         [](const auto& param) { return param.param.name; });

TEST_P(ImportCycleTest, UpdatesInsertsAndSweeps) {
  Seed("OLD", "0100");
  Seed("T1", "0700");
  // T1 updates the seeded row; T2 is inserted and then updated by the third record.
  auto result =
      Import(Line(type, "T1", "0800") + Line(type, "T2", "1800") + "\n" + Line(type, "T2", "0900"));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(KeysAndValues(), (Rows{{"T1", "0800"}, {"T2", "0900"}}));
  ExpectWrittenByLastRun("T1");
  ExpectWrittenByLastRun("T2");
  EXPECT_EQ(tree.LogMessages(), Imported(type, 3, 3));
  EXPECT_FALSE(FileExists(tree.Path("in." + Lower(type.name))));
  EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
}

TEST_P(ImportCycleTest, UpdateModeMarksAndSweepsOnlyWhereTheTypeSaysSo) {
  Seed("OLD", "0100");
  Seed("T1", "0700");
  auto result = Import(Line(type, "T1", "0800") + Line(type, "T2", "1800"), {"upd"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  ExpectWrittenByLastRun("T1");
  ExpectWrittenByLastRun("T2");
  if (type.updateModeSkipsMarkAndSweep) {
    EXPECT_EQ(KeysAndValues(), (Rows{{"OLD", "0100"}, {"T1", "0800"}, {"T2", "1800"}}));
    EXPECT_EQ(StampOf("OLD"), kOldDate);  // never marked
  } else {
    EXPECT_EQ(KeysAndValues(), (Rows{{"T1", "0800"}, {"T2", "1800"}}));
  }
  EXPECT_EQ(tree.LogMessages(), Imported(type, 2, 2));
}

// Each attempt reads the file from its start and fails on the same line; the rollback takes
// the mark and the records written before the line with it.
TEST_P(ImportCycleTest, WrongLengthFailsFiveAttemptsAndRollsBack) {
  Seed("OLD", "0100");
  Seed("T1", "0700");
  const Rows before = Snapshot();
  const std::string limit = std::to_string(type.record().length);
  const struct {
    std::string line;
    Lines message;  // quoting the line with its line break, so it runs over two log lines
  } cases[] = {
      {"short line\n", {"Falsche Satzlaenge! 'short line", "' Laenge Soll/Ist (" + limit + "/11)"}},
      // A read takes one record length; the rest of the line is read as the next line.
      {Body(type, "T3", "1900") + "XYZ\n",
       {"Falsche Satzlaenge! 'YZ", "' Laenge Soll/Ist (" + limit + "/3)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ClearLog();
    auto result = Import(Line(type, "T1", "0800") + Line(type, "T2", "1800") + c.line +
                         Line(type, "T4", "2000"));
    EXPECT_EQ(result.exitCode, 99) << result.output;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tree.LogMessages(), FiveFailedAttempts(type, WrongLength(c.message, 3), false));
    EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
  }
}

// A record of the full length with its line break behind it, or without one, is read as it
// stands; a line break that follows a full record comes back as a bare line and is skipped.
TEST_P(ImportCycleTest, AcceptsEveryShapeOfRecordAndLineBreak) {
  const struct {
    const char* shape;
    std::string (*content)(const std::string& t1, const std::string& t2);
  } cases[] = {
      {"line break in the last position", [](auto& t1, auto& t2) { return t1 + "\n" + t2 + "\n"; }},
      {"CR LF in the last position", [](auto& t1, auto& t2) { return t1 + "\r\n" + t2 + "\r\n"; }},
      {"full length, then a line break",
       [](auto& t1, auto& t2) { return t1 + "X\n" + t2 + "X\n"; }},
      {"back to back without line breaks", [](auto& t1, auto& t2) { return t1 + "X" + t2 + "X"; }},
      {"last record without line break", [](auto& t1, auto& t2) { return t1 + "\n" + t2 + "X"; }},
      {"bare line breaks around the records",
       [](auto& t1, auto& t2) { return "\n\n" + t1 + "\n\r\n\n" + t2 + "\n\n"; }},
      {"end mark, then only line breaks and end marks",
       [](auto& t1, auto& t2) { return t1 + "\r\n" + t2 + "\r\n\x1A\r\n\x1A\n"; }},
      {"end mark right behind a full record",
       [](auto& t1, auto& t2) { return t1 + "\n" + t2 + "X\x1A"; }},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    // Each run imports other values, so that every run has to write both rows itself.
    const std::string v1 = std::to_string(1000 + run), v2 = std::to_string(2000 + run);
    ++run;
    ClearLog();
    auto result = Import(c.content(Body(type, "T1", v1), Body(type, "T2", v2)));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(KeysAndValues(), (Rows{{"T1", v1}, {"T2", v2}}));
    EXPECT_EQ(tree.LogMessages(), Imported(type, 2, 2));
  }
}

// A Ctrl-Z with data behind it: the import never reads that data, so it must not sweep the
// rows of the records there. It fails on the line of the Ctrl-Z as on a line of a wrong
// length, whether or not the Ctrl-Z cut off a line of the accepted length.
TEST_P(ImportCycleTest, CtrlZInsideTheFileFailsFiveAttemptsAndRollsBack) {
  Seed("OLD", "0100");
  Seed("T3", "0700");  // a record behind the Ctrl-Z
  const Rows before = Snapshot();
  std::string stray = Line(type, "T2", "1800");
  stray[20] = '\x1A';
  const struct {
    const char* what;
    std::string content;
    long line;
  } cases[] = {
      {"two files joined, the first with its end mark",
       Line(type, "T1", "0800") + Line(type, "T2", "1800") + "\x1A" + Line(type, "T3", "1900"), 3},
      {"CR LF files joined as copy a+b c joins them",
       Body(type, "T1", "0800") + "\r\n\r\n" + Body(type, "T2", "1800") + "\r\n\x1A" +
           Body(type, "T3", "1900") + "\r\n\x1A",
       4},
      {"stray Ctrl-Z inside a record", Line(type, "T1", "0800") + stray + Line(type, "T3", "1900"),
       2},
      {"end mark behind a full record, then data",
       Body(type, "T1", "0800") + "X\x1A" + Line(type, "T3", "1900"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    auto result = Import(c.content);
    EXPECT_EQ(result.exitCode, 99) << result.output;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(tree.LogMessages(),
              FiveFailedAttempts(type,
                                 {"Ladomat: Zeile " + std::to_string(c.line) +
                                  ": Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der "
                                  "Schnittstellendatei, dahinter folgen weitere Daten!"},
                                 false));
    EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
  }
}

TEST_P(ImportCycleTest, EmptyFileSweepsEveryRow) {
  for (const char* content : {"", "\n", "\n\r\n\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(content)));
    Seed("OLD", "0100");
    auto result = Import(content);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(KeysAndValues(), Rows{});
  }
  Lines expected;
  for (int run = 0; run < 3; ++run) {
    Lines imported = Imported(type, 0, 0);
    expected.insert(expected.end(), imported.begin(), imported.end());
  }
  EXPECT_EQ(tree.LogMessages(), expected);
}

// The failing record is written after two others in every attempt; each time the run
// reconnects, and at last the rollback leaves the table as it was.
TEST_P(ImportCycleTest, DatabaseErrorReconnectsRetriesAndRollsBack) {
  NarrowKeyColumn();
  Seed("OLD", "0100");
  Seed("T1", "0700");
  const Rows before = Snapshot();
  const std::string failing = Body(type, "FAILS", "0900");
  auto result = Import(Line(type, "T1", "0800") + Line(type, "T2", "1800") + failing + "\n" +
                       Line(type, "T3", "1900"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(
      tree.LogMessages(),
      FiveFailedAttempts(type,
                         {"Fehler in " + type.writeOperation + ": -12899. Satz: '" + failing, "' ",
                          "Datenbankmeldung: Code 275: CHECK constraint failed: narrow"},
                         true));
  EXPECT_TRUE(FileExists(tree.Path("in.wrk")));
}

TEST_P(ImportCycleTest, FailedMarkStopsTheImportBeforeItReads) {
  db.Exec("drop table " + type.table);
  auto result = Import(Line(type, "T1", "0800"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  // The statements name the table as the closing line does.
  EXPECT_EQ(
      tree.LogMessages(),
      FiveFailedAttempts(type,
                         {"Fehler in " + type.markOperation + ": -942",
                          "Datenbankmeldung: Code 1: no such table: main." + type.loggedTable},
                         true));
}

// A row that may not go, as a child record keeps its parent.
TEST_P(ImportCycleTest, FailedSweepRollsBack) {
  Seed("OLD", "0100");
  db.Exec("create trigger keep before delete on " + type.table +
          " begin select raise(abort, 'ORA-02292: integrity constraint violated'); end;");
  const Rows before = Snapshot();
  auto result = Import(Line(type, "T1", "0800"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(type,
                               {"Fehler in " + type.sweepOperation + ": -2292",
                                "Datenbankmeldung: Code 1811: ORA-02292: integrity constraint "
                                "violated"},
                               true));
}

// ---- 20P: three fields trimmed, three kept as they stand -----------------------------------

class Import20PTest : public ImportRun {
 protected:
  Import20PTest() : ImportRun(k20P) {}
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
  auto result = Import(type.record().Line({"T1", "01", "A", "12", "0600", "0800"}) +
                       type.record().Line({"T2", "", "A", "12345", "0600", "0900"}) +
                       type.record().Line({"T3", "01", "", "1", "06", ""}));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{{"T1", "01", "A", "12   ", "0600", "0800"},
                           {"T2", "<NULL>", "A", "12345", "0600", "0900"},
                           {"T3", "01", "<NULL>", "1    ", "06  ", "    "}}));
  EXPECT_EQ(tree.LogMessages(), Imported(type, 3, 3));
}

// ---- 35P: ZKO records update GZS401ZLS -------------------------------------------------------

class Import35PTest : public ImportRun {
 protected:
  Import35PTest() : ImportRun(k35P) {}

  static std::string Record(const std::string& trm, const std::string& bkl, const std::string& les,
                            const std::string& zko) {
    return k35P.record().Line(Fields(trm, bkl, les, zko));
  }
  static std::vector<std::string> Fields(const std::string& trm, const std::string& bkl,
                                         const std::string& les, const std::string& zko) {
    return {trm, "001", bkl, les, "01", "001", zko, "00001", "J"};
  }
  Rows Table() const {
    return db.Rows("select M35Trm,M35Bkl,M35Les,M35Zko from MGSST35P order by M35Zko");
  }
  Rows Zls() const { return db.Rows("select ZLSTRM,ZLSLES,ZLSZKO from GZS401ZLS order by rowid"); }
};

TEST_F(Import35PTest, ZkoRecordsSetZlsZkoInPlaceOfARow) {
  db.Exec(
      "insert into GZS401ZLS values ('TERM01','01','00000'),('TERM01','01','00000'),"
      "('TERM01','02','00000'),('TERM02','01','00000');"
      // a row that an earlier import wrote from a ZKO record
      "insert into MGSST35P values ('TERM01','001','*ZKO','01','01','001','00040','00001','J',"
      "'2020-01-01 00:00:00');");
  const std::string unmatched = type.record().Body(Fields("TERM09", "*ZKO", "01", "00044"));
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
  Lines expected{"Fehler in SQL_Gzs401Zls_Update(): 1403 Satz: '" + unmatched, "' "};
  Lines imported = Imported(type, 4, 7, 2);
  expected.insert(expected.end(), imported.begin(), imported.end());
  EXPECT_EQ(tree.LogMessages(), expected);
}

TEST_F(Import35PTest, UpdateModeKeepsTheRowsAndStillUpdatesZls) {
  db.Exec("insert into GZS401ZLS values ('TERM01','01','00000');");
  Seed("OLD", "0100");
  auto result = Import(Record("TERM01", "*ZKO", "01", "00042") + Line(type, "T1", "0800"), {"UPD"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(KeysAndValues(), (Rows{{"OLD", "0100"}, {"T1", "0800"}}));
  EXPECT_EQ(Zls(), (Rows{{"TERM01", "01", "00042"}}));
  EXPECT_EQ(tree.LogMessages(), Imported(type, 1, 2, 1));
}

// Any failure of the GZS401ZLS update other than "no row" stops the import.
TEST_F(Import35PTest, FailedZlsUpdateStopsTheImport) {
  db.Exec("drop table GZS401ZLS;");
  Seed("OLD", "0100");
  const Rows before = Snapshot();
  const std::string zko = type.record().Body(Fields("TERM01", "*ZKO", "01", "00042"));
  auto result = Import(Line(type, "T1", "0800") + zko + "\n");
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(type,
                               {"Fehler in SQL_Gzs401Zls_Update(): -942 Satz: '" + zko, "' ",
                                "Datenbankmeldung: Code 1: no such table: main.GZS401ZLS"},
                               true));
}

// ---- MND: the status decides, the time stamp is a date ---------------------------------------

class ImportMndTest : public ImportRun {
 protected:
  ImportMndTest() : ImportRun(kMnd) {}
  Rows Table() const {
    return db.Rows("select GzdLiz,GzdNum,GzdNam,GzdSta,GzdDat,GzdErf from GZS112GZD order by 1,2");
  }
};

TEST_F(ImportMndTest, TheStatusOfARecordDecidesWhetherItsRowSurvives) {
  Seed("OLD", "Alt GmbH");
  Seed("00002", "Alt AG");  // updated by the third record
  auto result =
      Import(type.record().Line(
                 {"00001", "00001", "Musterfirma GmbH", "1", "20240115083000", "GzImport"}) +
             type.record().Line({"00001", "00002", "Geloescht", "4", "20240220141500", "Admin"}) +
             type.record().Line({"00002", "00001", "Ohne Status", "", "", "Admin"}));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(),
            (Rows{{"00001", "00001", "Musterfirma GmbH", "1", "2024-01-15 08:30:00", "GzImport"},
                  {"00002", "00001", "Ohne Status", "<NULL>", "<NULL>", "Admin"}}));
  EXPECT_EQ(tree.LogMessages(), Imported(type, 3, 3));
}

// Without its line break a last line of 129 characters is one short.
TEST_F(ImportMndTest, LastLineOf129CharactersIsOfWrongLength) {
  Seed("OLD", "Alt GmbH");
  const Rows before = Snapshot();
  const std::string last = Body(type, "T2", "Zweite");
  auto result = Import(Line(type, "T1", "Erste") + last);
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(
                type, WrongLength({"Falsche Satzlaenge! '" + last + "' Laenge Soll/Ist (130/129)"}, 2),
                false));
}

TEST_F(ImportMndTest, TimeStampThatIsNoDateFailsTheWrite) {
  Seed("OLD", "Alt GmbH");
  const Rows before = Snapshot();
  const std::string bad =
      type.record().Body({"00003", "00001", "Monat 13", "1", "20241301000000", "Admin"});
  auto result = Import(Line(type, "T1", "Erste") + bad + "\n");
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts(type,
                               {"Fehler in SQL_Gzs112Gzd_Write: -1843. Satz: '" + bad, "' ",
                                "Datenbankmeldung: Code 1: ORA-01843: not a valid month"},
                               true));
}

}  // namespace
