// The rules of IDN, SLD, KST and BKL end to end on the embedded database: what each of these
// types does beyond the shared cycle (import_test.cpp tests the cycle for every type).
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "db/Sqlite.h"
#include "import/Importers.h"
#include "support/TextFile.h"
#include "tests/common/ImportLog.h"
#include "tests/common/RecordShape.h"
#include "tests/common/WorkTree.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Lines = std::vector<std::string>;

using testing_support::WrongLength;
using testing_support::FiveFailedAttempts;
using testing_support::RecordShapeOf;

Lines Imported(const std::string& type, const std::string& table, long written, long read) {
  return testing_support::ImportedLines(type, table, written, read);
}

class TypeRun : public ::testing::Test, protected testing_support::EmbeddedImport {};

// ---- IDN ------------------------------------------------------------------------------

struct Identity {
  std::string num = "A1";
  std::string sto = "STO1";
  std::string gvo = "20240101";
  std::string gbi = "20241231";
  std::string dat = "20240101120000";
  std::string pin = "4711";
  std::string kst = "KST1";
  std::string bkl = "00010";
  std::string nam = "Muster";
};

// The values of the 23 fields that both records share; AswKal follows in the long record.
std::vector<std::string> IdnValues(const Identity& id) {
  return {id.num, id.sto, id.gvo, id.gbi, "PNR1",     id.nam, "DE",     id.bkl,
          id.pin, "COD1", "GRP1", "LIZ1", "MND1",     "AT",   "Anrede", "MT",
          "SAL1", "BK2",  "STA1", id.dat, "Erfasser", "M",    id.kst};
}
// 363 characters and the line break.
std::string IdnShort(const Identity& id) { return RecordShapeOf("IDN").Line(IdnValues(id)); }
// AswKal, the unread position 366 and the line break: 368 characters.
std::string IdnLong(const Identity& id, const std::string& kal) {
  std::vector<std::string> values = IdnValues(id);
  values.push_back(kal);
  return RecordShapeOf("IDN").Line(values);
}

class IdnTest : public TypeRun {
 protected:
  Rows Asw() const {
    return db.Rows(
        "select AswNum,AswSto,AswGvo,AswGbi,AswBkl,AswPin,AswDat,AswKst,AswKal,AswNam "
        "from GZS301ASW order by 1,3");
  }
  Rows Sto() const { return db.Rows("select StoNum,StoSta,StoErf from GZS113STO order by 1"); }
  Rows Awv() const {
    return db.Rows("select AwvNum,AwvSto,AwvCod,AwvSta,AwvErf from GZS113AWV order by 1");
  }
};

// Short and long records in one file; a short one leaves AswKal NULL, also in a row that had
// one. Neither mark nor sweep: a row the file does not name stays, in update mode as well.
TEST_F(IdnTest, MixesBothLayoutsAndNeverDeletes) {
  db.Exec(
      "insert into GZS301ASW (AswNum,AswGvo,AswBkl,AswKal,AswNam) values "
      "('A1','2024-01-01 00:00:00','00010','K9','Alt'),"
      "('OLD','2020-01-01 00:00:00','00010','K1','Bleibt');");
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"UPD"}}) {
    ClearLog();
    Identity a1, b2;
    b2.num = "B2";
    auto result = Import("idn", IdnShort(a1) + IdnLong(b2, "K2"), options);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Asw(), (Rows{{"A1", "STO1", "2024-01-01 00:00:00", "2024-12-31 00:00:00", "00010",
                            "4711", "2024-01-01 12:00:00", "KST1", "<NULL>", "Muster"},
                           {"B2", "STO1", "2024-01-01 00:00:00", "2024-12-31 00:00:00", "00010",
                            "4711", "2024-01-01 12:00:00", "KST1", "K2", "Muster"},
                           {"OLD", "<NULL>", "2020-01-01 00:00:00", "<NULL>", "00010", "<NULL>",
                            "<NULL>", "<NULL>", "K1", "Bleibt"}}));
    EXPECT_EQ(tree.LogMessages(), Imported("IDN", "Gzs301Asw", 2, 2));
  }
}

// Blank location and booking class are written as "0", into the side tables as well; a
// location or identity already there makes a side insert fail, which does not stop the write.
TEST_F(IdnTest, BlankLocationAndBookingClassBecomeZeroAndSideTablesTakeWhatIsNew) {
  db.Exec(
      "insert into GZS113STO values ('STO1',1,'Alt');"
      "insert into GZS113AWV values ('A1','STO1','C',1,'2020-01-01 00:00:00','Alt');");
  Identity a1, b2, c3;
  b2.num = "B2";
  b2.sto = "";
  b2.bkl = "";
  c3.num = "C3";
  c3.sto = "STO1";
  auto result = Import("idn", IdnShort(a1) + IdnShort(b2) + IdnShort(c3));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  Rows asw = Asw();
  ASSERT_EQ(asw.size(), 3u);
  EXPECT_EQ(asw[1][1], "0");  // AswSto of B2
  EXPECT_EQ(asw[1][4], "0");  // AswBkl of B2
  EXPECT_EQ(Sto(), (Rows{{"0", "1", "GzImport"}, {"STO1", "1", "Alt"}}));
  EXPECT_EQ(Awv(), (Rows{{"A1", "STO1", "C", "1", "Alt"},
                         {"B2", "0", "COD1", "1", "GzImport"},
                         {"C3", "STO1", "COD1", "1", "GzImport"}}));
  EXPECT_EQ(tree.LogMessages(), Imported("IDN", "Gzs301Asw", 3, 3));
}

// A table from before AswKst and AswKal: every record falls back to the basic update and
// insert, decided anew for each.
TEST_F(IdnTest, TableWithoutKstAndKalTakesTheBasicStatements) {
  db.Exec(
      "drop table GZS301ASW;"
      "create table GZS301ASW (AswNum,AswSto,AswGvo,AswGbi,AswPnr,AswNam,AswSpr,AswBkl,AswPin,"
      "AswCod,AswGrp,AswLiz,AswMnd,AswAtp,AswAan,AswMta,AswSal,AswBk2,AswSta,AswDat,AswErf,"
      "AswMap);"
      "create unique index GZS301ASW_uk on GZS301ASW (AswNum, AswGvo, AswBkl);"
      "insert into GZS301ASW (AswNum,AswGvo,AswBkl,AswNam) values "
      "('A1','2024-01-01 00:00:00','00010','Alt');");
  Identity a1, b2;
  a1.nam = "Neu";
  b2.num = "B2";
  auto result = Import("idn", IdnLong(a1, "K1") + IdnShort(b2));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(db.Rows("select AswNum,AswNam,AswPin from GZS301ASW order by 1"),
            (Rows{{"A1", "Neu", "4711"}, {"B2", "Muster", "4711"}}));
  EXPECT_EQ(tree.LogMessages(), Imported("IDN", "Gzs301Asw", 2, 2));
}

// An extended insert that fails is tried again as a basic insert; when that fails too, its
// code and the record's AWN end the import.
TEST_F(IdnTest, FailedInsertNamesTheAwn) {
  db.Exec(
      "create trigger refuse before insert on GZS301ASW when new.AswNum = 'BAD' begin "
      "select raise(abort, 'ORA-00001: unique constraint violated'); end;");
  Identity a1, bad;
  bad.num = "BAD";
  auto result = Import("idn", IdnShort(a1) + IdnShort(bad));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(db.Rows("select count(*) from GZS301ASW"), (Rows{{"0"}}));
  EXPECT_EQ(
      tree.LogMessages(),
      FiveFailedAttempts("IDN",
                         {"Fehler in SQL_Gzs301Asw_Write(): -1 - AWN: BAD",
                          "Datenbankmeldung: Code 1811: ORA-00001: unique constraint violated"},
                         true));
}

// A line of a wrong length is misaligned: characters lost or gained anywhere may have moved
// the PIN to any place in it, or into the rest of an over-long line, which is read as a line
// of its own. The length message quotes none of its characters, in the log and on the console
// of debug mode; the line number and the lengths still say where the line is.
TEST_F(IdnTest, AMisalignedLineQuotesNoneOfItsCharacters) {
  Identity id;
  id.pin = "Qz8PIN4711";
  // A record that lost characters in front of the PIN (in AswNam) and gained some behind it
  // (in AswAan).
  const auto misaligned = [](std::string line, std::size_t lost, const std::string& gained) {
    line.insert(200, gained);
    return line.erase(100, lost);
  };
  const std::string longRecord = IdnLong(id, "K1");  // 368 characters
  const struct {
    const char* what;
    std::string line;
    long actual;
  } cases[] = {
      {"lost before the PIN", misaligned(longRecord, 5, ""), 363},
      {"gained behind the PIN", misaligned(IdnShort(id), 0, "xyz"), 367},
      {"lost before, gained behind", misaligned(longRecord, 5, "xyz"), 366},
      {"more lost than gained", misaligned(longRecord, 10, "xxxxxxxx"), 366},
      // The first 368 characters are read as a record (blanks where the PIN was); the rest,
      // the PIN at its start, as the next line.
      {"the rest of an over-long line", std::string(longRecord).insert(142, 240, ' '), 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message =
        "Falsche Satzlaenge! '***' Laenge Soll/Ist (368/" + std::to_string(c.actual) + ")";
    ClearLog();
    auto result = Import("idn", c.line);
    EXPECT_EQ(result.exitCode, 99) << result.output;
    EXPECT_EQ(tree.LogMessages(), FiveFailedAttempts("IDN", WrongLength({message}, 1), false));
    EXPECT_EQ(tree.LogText().find("Qz8"), std::string::npos);
    result = Import("idn", c.line, {"/D"});
    EXPECT_EQ(result.exitCode, 99);
    EXPECT_NE(result.output.find(message + "\n"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("Qz8"), std::string::npos);
  }
}

std::string Today() { return testing_support::LocalTimeNow().substr(0, 10); }

// With the database type MYSQL (in any letter case) dates up to 19000000 are rewritten: the
// valid-from date to the database date, the others to NULL. Any other type leaves them.
TEST_F(IdnTest, DatesUpTo19000000AreRewrittenForMySqlOnly) {
  Identity blankFrom, early;
  blankFrom.num = "A1";
  blankFrom.gvo = "";
  blankFrom.gbi = "19000101";        // 1 January 1900 is above 19000000 and stays
  blankFrom.dat = "19000101000000";  // so is midnight of that day
  early.num = "B2";
  early.gvo = "18991231";
  early.gbi = "18991231";
  early.dat = "18991231235959";
  const struct {
    std::string dbSystem;
    Rows expected;  // AswNum, AswGvo, AswGbi, AswDat
  } cases[] = {
      {"mySql",
       {{"A1", Today() + " 00:00:00", "1900-01-01 00:00:00", "1900-01-01 00:00:00"},
        {"B2", Today() + " 00:00:00", "<NULL>", "<NULL>"}}},
      {"ORACLE",
       {{"A1", "<NULL>", "1900-01-01 00:00:00", "1900-01-01 00:00:00"},
        {"B2", "1899-12-31 00:00:00", "1899-12-31 00:00:00", "1899-12-31 23:59:59"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dbSystem);
    db.Exec("delete from GZS301ASW;");
    tree.WriteConfig("gzimport", "geheim", c.dbSystem, "GZDEMO");
    auto result = Import("idn", IdnShort(blankFrom) + IdnShort(early));
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(db.Rows("select AswNum,AswGvo,AswGbi,AswDat from GZS301ASW order by 1"), c.expected);
  }
}

// ---- SLD ------------------------------------------------------------------------------

// The values of TswIdn, TswSto, Tswliz, TswMnd, TswW01 .. TswW16, TswF01 .. TswF10, the
// fields of 426 characters that both records share; the W and F fields after TswW01 hold "1,5".
std::vector<std::string> SldValues(const std::string& idn, const std::string& sto,
                                   const std::string& w01) {
  std::vector<std::string> values{idn, sto, "LIZ1", "MND1", w01};
  values.resize(RecordShapeOf("SLD").ShortFieldCount(), "1,5");
  return values;
}
std::string SldBody(const std::string& idn, const std::string& sto, const std::string& w01) {
  return RecordShapeOf("SLD").Body(SldValues(idn, sto, w01));
}
// 426 characters and the line break: 427.
std::string SldShort(const std::string& idn, const std::string& sto, const std::string& w01) {
  return RecordShapeOf("SLD").Line(SldValues(idn, sto, w01));
}
// TswAmp and the line break: 432.
std::string SldLong(const std::string& idn, const std::string& sto, const std::string& w01,
                    const std::string& amp) {
  std::vector<std::string> values = SldValues(idn, sto, w01);
  values.push_back(amp);
  return RecordShapeOf("SLD").Line(values);
}

class SldTest : public TypeRun {
 protected:
  Rows Tsw() const {
    return db.Rows("select TswIdn,TswSto,TswW01,TswAmp from O2002TSW order by 1");
  }
  void Seed() const {
    db.Exec(
        "insert into O2002TSW (TswIdn,TswSto,TswW01,TswAmp) values "
        "('I1','S0','0','A0'),('OLD','S0','0','A0');");
  }
  // Imports content into the seeded table, which must refuse it with failure, before the
  // sweep.
  void ExpectRefused(const std::string& content, const import::ImportError& failure) {
    db.Exec("delete from O2002TSW;");
    Seed();
    const testing_support::ImportAttempt attempt = Attempt("SLD", content);
    EXPECT_EQ(attempt.status, import::ImportStatus::kWrongLength);
    EXPECT_EQ(attempt.error, failure);
    EXPECT_FALSE(attempt.counts.sweepRan);
  }
  const import::FileType& type = import::FindFileType("SLD")->type;
};

// The mark is "*DEL" in TswSto; a record that carries "*DEL" itself is written and swept.
// Update mode changes nothing.
TEST_F(SldTest, LongFileUpdatesInsertsAndSweeps) {
  Seed();
  auto result = Import("sld",
                       SldLong("I1", "S1", "8,0", "AMP1") + SldLong("I2", "S2", "4,0", "AMP2") +
                           SldLong("I3", "*DEL", "1,0", "X"),
                       {"UPD"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Tsw(), (Rows{{"I1", "S1", "8,0", "AMP1"}, {"I2", "S2", "4,0", "AMP2"}}));
  EXPECT_EQ(tree.LogMessages(), Imported("SLD", "O2002TSW", 3, 3));
}

// The first line chooses the length of every line; empty and bare-newline files alike sweep
// everything.
TEST_F(SldTest, TheFirstLineChoosesTheRecordLength) {
  const struct {
    const char* what;
    std::string content;
    Rows expected;
  } cases[] = {
      {"short first line",
       SldShort("I1", "S1", "8,0") + SldShort("I2", "S2", "4,0"),
       {{"I1", "S1", "8,0", "<NULL>"}, {"I2", "S2", "4,0", "<NULL>"}}},
      {"long first line; a line of 432 and then its break",
       SldLong("I1", "S1", "8,0", "AMP1") + SldBody("I2", "S2", "4,0") + "AMP  X\n",
       {{"I1", "S1", "8,0", "AMP1"}, {"I2", "S2", "4,0", "AMP"}}},
      {"empty file", "", {}},
      {"newlines only", "\n\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db.Exec("delete from O2002TSW;");
    Seed();
    auto result = Import("sld", c.content);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Tsw(), c.expected);
  }
}

// The length that the first line chose is the one expected of every other line.
TEST_F(SldTest, LinesOfTheOtherLengthAreRejected) {
  const std::string longRecord = SldLong("I2", "S2", "4,0", "AMP2");
  const struct {
    const char* what;
    std::string content;
    import::ImportError failure;
  } cases[] = {
      {"short record in a long file",
       SldLong("I1", "S1", "8,0", "AMP1") + SldShort("I2", "S2", "4,0"),
       import::ImportError::WrongLength(type, 2, SldShort("I2", "S2", "4,0"), 432)},
      // The long record reads as its first 427 characters; the rest comes back as a line.
      {"long record in a short file", SldShort("I1", "S1", "8,0") + longRecord,
       import::ImportError::WrongLength(type, 2, longRecord.substr(427), 427)},
      // An empty first line chooses 427 whatever follows.
      {"empty first line", "\n" + longRecord,
       import::ImportError::WrongLength(type, 2, longRecord.substr(427), 427)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.content, c.failure);
  }
}

// The length chosen by the first line reads the file twice; a Ctrl-Z inside the file is named
// by its line in the file all the same, also where it cuts off the first line.
TEST_F(SldTest, CtrlZInsideTheFileFailsAfterTheLengthChoice) {
  std::string cutFirst = SldLong("I1", "S1", "8,0", "AMP1");
  cutFirst[100] = '\x1A';
  const struct {
    const char* what;
    std::string content;
    long line;
  } cases[] = {
      {"files joined",
       SldLong("I1", "S1", "8,0", "AMP1") + "\x1A" + SldLong("I2", "S2", "4,0", "X"), 2},
      {"first line cut off", cutFirst + SldLong("I2", "S2", "4,0", "X"), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.content, import::ImportError::EndMark(c.line));
  }
}

// The update names TswAmp as well: against a table without the column it fails, and the run
// ends after its attempts with everything rolled back.
TEST_F(SldTest, TableWithoutTswAmpFailsTheUpdateAndRollsBack) {
  db.Exec(
      "drop table O2002TSW;"
      "create table O2002TSW (TswIdn,TswSto,Tswliz,TswMnd,TswW01,TswW02,TswW03,TswW04,TswW05,"
      "TswW06,TswW07,TswW08,TswW09,TswW10,TswW11,TswW12,TswW13,TswW14,TswW15,TswW16,TswF01,"
      "TswF02,TswF03,TswF04,TswF05,TswF06,TswF07,TswF08,TswF09,TswF10);"
      "insert into O2002TSW (TswIdn,TswSto) values ('OLD','S0');");
  auto result = Import("sld", SldLong("I1", "S1", "8,0", "AMP1"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(db.Rows("select TswIdn,TswSto from O2002TSW"), (Rows{{"OLD", "S0"}}));
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts("SLD",
                               {"Fehler in SQL_O2002Tsw_Write(): -904",
                                "Datenbankmeldung: Code 1: no such column: TswAmp"},
                               true));
}

// Once an insert naming TswAmp was refused as naming a column the table does not have, every
// later insert of the process leaves TswAmp out: in the same import and in the next (as the
// retries of a run are). The refusal comes from a trigger, as no engine here refuses a column
// to the insert that it grants the update.
TEST(SldFlagTest, AnInsertRefusingTswAmpTurnsItOffForTheProcess) {
  testing_support::SqliteDb db;
  testing_support::LogCapture log;
  db.Exec(
      "create trigger refuse before insert on O2002TSW when new.TswAmp = 'BAD' begin "
      "select raise(abort, 'ORA-00904: \"TSWAMP\": invalid identifier'); end;");
  std::unique_ptr<db::Connection> connection;
  ASSERT_EQ(db::MakeSqliteBackend(db.path())->Connect({}, connection), 0);
  import::ImportContext context{*connection, false, "", "", {}, nullptr};
  testing_support::TempDir dir;
  // Each import, committed as a run commits, sweeps the rows of the one before.
  const struct {
    std::string content;
    Rows expected;
  } imports[] = {
      {SldLong("I1", "S1", "1,0", "BAD") + SldLong("I2", "S2", "2,0", "GOOD"),
       {{"I1", "<NULL>"}, {"I2", "<NULL>"}}},
      {SldLong("I3", "S3", "3,0", "NEW"), {{"I3", "<NULL>"}}},
  };
  for (const auto& each : imports) {
    testing_support::WriteFile(dir / "in.sld", each.content);
    support::TextFile file(dir / "in.sld");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(import::FindFileType("SLD")->importer(file, context), import::ImportStatus::kImported);
    ASSERT_EQ(connection->Commit(), 0);
    EXPECT_EQ(db.Rows("select TswIdn,TswAmp from O2002TSW order by 1"), each.expected);
  }
}

// ---- KST ------------------------------------------------------------------------------

// KidKst, KidMnd, KidLiz, KidNum, KidSys, KidTxt, KidErf: 134 characters and the line break.
std::string KstLine(const std::string& kst, const std::string& number,
                    const std::string& text = "Kostenstelle") {
  return RecordShapeOf("KST").Line({kst, "MND1", "LIZ1", number, "SYS", text, "Erf"});
}

class KstTest : public TypeRun {
 protected:
  Rows Kid() const {
    return db.Rows("select KidKst,KidNum,KidSta,KidTxt from GZS120KID order by 1");
  }
};

// The number converts as C reads a leading number; only a blank field is NULL.
TEST_F(KstTest, KidNumConvertsItsTextAndIsNullWhenBlank) {
  const struct {
    std::string text;
    std::string stored;
  } cases[] = {
      {"", "<NULL>"}, {" \t", "<NULL>"}, {"42", "42"}, {"   17", "17"}, {"12abc", "12"},
      {"abc", "0"},   {"-7", "-7"},      {"+5", "5"},  {"- 3", "0"},    {"0042", "42"},
  };
  // Each number goes through an insert and, in a second run, through an update of a row that
  // held another number.
  std::string content;
  Rows expected;
  int i = 0;
  for (const auto& c : cases) {
    ++i;
    const std::string key = std::string(i < 10 ? "K0" : "K") + std::to_string(i);
    content += KstLine(key, c.text);
    expected.push_back({key, c.stored, "1", "Kostenstelle"});
  }
  for (const char* run : {"insert", "update"}) {
    SCOPED_TRACE(run);
    if (std::string(run) == "update") db.Exec("update GZS120KID set KidNum=99;");
    ClearLog();
    auto result = Import("kst", content);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Kid(), expected);
    EXPECT_EQ(tree.LogMessages(), Imported("KST", "Gzs120Kid", 10, 10));
  }
}

// The mark sets every status to 4, whatever it was; update mode does not stop mark or sweep.
TEST_F(KstTest, MarksAndSweepsInUpdateModeToo) {
  db.Exec(
      "insert into GZS120KID (KidKst,KidMnd,KidLiz,KidNum,KidSta) values "
      "('K1','MND1','LIZ1',1,7),('OLD','MND1','LIZ1',1,9);");
  auto result = Import("kst", KstLine("K1", "5", "Neu") + KstLine("K2", "6"), {"UPD"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Kid(), (Rows{{"K1", "5", "1", "Neu"}, {"K2", "6", "1", "Kostenstelle"}}));
  EXPECT_EQ(tree.LogMessages(), Imported("KST", "Gzs120Kid", 2, 2));
}

TEST_F(KstTest, FailedWriteLogsTheCodeWithoutTheRecord) {
  db.Exec(
      "create trigger refuse before insert on GZS120KID when new.KidKst = 'BAD' begin "
      "select raise(abort, 'ORA-01400: cannot insert NULL'); end;"
      "insert into GZS120KID (KidKst,KidMnd,KidLiz,KidNum,KidSta) values "
      "('OLD','MND1','LIZ1',1,1);");
  const Rows before = Kid();
  auto result = Import("kst", KstLine("K1", "1") + KstLine("BAD", "2"));
  EXPECT_EQ(result.exitCode, 99) << result.output;
  EXPECT_EQ(Kid(), before);
  EXPECT_EQ(tree.LogMessages(),
            FiveFailedAttempts("KST",
                               {"Fehler in SQL_Gzs120Kid_Write(): -1400",
                                "Datenbankmeldung: Code 1811: ORA-01400: cannot insert NULL"},
                               true));
}

// ---- BKL ------------------------------------------------------------------------------

// AwbAsw, AwbBkl, AwbLiz, AwbMnd, AwbZuv: 66 characters and the line break.
std::vector<std::string> BklValues(const std::string& asw, const std::string& zuv) {
  return {asw, "00010", "LIZ1", "MND1", zuv};
}
std::string BklBody(const std::string& asw, const std::string& zuv) {
  return RecordShapeOf("BKL").Body(BklValues(asw, zuv));
}
std::string BklLine(const std::string& asw, const std::string& zuv) {
  return RecordShapeOf("BKL").Line(BklValues(asw, zuv));
}

class BklTest : public TypeRun {
 protected:
  Rows Awb() const { return db.Rows("select AwbAsw,AwbZuv,AwbSta from GZS301AWB order by 1"); }
  void Seed() const {
    db.Exec(
        "delete from GZS301AWB;"
        "insert into GZS301AWB (AwbAsw,AwbBkl,AwbLiz,AwbMnd,AwbZuv,AwbSta,AwbDat) values "
        "('A1','00010','LIZ1','MND1','N',4,'2020-01-01 00:00:00'),"
        "('KEEP','00010','LIZ1','MND1','N',1,'2020-01-01 00:00:00'),"
        "('GONE','00010','LIZ1','MND1','N',4,'2020-01-01 00:00:00');");
  }
};

// Outside update mode every row the file does not write goes; in update mode no row is
// marked, and the sweep deletes only the rows that were at 4 before the run.
TEST_F(BklTest, UpdateModeSkipsTheMarkButNotTheSweep) {
  const struct {
    std::vector<std::string> options;
    Rows expected;
  } cases[] = {
      {{}, {{"A1", "J", "1"}, {"A2", "<NULL>", "1"}}},
      {{"UPD"}, {{"A1", "J", "1"}, {"A2", "<NULL>", "1"}, {"KEEP", "N", "1"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    Seed();
    ClearLog();
    auto result = Import("bkl", BklLine("A1", "J") + BklBody("A2", "") + "X\n", c.options);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Awb(), c.expected);
    EXPECT_GE(db.Rows("select AwbDat from GZS301AWB where AwbAsw='A1'")[0][0],
              "2026-01-01 00:00:00");
    EXPECT_EQ(tree.LogMessages(), Imported("BKL", "Gzs301Awb", 2, 2));
  }
}

// Without its line break a last line of 66 characters is one short.
TEST_F(BklTest, LastLineWithoutLineBreakIsOneShort) {
  Seed();
  const testing_support::ImportAttempt attempt =
      Attempt("BKL", BklLine("A1", "J") + BklBody("A2", "J"));
  EXPECT_EQ(attempt.status, import::ImportStatus::kWrongLength);
  EXPECT_EQ(attempt.error, import::ImportError::WrongLength(import::FindFileType("BKL")->type, 2,
                                                             BklBody("A2", "J"), 67));
}

}  // namespace
