// ladomat_check --log as operators run it in the morning: on the log that real runs of the
// program wrote, on the rotated old log, on the examples of the deployment guide (the report
// it shows and the pattern it gives monitoring systems), and on logs it cannot read; it never
// changes a log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/ImportLog.h"
#include "tests/common/WorkTree.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing_support::BinaryDir;
using testing_support::ReadFile;
using testing_support::ShellQuote;
using testing_support::SourceDir;
using testing_support::TempDir;
using testing_support::WriteFile;

struct Output {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs a shell command in dir; its standard output and error apart.
Output Shell(const std::string& command, const std::string& dir) {
  TempDir temp;
  const std::string line = "cd " + ShellQuote(dir) + " && " + command + " >" +
                           ShellQuote(temp / "out") + " 2>" + ShellQuote(temp / "err");
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(temp / "out"),
          ReadFile(temp / "err")};
}

// Runs the tool in dir with these arguments.
Output Tool(const std::vector<std::string>& args, const std::string& dir) {
  std::string command = ShellQuote(BinaryDir() + "/ladomat_check");
  for (const std::string& arg : args) command += " " + ShellQuote(arg);
  return Shell(command, dir);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// An installation's folders, with the log and the working directory of the program.
struct Installation {
  TempDir dir;
  std::string log = dir / "Quarvelin_php/log/ladomat.log";
  std::string old = dir / "Quarvelin_php/log/ladomat.old";
  std::string bin = dir / "Ladomat/bin";
  Installation() {
    fs::create_directories(dir / "Quarvelin_php/log");
    fs::create_directories(bin);
  }
};

// ---- The deployment guide ----

// The fenced block after each line of the guide that holds marker.
std::vector<std::string> GuideBlocks(const std::string& marker) {
  const std::string guide = ReadFile(SourceDir() + "/docs/deployment.md");
  std::vector<std::string> blocks;
  for (std::size_t at = guide.find(marker); at != std::string::npos;
       at = guide.find(marker, at + 1)) {
    const std::size_t open = guide.find("```\n", at);
    const std::size_t close = guide.find("\n```", open + 4);
    if (open == std::string::npos || close == std::string::npos) break;
    blocks.push_back(guide.substr(open + 4, close + 1 - (open + 4)));
  }
  return blocks;
}

// The words of a command line, with "..." as one word.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The guide's monitoring pattern: its one grep line, on the log at path.
Output GuidePattern(const std::string& path) {
  const std::string guide = ReadFile(SourceDir() + "/docs/deployment.md");
  const std::string prefix = "grep -E 'Ladomat: ";
  const std::size_t at = guide.find("\n" + prefix);
  if (at == std::string::npos) return {-1, "", "no grep line in the guide"};
  std::string command = guide.substr(at + 1, guide.find('\n', at + 1) - at - 1);
  const std::string installed = "/opt/gz/Quarvelin_php/log/ladomat.log";
  const std::size_t file = command.find(installed);
  if (file == std::string::npos) return {-1, "", "the grep line names no log: " + command};
  command.replace(file, installed.size(), ShellQuote(path));
  return Shell(command, ".");
}

// The guide shows a log and what the tool prints on it: the tool prints exactly that, and the
// guide's pattern finds the runs that did not end with 0.
TEST(LogReportToolTest, TheGuidesExamplesAreWhatTheToolPrints) {
  const std::vector<std::string> logs = GuideBlocks("<!-- example log");
  ASSERT_EQ(logs.size(), 1u);
  const std::vector<std::string> reports = GuideBlocks("<!-- example report -->");
  ASSERT_EQ(reports.size(), 2u);
  Installation installation;
  WriteFile(installation.log, logs[0]);
  for (const std::string& report : reports) {
    const std::size_t end = report.find('\n');
    const std::string command = report.substr(0, end);
    SCOPED_TRACE(command);
    ASSERT_TRUE(command.starts_with("> ladomat_check "));
    const std::vector<std::string> words = Words(command.substr(16));
    Output output = Tool(words, installation.bin);
    EXPECT_EQ(output.exitCode, 1) << output.err;
    // The guide shows the Windows installation's path of the log.
    output.out = std::regex_replace(output.out, std::regex("\\.\\./\\.\\./Quarvelin_php/log/"),
                                    "..\\..\\Quarvelin_php\\log\\");
    EXPECT_EQ(output.out, report.substr(end + 1));
  }

  const Output found = GuidePattern(installation.log);
  ASSERT_EQ(found.exitCode, 0) << found.err;
  std::vector<std::string> expected;
  for (const std::string& line : Lines(logs[0])) {
    if ((line.find("Ladomat: Ende ") != std::string::npos &&
         line.find(" Exitcode=0 ") == std::string::npos) ||
        line.find("Ungueltige Loeschgrenze") != std::string::npos) {
      expected.push_back(line);
    }
  }
  EXPECT_EQ(expected.size(), 4u);
  EXPECT_EQ(Lines(found.out), expected);
}

// ---- Logs that the program wrote ----

const char kRow[] = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ";

// From the working directory of the program the tool reads the installation's log, as the
// program writes it.
TEST(LogReportToolTest, ReadsTheLogThatRunsOfTheProgramWrote) {
  testing_support::EmbeddedImport runs;
  const std::string good = testing_support::Records20P(3);
  ASSERT_EQ(runs.Import("20p", good).exitCode, 0);
  ASSERT_EQ(runs.Import("20p", good + good.substr(1, 271)).exitCode, 99);
  ASSERT_EQ(runs.Import("20p", good, {"/MAXDEL:x"}).exitCode, 90);
  ASSERT_EQ(runs.tree.Run({"fehlt.20p", "20p"}, {{"LADOMAT_DB", runs.db.Setting()}}).exitCode, 90);
  const std::string bin = fs::path(runs.tree.Path("x")).parent_path().string();

  const Output report = Tool({"--log"}, bin);
  EXPECT_EQ(report.exitCode, 1) << report.err;
  const std::vector<std::string> lines = Lines(report.out);
  ASSERT_EQ(lines.size(), 7u) << report.out;
  EXPECT_EQ(lines[0], "Protokoll: ../../Quarvelin_php/log/ladomat.log");
  EXPECT_THAT(lines[1], MatchesRegex("Beginn +Typ Prozess Ergebnis .* Quelldatei"));
  const std::string row = kRow;
  EXPECT_THAT(lines[2], MatchesRegex(row + "20P +[0-9]+ importiert +0 +3 +0 +3 +0 +0 +0 +"
                                           "[0-9]+ in\\.20p"));
  EXPECT_THAT(lines[3], MatchesRegex(row + "20P +[0-9]+ zurueckgerollt +99 +4 +0 +0 +0 +0 +1 "
                                           "+[0-9]+ in\\.20p  verworfen_aktualisiert=3"));
  EXPECT_THAT(lines[4], MatchesRegex(row + "20P +[0-9]+ abgewiesen +90( +-){7} in\\.20p"));
  EXPECT_THAT(lines[5], MatchesRegex(row + "20P +[0-9]+ abgebrochen +90 +0 +0 +0 +0 +0 +0 +"
                                           "[0-9]+ fehlt\\.20p"));
  EXPECT_EQ(lines[6], "Laeufe: 4, mit Exitcode 0: 1, fehlgeschlagen: 3, OHNE ENDE: 0");

  // The guide's pattern finds the three that did not end with 0.
  const Output found = GuidePattern(runs.tree.LogPath());
  ASSERT_EQ(found.exitCode, 0) << found.err;
  const std::vector<std::string> matched = Lines(found.out);
  ASSERT_EQ(matched.size(), 3u) << found.out;
  EXPECT_THAT(matched[0], HasSubstr("Ergebnis=zurueckgerollt Exitcode=99 "));
  EXPECT_THAT(matched[1], HasSubstr("Ungueltige Loeschgrenze '/MAXDEL:x'"));
  EXPECT_THAT(matched[2], HasSubstr("Ergebnis=abgebrochen Exitcode=90 "));

  // No run since then: nothing to alert.
  const Output none = Tool({"--log", "--seit", "2099-01-01 00:00"}, bin);
  EXPECT_EQ(none.exitCode, 0) << none.err;
  EXPECT_EQ(none.out,
            "Protokoll: ../../Quarvelin_php/log/ladomat.log\n"
            "Keine Laeufe im Protokoll seit 2099-01-01 00:00:00.\n");
}

// ---- The rotated old log; the logs are only read ----

const std::string kStart =
    "2026-12-14 02:00:01 Ladomat: Start Dateityp=IDN Prozess=5120 Version=1.1.0 "
    "Optionen='keine' Quelldatei='E:\\Import\\idstamm.idn' "
    "Arbeitsdatei='E:\\Import\\idstamm.wrk'\n";
const std::string kEnd =
    "2026-12-14 02:00:03 Ladomat: Ende Dateityp=IDN Ergebnis=importiert Exitcode=0 "
    "Lieferung=keine gelesen=1523 aktualisiert=1519 eingefuegt=4 geloescht=0 zko=0 "
    "fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 "
    "verworfen_zko=0 Versuche=1 Sekunden=2 Prozess=5120\n";
const std::string kHeader =
    "Beginn              Typ Prozess Ergebnis       Exit  gelesen aktualisiert eingefuegt "
    "geloescht    zko fehlerhaft Sekunden Quelldatei\n";
const std::string kTotals = "Laeufe: 1, mit Exitcode 0: 1, fehlgeschlagen: 0, OHNE ENDE: 0\n";

// The log rotated between the start and the summary line of a run.
TEST(LogReportToolTest, WithAltTheOldLogComesFirst) {
  Installation installation;
  WriteFile(installation.old, kStart);
  WriteFile(installation.log, kEnd);
  const std::string started =
      R"(2026-12-14 02:00:01 IDN    5120 importiert        0     1523         1519          4         0      0          0        2 E:\Import\idstamm.idn
)";
  const std::string ended =
      R"(2026-12-14 02:00:03 IDN    5120 importiert        0     1523         1519          4         0      0          0        2 -
)";
  struct Case {
    std::vector<std::string> args;
    std::string report;
  };
  const Case cases[] = {
      {{"--log", "--alt"},
       "Protokoll: ../../Quarvelin_php/log/ladomat.old, ../../Quarvelin_php/log/ladomat.log\n" +
           kHeader + started + kTotals},
      {{"--log"}, "Protokoll: ../../Quarvelin_php/log/ladomat.log\n" + kHeader + ended + kTotals},
      // A log given by its path: the old log beside it, by the same name.
      {{"--alt", "--log", installation.log},
       "Protokoll: " + installation.old + ", " + installation.log + "\n" + kHeader + started +
           kTotals},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    const Output output = Tool(c.args, installation.bin);
    EXPECT_EQ(output.exitCode, 0) << output.err;
    EXPECT_EQ(output.out, c.report);
  }
  // Before the first rotation there is none.
  fs::remove(installation.old);
  const Output output = Tool({"--log", "--alt"}, installation.bin);
  EXPECT_EQ(output.exitCode, 0) << output.err;
  EXPECT_EQ(output.out,
            "Protokoll: ../../Quarvelin_php/log/ladomat.old (nicht vorhanden), "
            "../../Quarvelin_php/log/ladomat.log\n" +
                kHeader + ended + kTotals);
}

TEST(LogReportToolTest, NeverChangesTheLogs) {
  Installation installation;
  WriteFile(installation.old, kStart);
  WriteFile(installation.log, kEnd + kStart.substr(0, 60));  // a run writing its start line
  const fs::path folder = fs::path(installation.log).parent_path();
  const auto times = [&] {
    return std::make_pair(fs::last_write_time(installation.log),
                          fs::last_write_time(installation.old));
  };
  const auto before = times();
  // Read-only files in a read-only folder (for root, who may write them all the same, the
  // contents and times tell).
  chmod(installation.log.c_str(), 0444);
  chmod(installation.old.c_str(), 0444);
  chmod(folder.c_str(), 0555);
  const Output output = Tool({"--log", "--alt", "--meldungen"}, installation.bin);
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(output.exitCode, 0) << output.err;
  EXPECT_THAT(output.out, HasSubstr("Zeilen ohne Lauf:\n    2026-12-14 02:00:01 Ladomat: Start"));
  EXPECT_EQ(ReadFile(installation.old), kStart);
  EXPECT_EQ(ReadFile(installation.log), kEnd + kStart.substr(0, 60));
  EXPECT_EQ(times(), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

TEST(LogReportToolTest, AWrongCallOrALogThatCannotBeReadEndsWith2) {
  Installation installation;
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--log"},
       "ladomat_check: ../../Quarvelin_php/log/ladomat.log kann nicht gelesen werden: Datei "
       "nicht gefunden\n"},
      {{"--log", installation.dir / "Quarvelin_php"},
       "ladomat_check: " + (installation.dir / "Quarvelin_php") +
           " kann nicht gelesen werden: ist ein Verzeichnis\n"},
      {{"--log", "--alt", installation.dir / "Quarvelin_php/log/ordner.log"},
       "ladomat_check: " + (installation.dir / "Quarvelin_php/log/ordner.old") +
           " kann nicht gelesen werden: ist ein Verzeichnis\n"},
      {{"--log", "--seit", "gestern"}, "ladomat_check: --seit braucht eine Zeit"},
      {{"--log", "--seit"}, "ladomat_check: --seit braucht eine Zeit"},
      {{"--log", "a.log", "b.log"}, "ladomat_check: --log liest eine Protokolldatei\n"},
      {{"--log", "--show", "1"}, "ladomat_check: unbekannte Option --show\n"},
  };
  fs::create_directories(installation.dir / "Quarvelin_php/log/ordner.old");
  WriteFile(installation.dir / "Quarvelin_php/log/ordner.log", kStart + kEnd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const Output output = Tool(c.args, installation.bin);
    EXPECT_EQ(output.exitCode, 2);
    EXPECT_EQ(output.out, "");
    EXPECT_TRUE(output.err.starts_with(c.error)) << output.err;
  }
  // A wrong call shows how to call it.
  EXPECT_THAT(Tool({"--log", "--seit"}, installation.bin).err,
              HasSubstr("\nAufruf: ladomat_check --log [--alt] [--seit 'JJJJ-MM-TT hh:mm'] "
                        "[--meldungen] [Protokolldatei]\n"));
}

}  // namespace
