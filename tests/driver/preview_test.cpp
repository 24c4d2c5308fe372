// The preview of ladomat_check (--db): the import run against the database with the program's
// arguments, reported and rolled back, the file and the log left alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/MariaDbServer.h"
#include "tests/common/RecordShape.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::BinaryDir;
using testing_support::FileExists;
using testing_support::Records20P;
using Rows = std::vector<std::vector<std::string>>;

// The tool in a working tree, started as the program is: ladomat_check --db <arguments>.
testing_support::Program Preview() {
  return testing_support::Program{{BinaryDir() + "/ladomat_check", "--db"}, {}};
}

// Ten rows TERM0 ... TERM9 of 20P; the file of Records20P(2) holds the first two of them.
constexpr const char* kTenRows =
    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
    "INSERT INTO MGSST20P SELECT 'TERM' || i, '01', 'A', '12345', '0600', '0700', '20260101' "
    "FROM n;";
constexpr const char* kTable = "select * from MGSST20P order by 1";

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() : tree(Preview()) {
    tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
    db.Exec(kTenRows);
  }

  testing_support::WorkTree::Result Run(const std::string& content,
                                        const std::vector<std::string>& options = {}) {
    tree.Put("in.20p", content);
    std::vector<std::string> args{"in.20p", "20p"};
    args.insert(args.end(), options.begin(), options.end());
    return tree.Run(args, {{"LADOMAT_DB", db.Setting()}});
  }

  // Nothing changed: the table as before, the file under its own name, no log.
  void ExpectNothingChanged(const Rows& before) {
    EXPECT_EQ(db.Rows(kTable), before);
    EXPECT_TRUE(FileExists(tree.Path("in.20p")));
    EXPECT_FALSE(FileExists(tree.Path("in.wrk")));
    EXPECT_FALSE(FileExists(tree.LogPath()));
  }

  testing_support::WorkTree tree;
  testing_support::SqliteDb db;
};

TEST_F(PreviewTest, CountsWhatTheImportWouldDoAndRollsItBack) {
  struct Case {
    std::vector<std::string> options;
    int exitCode;
    const char* limit;
  };
  const Case cases[] = {
      {{}, 0, "Loeschgrenze: keine Loeschgrenze angegeben"},
      {{"/MAXDEL:8"}, 0, "Loeschgrenze: hoechstens 8, wuerde den Import nicht stoppen"},
      {{"/maxdel:5"}, 95, "Loeschgrenze: hoechstens 5, wuerde den Import stoppen"},
      {{"/MAXDEL:50%"}, 95, "50% von 10 markierten Zeilen = 5, wuerde den Import stoppen"},
  };
  const Rows before = db.Rows(kTable);
  ASSERT_EQ(before.size(), 10u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const auto result = Run(Records20P(2), c.options);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_THAT(result.output,
                AllOf(HasSubstr("Saetze gelesen: 2\nSaetze geschrieben: 2\n"),
                      HasSubstr("Zeilen aktualisiert: 2\nZeilen eingefuegt: 0\n"),
                      HasSubstr("Zeilen markiert: 10\n"),
                      HasSubstr("Zeilen, die der Abgleich loeschen wuerde: 8\n"),
                      HasSubstr(c.limit)));
    // The counts in the words and order of the run's summary line.
    EXPECT_THAT(result.output,
                ::testing::ContainsRegex(
                    "\nLadomat: Ende Dateityp=20P Ergebnis=Probelauf Exitcode=" +
                    std::to_string(c.exitCode) +
                    " Lieferung=keine gelesen=2 aktualisiert=2 eingefuegt=0 geloescht=8 zko=0 "
                    "fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 "
                    "verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=[0-9]+ "
                    "Prozess=[0-9]+\n"));
    ExpectNothingChanged(before);
  }
}

// A file without a record would empty the table: no clean result.
TEST_F(PreviewTest, AnEmptyFileThatWouldEmptyTheTableIsNoCleanResult) {
  const Rows before = db.Rows(kTable);
  const auto result = Run("");
  EXPECT_EQ(result.exitCode, 3) << result.output;
  EXPECT_THAT(result.output,
              HasSubstr("Ergebnis: die Datei enthaelt keinen Satz. Der Import wuerde alle 10 "
                        "Zeilen des Dateityps 20P loeschen (nichts geaendert, zurueckgenommen)."));
  ExpectNothingChanged(before);
}

// A line of a wrong length: the reason on one line, with the line of the file.
TEST_F(PreviewTest, NamesTheLineOfARecordOfAWrongLength) {
  const Rows before = db.Rows(kTable);
  const auto result = Run(Records20P(2) + "kurz\n");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_THAT(result.output,
              AllOf(HasSubstr("der Import wuerde fehlschlagen bei Zeile 3, nichts geaendert.\n"
                              "Grund: Falsche Satzlaenge in Zeile 3: Laenge Soll/Ist (272/5)\n"),
                    ::testing::ContainsRegex("Ergebnis=Probelauf Exitcode=1 Lieferung=keine "
                                             "gelesen=3 aktualisiert=2 eingefuegt=0 "
                                             "geloescht=0 zko=0 fehlerhaft=1 ")));
  ExpectNothingChanged(before);
}

TEST_F(PreviewTest, NamesTheLineAndTheDatabasesWordsOfAFailingRecord) {
  db.Exec(
      "CREATE TRIGGER Voll BEFORE INSERT ON MGSST20P BEGIN "
      "SELECT RAISE(ABORT, 'Tabelle voll'); END;");
  const Rows before = db.Rows(kTable);
  std::string content = Records20P(1);
  std::string added = content;
  added.replace(0, 5, "NEU01");
  const auto result = Run(content + added);
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_THAT(result.output,
              AllOf(HasSubstr("Fehler in SQL_MGSST20P_Write: "),
                    HasSubstr("der Import wuerde fehlschlagen bei Zeile 2"),
                    HasSubstr("Datenbankmeldung: Code 1811: Tabelle voll")));
  ExpectNothingChanged(before);
}

TEST_F(PreviewTest, RefusesWrongArgumentsAndAMissingConnection) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    const char* says;
  };
  const std::string unknownType =
      std::string("unbekannter Dateityp ") + testing_support::kNoFileType;
  const Case cases[] = {
      {{"in.20p", "20p", "/MAXDEL:x"}, {}, "Ladomat: Ungueltige Loeschgrenze '/MAXDEL:x'"},
      {{"in.20p", testing_support::kNoFileType}, {}, unknownType.c_str()},
      {{"fehlt.20p", "20p"}, {}, "Datei nicht gefunden"},
      {{"in.20p", "20p"},
       {{"LADOMAT_DB", "sqlite:" + tree.root() + "/kein/Verzeichnis/x.db"}},
       "Datenbankverbindung fehlgeschlagen"},
      // The run's own refusals of its settings, with the same lines.
      {{"in.20p", "20p"},
       {{"LADOMAT_KEY", ""}},
       "Ladomat: Die Schluesseldatei '../../Files/ladomat.key' gibt keinen Schluessel her: No "
       "such file or directory."},
      {{"in.20p", "20p"},
       {{"LADOMAT_WAIT_SCALE", "x"}},
       "Die Einstellung LADOMAT_WAIT_SCALE ist ungueltig"},
      {{"in.20p", "20p", "/MAXDEL=10"}, {}, "Ladomat: Ungueltige Loeschgrenze '/MAXDEL=10'"},
  };
  tree.Put("in.20p", Records20P(2));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    std::map<std::string, std::string> env{{"LADOMAT_DB", db.Setting()}};
    for (const auto& [name, value] : c.env) env[name] = value;
    const auto result = tree.Run(c.args, env);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_THAT(result.output, HasSubstr(c.says));
    EXPECT_FALSE(FileExists(tree.LogPath()));
  }
}

// A 20P record of the terminal trm, with the values of the ten rows.
std::string Record20P(const std::string& trm) {
  return testing_support::RecordShapeOf("20P").Body({trm, "01", "A", "12345", "0600", "0700"}) +
         "\n";
}

// The lines of the list of --liste: those of an action, a tab after it.
std::vector<std::string> ListLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("loeschen\t") || line.starts_with("einfuegen\t")) lines.push_back(line);
  }
  return lines;
}

// --liste: the keys of the rows the import would delete and of the records it would insert,
// one line each, the first 20 of each action (or as many as asked, or all), in key order, then
// how many of how many. A control character of a value is escaped, a tab too: every line has
// the action and the five key columns.
TEST_F(PreviewTest, ListsTheKeysOfEachActionInKeyOrder) {
  // 25 rows more that the file does not hold, one with a tab in its terminal; the file writes
  // TERM0 and TERM1 and inserts 25 new terminals, one with a tab in its name.
  db.Exec(
      "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 33) "
      "INSERT INTO MGSST20P SELECT 'OLD' || i, '01', 'A', '12345', '0600', '0700', '20260101' "
      "FROM n; INSERT INTO MGSST20P VALUES ('ALT' || char(9) || 'X', '01', 'A', '12345', "
      "'0600', '0700', '20260101');");
  std::string content = Records20P(2);
  for (int i = 10; i < 34; ++i) content += Record20P("NEU" + std::to_string(i));
  content += Record20P("NEU\tX");
  auto line = [](const std::string& action, const std::string& trm) {
    return action + "\t" + trm + "\t01\tA\t12345\t0600";
  };
  std::vector<std::string> deleted{line("loeschen", "ALT\\tX")};
  for (int i = 10; i < 34; ++i) deleted.push_back(line("loeschen", "OLD" + std::to_string(i)));
  for (int i = 2; i < 10; ++i) deleted.push_back(line("loeschen", "TERM" + std::to_string(i)));
  // Ordered by the values, not by what shows: the tab comes before the digits.
  std::vector<std::string> inserted{line("einfuegen", "NEU\\tX")};
  for (int i = 10; i < 34; ++i) inserted.push_back(line("einfuegen", "NEU" + std::to_string(i)));

  struct Case {
    std::vector<std::string> options;
    std::size_t shown;
    const char* head;
  };
  const Case cases[] = {
      {{"--liste"}, 20, "je Aktion die ersten 20"},
      {{"--liste", "3"}, 3, "je Aktion die ersten 3"},
      {{"--liste", "alle"}, 33, "alle"},
      // Among the program's arguments; "alle" in any letter case.
      {{"--liste", "ALLE", "/MAXDEL:40"}, 33, "alle"},
  };
  const Rows before = db.Rows(kTable);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    const auto result = Run(content, c.options);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> expected(deleted.begin(),
                                      deleted.begin() + static_cast<long>(c.shown));
    expected.insert(expected.end(), inserted.begin(),
                    inserted.begin() + static_cast<long>(std::min(c.shown, inserted.size())));
    EXPECT_EQ(ListLines(result.output), expected) << result.output;
    EXPECT_THAT(result.output,
                AllOf(HasSubstr("Liste der Schluessel (" + std::string(c.head) +
                                ", in Schluesselordnung, durch Tabulatoren getrennt):\n"
                                "Aktion\tM20Trm\tM20Sch\tM20Tg1\tM20Zz2\tM20Ofv\n"),
                      HasSubstr("\nGelistet: loeschen " + std::to_string(c.shown) +
                                " von 33, einfuegen " +
                                std::to_string(std::min(c.shown, inserted.size())) +
                                " von 25\n")));
    ExpectNothingChanged(before);
  }
  // The list comes before the summary line; without --liste there is none.
  const auto plain = Run(content);
  EXPECT_EQ(ListLines(plain.output), std::vector<std::string>{}) << plain.output;
  EXPECT_THAT(plain.output, Not(HasSubstr("Gelistet:")));
}

// An import that stops before its sweep knows nothing of what the sweep would delete; what it
// inserted up to there is listed. A wrong count is refused like any wrong argument.
TEST_F(PreviewTest, SaysWhatTheListCannotKnowAndRefusesAWrongCount) {
  const auto failed = Run(Record20P("NEU1") + "kurz\n", {"--liste"});
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_EQ(ListLines(failed.output),
            std::vector<std::string>{"einfuegen\tNEU1\t01\tA\t12345\t0600"});
  EXPECT_THAT(failed.output, HasSubstr("\nGelistet: loeschen unbekannt (der Import bricht vor "
                                       "dem Abgleich ab), einfuegen 1 von 1\n"));
  const auto updateMode = Run(Records20P(2), {"UPD", "--liste"});
  EXPECT_EQ(updateMode.exitCode, 0) << updateMode.output;
  EXPECT_THAT(updateMode.output,
              HasSubstr("\nGelistet: loeschen keine (kein Abgleich), einfuegen 0 von 0\n"));

  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--liste", "0"},
                                             {"--liste", "1000000000"},
                                             {"--liste", "--liste"},
                                             {"--liste", "2", "--liste"}}) {
    SCOPED_TRACE(::testing::PrintToString(options));
    const auto result = Run(Records20P(2), options);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_THAT(result.output, HasSubstr("ladomat_check: --liste "));
  }
}

// The preview reads the command line as the run does: it names what the run would ignore, and
// refuses a lookalike of /MAXDEL, on the type argument or after it, as the run refuses it.
TEST_F(PreviewTest, ReadsTheArgumentsAsTheRunReadsThem) {
  tree.Put("in.20p", Records20P(2));
  const std::map<std::string, std::string> env{{"LADOMAT_DB", db.Setting()}};
  const auto ignored = tree.Run({"in.20p", "20pxyz", "UDP"}, env);
  EXPECT_EQ(ignored.exitCode, 0) << ignored.output;
  EXPECT_THAT(ignored.output,
              AllOf(HasSubstr("Ladomat: Dateityp-Argument '20pxyz': nur '20P' zaehlt, 'xyz' "
                              "ignoriert\n"),
                    HasSubstr("Ladomat: Argument 'UDP' unbekannt, ignoriert\n")));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"in.20p", "20P/MAXDL:5"},
        std::vector<std::string>{"in.20p", "20P", "/MAX-DEL:5"}}) {
    const auto refused = tree.Run(args, env);
    EXPECT_EQ(refused.exitCode, 2) << refused.output;
    EXPECT_THAT(refused.output, HasSubstr("Ladomat: Ungueltige Loeschgrenze '" + args.back()));
  }
  EXPECT_FALSE(FileExists(tree.LogPath()));
}

// Over ODBC, as in production: the same counts, nothing left in the tables.
TEST(PreviewMariaDbTest, CountsAndRollsBackOverOdbc) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  std::string values;
  for (int i = 0; i < 10; ++i) {
    values += std::string(i == 0 ? "" : ",") + "('TERM" + std::to_string(i) +
              "','01','A','12345','0600','0700',NULL)";
  }
  ASSERT_TRUE(server.RunSql("INSERT INTO MGSST20P VALUES " + values + ";"));
  const std::string before = server.Snapshot();
  testing_support::WorkTree tree(Preview());
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  tree.Put("in.20p", Records20P(2));
  const auto result = tree.Run({"in.20p", "20P", "/MAXDEL:5"}, server.OdbcEnv());
  EXPECT_EQ(result.exitCode, 95) << result.output;
  EXPECT_THAT(result.output, AllOf(HasSubstr("Zeilen aktualisiert: 2\n"),
                                   HasSubstr("Zeilen markiert: 10\n"),
                                   HasSubstr("Zeilen, die der Abgleich loeschen wuerde: 8\n")));
  EXPECT_EQ(server.Snapshot(), before);
  EXPECT_TRUE(FileExists(tree.Path("in.20p")));
  EXPECT_FALSE(FileExists(tree.LogPath()));
  EXPECT_TRUE(server.ResetTables());
}

}  // namespace
