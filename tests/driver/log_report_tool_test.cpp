// ladomat_check --log as operators run it in the morning: on the log that real runs of the
// program wrote, on the rotated old log, on the examples of the deployment guide (the report
// it shows and the pattern it gives monitoring systems), and on logs it cannot read; it never
// changes a log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/common/ImportLog.h"
#include "tests/common/RegisteredTypes.h"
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

// ---- One status for monitoring (--monitor) ----

// The status word's exit code: OK 0, WARNING 1, CRITICAL 2, UNKNOWN 3.
int StatusExitCode(const std::string& line) {
  const std::string words[] = {"LADOMAT OK - ", "LADOMAT WARNING - ", "LADOMAT CRITICAL - ",
                               "LADOMAT UNKNOWN - "};
  for (int code = 0; code < 4; ++code) {
    if (line.starts_with(words[code])) return code;
  }
  return -1;
}

// The guide shows status lines of the tool on its example log, and the README the first: the
// tool prints exactly these, with the exit code of their status.
TEST(LogReportToolTest, TheGuidesStatusLinesAreWhatTheToolPrints) {
  const std::vector<std::string> logs = GuideBlocks("<!-- example log");
  ASSERT_EQ(logs.size(), 1u);
  const std::vector<std::string> blocks = GuideBlocks("<!-- example status");
  ASSERT_EQ(blocks.size(), 1u);
  Installation installation;
  WriteFile(installation.log, logs[0]);
  const std::vector<std::string> lines = Lines(blocks[0]);
  ASSERT_GE(lines.size(), 4u);
  for (std::size_t at = 0; at < lines.size(); at += 2) {
    const std::string& command = lines[at];
    SCOPED_TRACE(command);
    ASSERT_TRUE(command.starts_with("> ladomat_check "));
    ASSERT_LT(at + 1, lines.size());
    // As the check after the example's runs sees them, whatever the clock of the machine says
    // of their dates: none of them may still be running.
    std::vector<std::string> words = Words(command.substr(16));
    words.insert(words.end(), {"--laufzeit", "0"});
    const Output output = Tool(words, installation.bin);
    EXPECT_EQ(output.out, lines[at + 1] + "\n");
    EXPECT_EQ(output.exitCode, StatusExitCode(lines[at + 1])) << output.err;
    EXPECT_EQ(output.err, "");
  }
  const std::string firstExample = lines[0] + "\n" + lines[1] + "\n";
  EXPECT_THAT(ReadFile(SourceDir() + "/README.md"), HasSubstr(firstExample));
}

// A log line's time stamp, minutes before now, local time as the program writes it.
std::string MinutesAgo(int minutes) {
  const std::time_t then = std::time(nullptr) - static_cast<std::time_t>(minutes) * 60;
  std::tm local{};
  localtime_r(&then, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}
std::string HoursAgo(int hours) { return MinutesAgo(hours * 60); }

std::string RunAt(const std::string& stamp, const std::string& type, int pid, int exitCode) {
  const std::string id = std::to_string(pid);
  return stamp + " Ladomat: Start Dateityp=" + type + " Prozess=" + id +
         " Version=1.1.0 Optionen='keine' Quelldatei='in." + type + "' Arbeitsdatei='in.wrk'\n" +
         stamp + " Ladomat: Ende Dateityp=" + type +
         (exitCode == 0 ? " Ergebnis=importiert" : " Ergebnis=zurueckgerollt") +
         " Exitcode=" + std::to_string(exitCode) +
         " Lieferung=keine gelesen=10 aktualisiert=10 eingefuegt=0 geloescht=3 zko=0 "
         "fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 "
         "verworfen_zko=0 Versuche=1 Sekunden=2 Prozess=" +
         id + "\n";
}

// Without --seit the status covers the last 24 hours, read from the rotated old log too.
TEST(LogReportToolTest, MonitorCoversTheLastDayOfTheLogAndTheOldLog) {
  Installation installation;
  WriteFile(installation.old, RunAt(HoursAgo(30), "KST", 1, 99) + RunAt(HoursAgo(3), "20P", 2, 95));
  WriteFile(installation.log, RunAt(HoursAgo(1), "IDN", 3, 0));
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"--log", "--monitor"},
       "LADOMAT WARNING - 2 Laeufe, 1 fehlgeschlagen (20P 95), 0 ohne Ende | laeufe=2 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=6 sekunden=4"},
      // KST's last run is older than a day: its job did not run.
      {{"--monitor", "--erwartet", "idn, kst", "--log"},
       "LADOMAT CRITICAL - 2 Laeufe, 1 fehlgeschlagen (20P 95), 0 ohne Ende, erwartet ohne "
       "Lauf: KST | laeufe=2 fehlgeschlagen=1 ohne_ende=0 geloescht=6 sekunden=4"},
      {{"--log", "--monitor", "--seit", HoursAgo(31).substr(0, 16), "--erwartet", "IDN,KST"},
       "LADOMAT CRITICAL - 3 Laeufe, 2 fehlgeschlagen (KST 99, 20P 95), 0 ohne Ende | laeufe=3 "
       "fehlgeschlagen=2 ohne_ende=0 geloescht=9 sekunden=6"},
      // A log given by its path: the old log beside it.
      {{"--log", installation.log, "--monitor", "--erwartet", "IDN"},
       "LADOMAT WARNING - 2 Laeufe, 1 fehlgeschlagen (20P 95), 0 ohne Ende | laeufe=2 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=6 sekunden=4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    const Output output = Tool(c.args, installation.bin);
    EXPECT_EQ(output.out, c.line + "\n");
    EXPECT_EQ(output.exitCode, StatusExitCode(c.line)) << output.err;
  }
  // Before the first rotation there is no old log.
  fs::remove(installation.old);
  const Output output = Tool({"--log", "--monitor", "--erwartet", "IDN"}, installation.bin);
  EXPECT_EQ(output.out,
            "LADOMAT OK - 1 Lauf, 0 fehlgeschlagen, 0 ohne Ende | laeufe=1 fehlgeschlagen=0 "
            "ohne_ende=0 geloescht=3 sekunden=2\n");
  EXPECT_EQ(output.exitCode, 0) << output.err;
}

// A run without a summary line that began less than --laufzeit minutes ago (30 unless given)
// may still be running: no finding yet; after that it has no end.
TEST(LogReportToolTest, MonitorGivesARunTimeToEnd) {
  Installation installation;
  const std::string started = MinutesAgo(20) +
                              " Ladomat: Start Dateityp=MND Prozess=7 Version=1.1.0 "
                              "Optionen='keine' Quelldatei='in.mnd' Arbeitsdatei='in.wrk'\n";
  WriteFile(installation.log, RunAt(MinutesAgo(40), "IDN", 3, 0) + started);
  const std::string totals = " | laeufe=2 fehlgeschlagen=0 ohne_ende=0 geloescht=3 sekunden=2";
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{}, "LADOMAT OK - 2 Laeufe, 0 fehlgeschlagen, 0 ohne Ende, 1 laeuft (MND)" + totals},
      {{"--laufzeit", "21"},
       "LADOMAT OK - 2 Laeufe, 0 fehlgeschlagen, 0 ohne Ende, 1 laeuft (MND)" + totals},
      {{"--laufzeit", "19"},
       "LADOMAT CRITICAL - 2 Laeufe, 0 fehlgeschlagen, 1 ohne Ende (MND) | laeufe=2 "
       "fehlgeschlagen=0 ohne_ende=1 geloescht=3 sekunden=2"},
      {{"--laufzeit", "0"},
       "LADOMAT CRITICAL - 2 Laeufe, 0 fehlgeschlagen, 1 ohne Ende (MND) | laeufe=2 "
       "fehlgeschlagen=0 ohne_ende=1 geloescht=3 sekunden=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args = {"--log", "--monitor"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Output output = Tool(args, installation.bin);
    EXPECT_EQ(output.out, c.line + "\n");
    EXPECT_EQ(output.exitCode, StatusExitCode(c.line)) << output.err;
  }
}

// A check that cannot be made is UNKNOWN (3): its reason as the status line and on standard
// error, without the usage text.
TEST(LogReportToolTest, MonitorAWrongCallOrALogThatCannotBeReadIsUnknown) {
  Installation installation;
  WriteFile(installation.log, kStart + kEnd);
  const std::string folder = installation.dir / "Quarvelin_php";
  fs::create_directories(installation.dir / "Quarvelin_php/log/ordner.old");
  WriteFile(installation.dir / "Quarvelin_php/log/ordner.log", kStart + kEnd);
  std::string types = "(Dateitypen:";
  for (const std::string& code : testing_support::RegisteredTypeCodes()) types += " " + code;
  types += ")";
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const Case cases[] = {
      {{"--log", "--monitor", "--erwartet", "20P,XYZ"},
       "--erwartet: unbekannter Dateityp 'XYZ' " + types},
      {{"--log", "--monitor", "--erwartet", "20P,,KST"},
       "--erwartet: unbekannter Dateityp '' " + types},
      // A code as the log writes it, not an argument's first three characters.
      {{"--log", "--monitor", "--erwartet", "20PX"},
       "--erwartet: unbekannter Dateityp '20PX' " + types},
      {{"--log", "--monitor", "--erwartet"},
       "--erwartet braucht Dateitypen, z.B. --erwartet 20P,KST"},
      {{"--log", "--monitor", "--seit", "gestern"},
       "--seit braucht eine Zeit 'JJJJ-MM-TT hh:mm' (oder 'JJJJ-MM-TT', 'JJJJ-MM-TT hh:mm:ss')"},
      {{"--log", "--monitor", "--meldungen"}, "--meldungen gilt nicht mit --monitor"},
      {{"--log", "--monitor", "--laufzeit", "30m"},
       "--laufzeit braucht Minuten von 0 bis 10080, z.B. --laufzeit 30"},
      {{"--log", "--monitor", "--laufzeit", "10081"},
       "--laufzeit braucht Minuten von 0 bis 10080, z.B. --laufzeit 30"},
      {{"--log", "--monitor", "--laufzeit"},
       "--laufzeit braucht Minuten von 0 bis 10080, z.B. --laufzeit 30"},
      {{"--log", "--monitor", "--warnung"}, "unbekannte Option --warnung"},
      {{"--log", "--monitor", "a.log", "b.log"}, "--log liest eine Protokolldatei"},
      {{"--monitor"}, "--monitor gilt nur mit --log"},
      {{"--monitor", "--log", "fehlt.log"}, "fehlt.log kann nicht gelesen werden: Datei nicht "
       "gefunden"},
      {{"--monitor", "--log", folder}, folder + " kann nicht gelesen werden: ist ein Verzeichnis"},
      {{"--monitor", "--log", installation.dir / "Quarvelin_php/log/ordner.log"},
       (installation.dir / "Quarvelin_php/log/ordner.old") +
           " kann nicht gelesen werden: ist ein Verzeichnis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const Output output = Tool(c.args, installation.bin);
    EXPECT_EQ(output.exitCode, 3);
    EXPECT_EQ(output.out, "LADOMAT UNKNOWN - " + c.reason + "\n");
    EXPECT_EQ(output.err, "ladomat_check: " + c.reason + "\n");
  }
  // The report itself has no expected types and no run time.
  for (const auto& [option, value] : {std::pair{"--erwartet", "20P"}, {"--laufzeit", "20"}}) {
    const Output report = Tool({"--log", option, value}, installation.bin);
    EXPECT_EQ(report.exitCode, 2);
    EXPECT_EQ(report.out, "");
    EXPECT_TRUE(report.err.starts_with("ladomat_check: " + std::string(option) +
                                       " gilt nur mit --monitor\n"))
        << report.err;
  }
}

}  // namespace
