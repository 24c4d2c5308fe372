// The companion tool ladomat_check, run as operators run it before the night run: what the
// import would reject, where in the file, and a record as the import cuts it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/WorkTree.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::BinaryDir;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::TempDir;
using testing_support::WriteFile;

// A record of length characters as the import counts them: text padded with blanks, then the
// line break (CR LF reads as one character).
std::string Rec(const std::string& text, std::size_t length, const std::string& eol = "\n") {
  std::string line = text;
  line.resize(length - 1, ' ');
  return line + eol;
}

// Fields at their positions, padded with blanks.
std::string At(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
  std::string text;
  for (const auto& [position, value] : fields) {
    text.resize(position, ' ');
    text += value;
  }
  return text;
}

class CheckToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FileExists(tool_)) << tool_ << " missing: build the target ladomat_check";
  }

  // Writes content as the file to check and runs the tool on it with these arguments after
  // the file's path; returns the exit code.
  int Check(const std::string& content, const std::vector<std::string>& args) {
    WriteFile(file_, content);
    std::vector<std::string> all{file_};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all);
  }
  int Run(const std::vector<std::string>& args) {
    std::string command = ShellQuote(tool_);
    for (const std::string& arg : args) command += " " + ShellQuote(arg);
    command += " >" + ShellQuote(dir_ / "out") + " 2>" + ShellQuote(dir_ / "err");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return ReadFile(dir_ / "out"); }
  std::string Err() const { return ReadFile(dir_ / "err"); }

  TempDir dir_;
  const std::string tool_ = BinaryDir() + "/ladomat_check";
  const std::string file_ = dir_ / "in.dat";
};

TEST_F(CheckToolTest, CleanFilesCountTheirRecordsByLayout) {
  struct Case {
    const char* type;
    std::string content;
    const char* summary;
  };
  const Case cases[] = {
      // CR LF line ends; a bare line break is skipped and not counted.
      {"20p", Rec("A", 272, "\r\n") + "\r\n" + Rec("B", 272, "\r\n"),
       "Saetze gelesen: 2\n  Laenge 272: 2\n"},
      // Each line's length chooses its layout; the last record without a line break.
      {"Idn", Rec("A", 368) + Rec("B", 364) + Rec("C", 368) + std::string(368, 'D'),
       "Saetze gelesen: 4\n  Laenge 364 (kurzes Layout): 1\n  Laenge 368 (langes Layout): 3\n"},
      {"fcd", Rec("A", 65) + Rec("B", 77),
       "Saetze gelesen: 2\n  Laenge 65 (kurzes Layout): 1\n  Laenge 77 (langes Layout): 1\n"},
      // The first line chooses the length for the whole file.
      {"SLDx", Rec("A", 432) + Rec("B", 432),
       "Saetze gelesen: 2\n  Laenge 432 (langes Layout): 2\n"},
      // The end mark, with only line breaks and end marks behind it.
      {"20p", Rec("A", 272, "\r\n") + "\x1A\r\n\x1A", "Saetze gelesen: 1\n  Laenge 272: 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(Check(c.content, {c.type}), 0) << Out() << Err();
    EXPECT_THAT(Out(), HasSubstr(std::string(c.summary) +
                                 "Zeilen abgewiesen: 0\n"
                                 "Ergebnis: Satzlaengen und Zeilenaufbau in Ordnung (die "
                                 "Datenbank prueft die Werte erst beim Import).\n"));
    EXPECT_THAT(Out(), Not(HasSubstr("Zeile 1")));
  }
}

// A file without a record empties the table of a type that sweeps: no clean result.
TEST_F(CheckToolTest, AFileWithoutARecordIsNoCleanResult) {
  for (const char* content : {"", "\n\r\n", "\x1A"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(content)));
    EXPECT_EQ(Check(content, {"20p"}), 3) << Out() << Err();
    EXPECT_THAT(Out(), HasSubstr("Saetze gelesen: 0\n  Laenge 272: 0\nZeilen abgewiesen: 0\n"
                                 "Ergebnis: die Datei enthaelt keinen Satz. Der Import wuerde "
                                 "jede Zeile des Dateityps 20P aus der Datenbank loeschen (ohne "
                                 "/MAXDEL ohne Grenze). Nur importieren, wenn das gewollt ist.\n"));
  }
  // IDN deletes nothing.
  EXPECT_EQ(Check("", {"idn"}), 0) << Out() << Err();
  EXPECT_THAT(Out(), HasSubstr("Ergebnis: die Datei enthaelt keinen Satz; der Import aendert "
                               "nichts (der Dateityp IDN loescht keine Zeilen).\n"));
}

TEST_F(CheckToolTest, ReportsEveryBadLineByItsPhysicalLineNumber) {
  for (const std::string eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol.size());
    // Line 2 is too short; line 3 is empty; line 5 is longer than the read limit: its first
    // 272 characters pass as a record, its rest comes back as a read of its own.
    const std::string content = Rec("T1", 272, eol) + "kurz" + eol + eol + Rec("T2", 272, eol) +
                                std::string(300, 'Y') + eol + Rec("T3", 272, eol);
    ASSERT_EQ(Check(content, {"20P"}), 1) << Err();
    EXPECT_EQ(
        Out(),
        "Datei: " + file_ +
            "\n"
            "Dateityp: 20P, Satzlaenge 272 (Zeilenumbruch mitgezaehlt)\n"
            "Zeile 2 (Satz 2): Laenge 5 mit Zeilenumbruch, erwartet 272: 'kurz'\n"
            "Zeile 5 ab Zeichen 273 (Satz 5): Laenge 29 mit Zeilenumbruch, erwartet 272: '" +
            std::string(28, 'Y') +
            "'\n"
            "Saetze gelesen: 6\n"
            "  Laenge 272: 4\n"
            "Zeilen abgewiesen: 2\n"
            "Ergebnis: der Import wuerde bei Zeile 2 mit \"Falsche Satzlaenge\" abbrechen.\n");
  }
}

// A Ctrl-Z with data behind it is where the import stops: it is reported in place of the line
// it cut off, and nothing behind it is read.
TEST_F(CheckToolTest, ReportsACtrlZInsideTheFileWhereItStands) {
  std::string stray = Rec("B", 77);
  stray[65] = '\x1A';  // leaves a line of the short length
  struct Case {
    const char* type;
    std::string content;
    std::string report;  // the line's position
    std::string summary;
    std::string stop;  // where the import would stop, and why
  };
  const Case cases[] = {
      {"20P", Rec("A", 272, "\r\n") + "\r\n" + Rec("B", 272, "\r\n") + "\x1A" + Rec("C", 272),
       "Zeile 4, Zeichen 1", "Saetze gelesen: 2\n  Laenge 272: 2\nZeilen abgewiesen: 1\n",
       "Zeile 4 mit \"Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei\""},
      {"FCD", Rec("A", 77) + stray + Rec("C", 77), "Zeile 2, Zeichen 66",
       "Saetze gelesen: 1\n  Laenge 65 (kurzes Layout): 0\n  Laenge 77 (langes Layout): 1\n"
       "Zeilen abgewiesen: 1\n",
       "Zeile 2 mit \"Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei\""},
      // The import stops at the short line before.
      {"BKL", "kurz\n" + Rec("A", 67) + "\x1A" + Rec("B", 67), "Zeile 3, Zeichen 1",
       "Saetze gelesen: 2\n  Laenge 67: 1\nZeilen abgewiesen: 2\n",
       "Zeile 1 mit \"Falsche Satzlaenge\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_EQ(Check(c.content, {c.type}), 1) << Err();
    EXPECT_THAT(Out(), HasSubstr(c.report +
                                 ": Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der "
                                 "Schnittstellendatei, dahinter folgen weitere Daten, die der "
                                 "Import nicht liest\n"));
    EXPECT_THAT(Out(), HasSubstr(c.summary + "Ergebnis: der Import wuerde bei " + c.stop +
                                 " abbrechen.\n"));
  }
}

TEST_F(CheckToolTest, ALengthChosenForTheFileSplitsALongerLine) {
  // The first line has the shorter length, so the file is read with 427 as limit.
  ASSERT_EQ(Check(Rec("S1", 427) + Rec("S2", 432), {"sld"}), 1);
  EXPECT_THAT(Out(), HasSubstr("Zeile 2 ab Zeichen 428 (Satz 3): Laenge 5 mit Zeilenumbruch, "
                               "erwartet 427: '    '\n"));
}

TEST_F(CheckToolTest, NeverShowsAnIdentitysPin) {
  const std::string pin = "GEHEIM4711";
  const std::string identity = At({{0, "AWN1"}, {142, pin}});
  // Rejected: 300 characters. Accepted: the same fields in a long record.
  const std::string content = Rec(identity, 300) + Rec(identity, 368);
  EXPECT_EQ(Check(content, {"IDN", "--show", "2"}), 1);
  EXPECT_THAT(Out(), HasSubstr("Zeile 1 (Satz 1): Laenge 300 mit Zeilenumbruch"));
  EXPECT_THAT(Out(), HasSubstr("  AswPin  143-174  (verborgen)\n"));
  EXPECT_THAT(Out() + Err(), Not(HasSubstr("4711")));
}

// A line of a wrong length is misaligned, and the PIN may stand anywhere in it, or in the rest
// of an over-long line: neither the listing nor the preview's messages quote any of it. The
// line number and the lengths say where it is.
TEST_F(CheckToolTest, QuotesNoCharacterOfAMisalignedIdentity) {
  const std::string pin = "Qz8PIN4711";
  const std::string identity = At({{0, "AWN1"}, {58, "20240101"}, {142, pin}});
  // Characters lost in front of the PIN, text gained behind it.
  const auto misaligned = [](std::string line, std::size_t lost, const std::string& gained) {
    line.insert(200, gained);
    return line.erase(100, lost);
  };
  const std::string longRecord = Rec(identity, 368);
  const struct {
    const char* what;
    std::string content;
    std::string listed;
    long actual;
  } cases[] = {
      {"lost before the PIN", misaligned(longRecord, 5, ""), "Zeile 1 (Satz 1): Laenge 363", 363},
      {"gained behind the PIN", misaligned(Rec(identity, 364), 0, "xyz"),
       "Zeile 1 (Satz 1): Laenge 367", 367},
      {"lost before, gained behind", misaligned(longRecord, 5, "xyz"),
       "Zeile 1 (Satz 1): Laenge 366", 366},
      {"more lost than gained", misaligned(longRecord, 10, "xxxxxxxx"),
       "Zeile 1 (Satz 1): Laenge 366", 366},
      {"the rest of an over-long line", std::string(longRecord).insert(142, 240, ' '),
       "Zeile 1 ab Zeichen 369 (Satz 2): Laenge 240", 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Check(c.content, {"idn"}), 1) << Err();
    EXPECT_THAT(Out(), HasSubstr(c.listed + " mit Zeilenumbruch, erwartet 364 oder 368: '***'\n"));
    EXPECT_THAT(Out() + Err(), Not(HasSubstr("Qz8")));

    testing_support::WorkTree preview(testing_support::Program{{tool_, "--db"}, {}});
    testing_support::SqliteDb db;
    preview.WriteConfig("gzimport", "geheim", "ORACLE", "GZ");
    preview.Put("in.idn", c.content);
    const auto result = preview.Run({"in.idn", "IDN"}, {{"LADOMAT_DB", db.Setting()}});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Falsche Satzlaenge! '***' Laenge Soll/Ist (368/" +
                                         std::to_string(c.actual) + ")\n"));
    EXPECT_THAT(result.output, Not(HasSubstr("Qz8")));
  }
}

TEST_F(CheckToolTest, ShowsARecordAsTheImportCutsIt) {
  struct Case {
    const char* type;
    std::string content;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      // Trimmed fields lose their trailing blanks; a blank field binds as NULL.
      {"mnd",
       Rec(At({{0, "00001"}, {5, "00002"}, {10, "Musterfirma GmbH  "}, {79, "GzImport"}}), 130),
       {"Satz 2 (Zeile 3), Laenge 130:\n"
        "  Spalte  Zeichen  Wert\n"
        "  GzdLiz  1-5      '00001'\n"
        "  GzdNum  6-10     '00002'\n"
        "  GzdNam  11-60    'Musterfirma GmbH'\n"
        "  GzdSta  61-65    NULL\n"
        "  GzdDat  66-79    NULL\n"
        "  GzdErf  80-129   'GzImport'\n"}},
      // An untrimmed field keeps its blanks; the last field holds the line break.
      {"20p",
       Rec(At({{0, "TERM01"}, {255, "01"}, {257, "1"}, {258, "  001"}}), 272),
       {"  M20Zz2  259-263  '  001'\n", "  M20Ofv  264-267  '    '\n",
        "  (rest)  272-272  '\\n'\n"}},
      // The type's rules: empty location and booking class become "0"; a short record has
      // no AswKal.
      {"idn",
       Rec(At({{0, "AWN1"}, {58, "20240101"}}), 364),
       {"  AswSto  51-58    '0', in der Datei NULL\n", "  AswGvo  59-66    '20240101'\n",
        "  AswBkl  138-142  '0', in der Datei NULL\n",
        "  AswKal  364-366  NULL (nur im langen Satz)\n"}},
      // KidNum is bound as a number, as atoi reads its text; KidSta is set by the import.
      {"kst",
       Rec(At({{0, "KST1"}, {40, "0042x"}}), 135),
       {"  KidNum  41-47    42 (Zahl), in der Datei '0042x'\n", "  KidSys  48-54    NULL\n",
        "  KidSta  -        1 (vom Import gesetzt)\n"}},
      {"kst", Rec("KST1", 135), {"  KidNum  41-47    NULL, in der Datei NULL\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The record to show is the second one, on line 3, behind an empty line.
    const std::string content = c.content + "\n" + c.content;
    ASSERT_EQ(Check(content, {"--show", "2", c.type}), 0) << Err();
    for (const std::string& row : c.rows) EXPECT_THAT(Out(), HasSubstr(row));
  }
}

// The check and the import read a file alike: the import stops at the first line that the
// check reports, with the same length, and imports what the check accepts.
TEST_F(CheckToolTest, AgreesWithTheImport) {
  struct Case {
    const char* type;
    std::string content;
  };
  const Case cases[] = {
      {"20P", Rec("T1", 272, "\r\n") + "\r\n" + Rec("T2", 272, "\r\n")},
      {"20P", Rec("T1", 272, "\r\n") + Rec("T2", 271, "\r\n")},
      {"SLD", Rec("S1", 427) + Rec("S2", 432)},
      {"SLD", Rec("S1", 432) + Rec("S2", 427)},
      {"IDN", Rec(At({{0, "AWN1"}, {58, "20240101"}}), 366)},
      // A Ctrl-Z inside the file: the same line named.
      {"20P", Rec("T1", 272, "\r\n") + "\r\n\x1A" + Rec("T2", 272, "\r\n")},
      {"SLD", Rec("S1", 432) + "S2\x1A" + Rec("S3", 432)},
  };
  const std::regex checked("\\(Satz [0-9]+\\): Laenge ([0-9]+) |Zeile ([0-9]+), Zeichen");
  const std::regex imported("Soll/Ist \\([0-9]+/([0-9]+)\\)|Ladomat: (?:\\[[^\\]]*\\] )?Zeile ([0-9]+):");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(&c - cases));
    const int check = Check(c.content, {c.type});
    testing_support::WorkTree tree;
    testing_support::SqliteDb db;
    tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZ");
    tree.Put("in.dat", c.content);
    const auto result = tree.Run({"in.dat", c.type}, {{"LADOMAT_DB", db.Setting()}});
    if (check == 0) {
      EXPECT_EQ(result.exitCode, 0) << tree.LogText();
      continue;
    }
    ASSERT_EQ(check, 1) << Err();
    EXPECT_EQ(result.exitCode, 99);
    std::smatch checkMatch;
    std::smatch importMatch;
    const std::string out = Out();
    const std::string log = tree.LogText();
    ASSERT_TRUE(std::regex_search(out, checkMatch, checked)) << out;
    ASSERT_TRUE(std::regex_search(log, importMatch, imported)) << log;
    EXPECT_EQ(checkMatch[1], importMatch[1]);
    EXPECT_EQ(checkMatch[2], importMatch[2]);
  }
}

TEST_F(CheckToolTest, StopsReportingAfterAHundredBadLines) {
  std::string content;
  for (int i = 0; i < 103; ++i) content += "kurz\n";
  ASSERT_EQ(Check(content, {"BKL"}), 1);
  const std::string out = Out();
  EXPECT_THAT(out, HasSubstr("Zeile 100 (Satz 100)"));
  EXPECT_THAT(out, Not(HasSubstr("Zeile 101")));
  EXPECT_THAT(out, HasSubstr("... und 3 weitere abgewiesene Zeilen, nicht einzeln gezeigt\n"));
  EXPECT_THAT(out, HasSubstr("Zeilen abgewiesen: 103\n"));
}

TEST_F(CheckToolTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  const std::pair<std::string, std::string> cases[] = {
      {dir_ / "missing", "Datei nicht gefunden"},
      {dir_.path().string(), "ist ein Verzeichnis"},
  };
  for (const auto& [path, reason] : cases) {
    EXPECT_EQ(Run({path, "BKL"}), 2);
    EXPECT_EQ(Err(), "ladomat_check: " + path + " kann nicht gelesen werden: " + reason + "\n");
  }
}

TEST_F(CheckToolTest, UsageErrorsAndUnreadableFilesEndWithTwo) {
  WriteFile(file_, Rec("A", 67));
  const std::vector<std::vector<std::string>> calls = {
      {},
      {file_},
      {file_, testing_support::kNoFileType},
      {dir_ / "missing", "BKL"},
      {dir_.path().string(), "BKL"},
      {file_, "BKL", "--show", "0"},
      {file_, "BKL", "--show"},
      {file_, "BKL", "--show", "2"},  // the file has one record
      {file_, "BKL", "--verbose"},
  };
  for (const auto& args : calls) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(Err(), "");
  }
}

}  // namespace
