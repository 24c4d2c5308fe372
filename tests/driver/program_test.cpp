// The program itself, run in a working tree: what an operator sees without a database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::FileExists;

// The usage text, byte for byte: the tests' one copy of it, the added line that names every
// argument included. Its lines of the file types are assembled from the registry (each type's
// usageLine, in usage order), so it stands here as the program prints it for the types it has
// always known.
constexpr const char* kUsage =
    "\n"
    "******************************************************\n"
    "** Projekt     : GERAETEZENTRALE                    **\n"
    "** Tool        : Daten-Import                       **\n"
    "** Beschreibung: Einlesen der Schnittstellendateien **\n"
    "**   in entsprechende Tabellen des Geraetezentrales **\n"
    "**                                                  **\n"
    "******************************************************\n"
    "\n"
    "Befehlsformat: \n"
    "Ladomat_<DBSys>.exe  <Quelldatei>  <Dateityp>  [/D] \n"
    "DBSys     : Datenbanksystem\n"
    "Quelldatei: Verzeichnis (Pfad)  und Name der Quelldatei\n"
    "Dateityp  : 20p  f. Datei MGSST20P\n"
    "            35p  f. Datei MGSST35P\n"
    "            41p  f. Datei MGSST41P\n"
    "            Mnd  f. Datei MNDSTAMM\n"
    "            SLD  f. Datei SALDO\n"
    "            IDN  f. Datei IDStamm\n"
    "            KST  f. Datei Kostenst\n"
    "            BKL  f. Datei AswBkl\n"
    "            ftg  f. Datei Feiertag\n"
    "            mst  f. Datei MitarbeiterStatus\n"
    "            mdt  f. Datei MitarbeiterDetail\n"
    "            fcd  f. Datei Funktionscodes\n"
    "/D        : DebugFlag, optional, Ausgabe von Meldungen im DOS-Fenster\n"
    "\n"
    "Parameterfehler"
    // The line added after the text above: on a line of its own, ended by a line break.
    "\n"
    "Aufruf: Ladomat_Oracle <Quelldatei> <Dateityp> [UPD] [/D] [/MAXDEL:<n>|/MAXDEL:<p>%] - siehe "
    "README.md\n";

// The usage text of the registered types: kUsage, with the line of each type registered since
// inserted where its usage order places it among the others. A line of kUsage that no
// registered type gives, or one out of its order, stays where it stands and fails the
// comparison.
std::string ExpectedUsage() {
  const std::string usage = kUsage;
  const std::string lead = "Dateityp  : ";
  const std::string indent(lead.size(), ' ');
  const std::size_t first = usage.find("\n" + lead) + 1;
  const std::size_t end = usage.find("\n/D ") + 1;
  std::vector<std::string> golden;  // the type lines of kUsage, without lead or indent
  for (std::size_t at = first; at < end; at = usage.find('\n', at) + 1) {
    golden.push_back(usage.substr(at + lead.size(), usage.find('\n', at) - at - lead.size()));
  }
  std::vector<std::string> lines;
  auto next = golden.cbegin();
  for (const import::RegisteredType* type : import::FileTypesInUsageOrder()) {
    const auto known = std::find(next, golden.cend(), type->usageLine);
    if (known == golden.cend()) {
      lines.emplace_back(type->usageLine);
      continue;
    }
    lines.insert(lines.end(), next, known + 1);
    next = known + 1;
  }
  lines.insert(lines.end(), next, golden.cend());
  std::string text = usage.substr(0, first);
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i == 0 ? lead : indent) + lines[i] + "\n";
  return text + usage.substr(end);
}

TEST(ProgramTest, TooFewArgumentsPrintBannerAndUsageByteForByte) {
  testing_support::WorkTree tree;
  std::string source = tree.Put("in.20p", "x\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"in.20p"}}) {
    auto result = tree.Run(args);
    EXPECT_EQ(result.exitCode, 90);
    EXPECT_EQ(result.output, ExpectedUsage());
  }
  EXPECT_TRUE(FileExists(source));
  EXPECT_EQ(tree.LogText(), "");
}

TEST(ProgramTest, UnknownDataSourceEndsWith99AndKeepsTheSecretsOut) {
  testing_support::WorkTree tree;
  tree.WriteConfig("gzimport", "Sehr;Geheim", "ORACLE", "NoSuchSource");
  std::string source = tree.Put("in.20p", "x\n");
  // An ODBC manager that knows no data source at all.
  testing_support::TempDir odbc;
  testing_support::WriteFile(odbc / "odbc.ini", "");
  testing_support::WriteFile(odbc / "odbcinst.ini", "");
  auto result = tree.Run({"in.20p", "20P", "/D"},
                         {{"ODBCSYSINI", odbc.path().string()}, {"ODBCINI", odbc / "odbc.ini"}});
  EXPECT_EQ(result.exitCode, 99);
  EXPECT_TRUE(FileExists(source));
  EXPECT_THAT(result.output, HasSubstr("Datenbankverbindung fehlgeschlagen, Fehler: -12154\n"));
  EXPECT_THAT(result.output,
              ::testing::ContainsRegex("\nLadomat: \\[20P [0-9]+\\] Keine Verbindung zur "
                                       "ODBC-Datenquelle 'NoSuchSource' \\(NET8 der "
                                       "Konfigurationsdatei\\)\\.\n"));
  EXPECT_THAT(result.output,
              HasSubstr("5. Versuch zur Wiederherstellung der Datenbankverbindung!\n"
                        "Fehler dbConnect(dbReconnect)! RC: -12154 Versuch-Nr.: 5\n"));
  EXPECT_THAT(result.output, Not(HasSubstr("Geheim")));
  EXPECT_THAT(result.output, Not(HasSubstr("gzimport")));
}

TEST(ProgramTest, WithoutKeyNothingIsTried) {
  testing_support::WorkTree tree;
  tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZ");
  std::string source = tree.Put("in.20p", "x\n");
  auto result = tree.Run({"in.20p", "20P"}, {{"LADOMAT_KEY", ""}});
  EXPECT_EQ(result.exitCode, 99);
  EXPECT_TRUE(FileExists(source));
  ASSERT_EQ(tree.LogMessages().size(), 2u);
  EXPECT_THAT(tree.LogMessages()[0], HasSubstr("Kein Schluessel"));
  EXPECT_THAT(tree.LogMessages()[1], HasSubstr("] Die Schluesseldatei '"));
}

TEST(ProgramTest, AnUnusableDatabaseSettingIsReported) {
  testing_support::WorkTree tree;
  std::string source = tree.Put("in.20p", "x\n");
  auto result = tree.Run({"in.20p", "20P"}, {{"LADOMAT_DB", "postgres:x"}});
  EXPECT_EQ(result.exitCode, 99);
  EXPECT_TRUE(FileExists(source));
  EXPECT_THAT(tree.LogMessages(), ElementsAre(HasSubstr("LADOMAT_DB")));
}

// With LADOMAT_LOG_TAG=1 every line of the run carries its tag, the second line of the length
// message, which quotes the record with its line break, included; without the tag that line
// stays as the message writes it.
TEST(ProgramTest, TheTagStandsOnEveryLineOfTheRun) {
  const std::regex stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ");
  for (const char* setting : {"1", "0"}) {
    SCOPED_TRACE(setting);
    const bool tagged = std::string(setting) == "1";
    testing_support::WorkTree tree;
    testing_support::SqliteDb db;
    tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZ");
    tree.Put("in.mnd", "kurz\n");
    const auto result =
        tree.Run({"in.mnd", "mnd"}, {{"LADOMAT_DB", db.Setting()}, {"LADOMAT_LOG_TAG", setting}});
    ASSERT_EQ(result.exitCode, 99) << result.output;
    const std::string log = tree.LogText();
    std::smatch start;
    ASSERT_TRUE(std::regex_search(log, start, std::regex("Start Dateityp=MND Prozess=([0-9]+) ")));
    const std::string tag = "[MND " + start[1].str() + "] ";
    std::istringstream lines(log);
    int continuations = 0;
    for (std::string line; std::getline(lines, line);) {
      SCOPED_TRACE(line);
      const bool continuation = !std::regex_search(line, stamp);
      continuations += continuation ? 1 : 0;
      const std::string message = continuation ? line : line.substr(20);
      EXPECT_EQ(message.starts_with(tag), tagged);
      if (continuation) {
        EXPECT_EQ(message, (tagged ? tag : "") + "' Laenge Soll/Ist (130/5)");
      }
    }
    // One for each of the five attempts.
    EXPECT_EQ(continuations, 5);
  }
}

// Started where the log folder does not exist, the run still says why it ended, on standard
// error, and ends with its exit code.
TEST(ProgramTest, WithoutTheLogFolderMessagesGoToStandardError) {
  const std::string mndRecord = std::string("0000100001Musterfirma GmbH").append(103, ' ') + "\n";
  struct Case {
    const char* name;
    std::string content;
    std::map<std::string, std::string> env;  // beside the database
    int exitCode;
    const char* says;
  };
  const Case cases[] = {
      {"no key", mndRecord, {{"LADOMAT_KEY", ""}}, 99, "Kein Schluessel"},
      {"imported",
       mndRecord,
       {},
       0,
       "Die Schnittstellendatei vom Dateityp 'MND' wurde importiert!"},
      {"wrong length", "kurz\n", {}, 99, "Falsche Satzlaenge! 'kurz\n' Laenge Soll/Ist (130/5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::WorkTree tree;
    testing_support::SqliteDb db;
    tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZ");
    tree.Put("in.mnd", c.content);
    const std::string logFolder = tree.root() + "/Quarvelin_php/log";
    std::filesystem::remove_all(logFolder);
    std::map<std::string, std::string> env = c.env;
    env["LADOMAT_DB"] = db.Setting();
    auto result = tree.Run({"in.mnd", "mnd"}, env);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_THAT(result.output, HasSubstr("ladomat.log' kann nicht geoeffnet werden"));
    EXPECT_THAT(result.output, HasSubstr(c.says));
    EXPECT_FALSE(FileExists(logFolder));
  }
}

}  // namespace
