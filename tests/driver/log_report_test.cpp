// The morning report of ladomat_check --log: which runs a log holds, which of its lines belong
// to which run, and the report's lines and exit code, from logs as the program writes them
// (with and without tags, older versions' lines, lines that a killed run left).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/LogReport.h"

namespace {

using logreport::Log;
using logreport::LogReader;
using logreport::Run;

// Feeds every text to one LogReader in the given order and only then takes the log. A later text
// therefore continues the earlier one: a run begun in the first can end in the second, and a first
// line without a time stamp in the second joins the last line of the first, as
// TheOldLogBeforeTheLog expects.
Log Read(const std::vector<std::string>& files) {
  LogReader reader;
  for (const std::string& content : files) reader.Read(content);
  return reader.log();
}

// A week of the night runs of an installation: imports, a failure and its rerun with the work
// file, a threshold that stopped a sweep, a refused threshold, a run killed by the scheduler's
// time limit, a run without its source file, and last a run of an older version (its summary
// line holds no delivery, ZKO or rolled-back counts, its notes name no run).
const std::string kWeek =
    R"(2026-12-14 02:00:01 Ladomat: Start Dateityp=IDN Prozess=5120 Version=1.1.0 Optionen='keine' Quelldatei='E:\Import\idstamm.idn' Arbeitsdatei='E:\Import\idstamm.wrk'
2026-12-14 02:00:03 1523 von 1523 Datensaetze in Gzs301Asw eingefuegt
2026-12-14 02:00:03 Die Schnittstellendatei vom Dateityp 'IDN' wurde importiert!
2026-12-14 02:00:03 Ladomat: Ende Dateityp=IDN Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=1523 aktualisiert=1519 eingefuegt=4 geloescht=0 zko=0 fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=2 Prozess=5120
2026-12-14 03:00:01 Ladomat: Start Dateityp=20P Prozess=5121 Version=1.1.0 Optionen='/MAXDEL:10%' Quelldatei='E:\Import\mgsst20p.20p' Arbeitsdatei='E:\Import\mgsst20p.wrk'
2026-12-14 03:00:09 Ladomat: [20P 5121] Dateityp '20P': der Abgleich wuerde 4100 Zeilen loeschen, erlaubt sind hoechstens 10% von 20000 markierten Zeilen = 2000 (/MAXDEL). Import abgebrochen, nichts geaendert!
2026-12-14 03:00:09 Die Schnittstellendatei vom Dateityp '20P' konnte nicht importiert werden!
2026-12-14 03:00:09 Ladomat: Ende Dateityp=20P Ergebnis=zurueckgerollt Exitcode=95 Lieferung=Arbeitsdatei gelesen=15900 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 fehlerhaft=0 verworfen_aktualisiert=15800 verworfen_eingefuegt=100 verworfen_geloescht=4100 verworfen_zko=0 Versuche=1 Sekunden=8 Prozess=5121
2026-12-15 02:00:01 Ladomat: Start Dateityp=IDN Prozess=5133 Version=1.1.0 Optionen='keine' Quelldatei='E:\Import\idstamm.idn' Arbeitsdatei='E:\Import\idstamm.wrk'
2026-12-15 02:00:01 Falsche Satzlaenge! '4711      ...
' Laenge Soll/Ist (368/120)
2026-12-15 02:00:01 Ladomat: [IDN 5133] Falsche Satzlaenge in Zeile 1524 der Arbeitsdatei 'E:\Import\idstamm.wrk': Laenge Soll/Ist (368/120).
2026-12-15 02:00:41 Die Schnittstellendatei vom Dateityp 'IDN' konnte nicht importiert werden!
2026-12-15 02:00:41 Ladomat: Ende Dateityp=IDN Ergebnis=zurueckgerollt Exitcode=99 Lieferung=Arbeitsdatei gelesen=1524 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 fehlerhaft=1 verworfen_aktualisiert=1519 verworfen_eingefuegt=4 verworfen_geloescht=0 verworfen_zko=0 Versuche=5 Sekunden=40 Prozess=5133
2026-12-15 03:00:00 Ladomat: [20P 6001] Ungueltige Loeschgrenze '/MAXDEL:10' (erlaubt einmal /MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). Quelldatei='E:\Import\mgsst20p.20p'
2026-12-15 09:12:30 Ladomat: Start Dateityp=IDN Prozess=6120 Version=1.1.0 Optionen='keine' Quelldatei='E:\Import\idstamm.wrk' Arbeitsdatei='E:\Import\idstamm.wrk'
2026-12-15 09:12:32 1524 von 1524 Datensaetze in Gzs301Asw eingefuegt
2026-12-15 09:12:32 Die Schnittstellendatei vom Dateityp 'IDN' wurde importiert!
2026-12-15 09:12:32 Ladomat: Ende Dateityp=IDN Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=1524 aktualisiert=1519 eingefuegt=5 geloescht=0 zko=0 fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=2 Prozess=6120
2026-12-16 02:30:01 Ladomat: Start Dateityp=35P Prozess=7001 Version=1.1.0 Optionen='keine' Quelldatei='E:\Import\mgsst35p.35p' Arbeitsdatei='E:\Import\mgsst35p.wrk'
2026-12-16 02:30:02 812 von 812 Datensaetze in MGSST35P eingefuegt
2026-12-16 02:30:02 3 von 812 Datensaetze als Update GZS401ZLS eingefuegt
2026-12-16 02:30:02 Die Schnittstellendatei vom Dateityp '35P' wurde importiert!
2026-12-16 02:30:02 Ladomat: Ende Dateityp=35P Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=812 aktualisiert=809 eingefuegt=0 geloescht=2 zko=3 fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=1 Prozess=7001
2026-12-16 03:00:01 Ladomat: Start Dateityp=20P Prozess=7002 Version=1.1.0 Optionen='/MAXDEL:10%' Quelldatei='E:\Import\mgsst20p.20p' Arbeitsdatei='E:\Import\mgsst20p.wrk'
2026-12-17 02:00:01 Ladomat: Start Dateityp=MND Prozess=8001 Version=1.1.0 Optionen='keine' Quelldatei='E:\Import\mandant.mnd' Arbeitsdatei='E:\Import\mandant.wrk'
2026-12-17 02:00:01 Quelldatei auf Server nicht gefunden.
2026-12-17 02:00:01 Ladomat: [MND 8001] Die Quelldatei 'E:\Import\mandant.mnd' kann nicht in 'E:\Import\mandant.wrk' umbenannt werden: No such file or directory.
2026-12-17 02:00:01 Ladomat: Ende Dateityp=MND Ergebnis=abgebrochen Exitcode=90 Lieferung=keine gelesen=0 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 verworfen_zko=0 Versuche=0 Sekunden=0 Prozess=8001
2026-12-17 03:00:01 Ladomat: Start Dateityp=20P Prozess=8002 Version=1.1.0 Optionen='/MAXDEL:10%' Quelldatei='E:\Import\mgsst20p.20p' Arbeitsdatei='E:\Import\mgsst20p.wrk'
2026-12-17 03:00:41 Ladomat: Ende Dateityp=20P Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=20010 aktualisiert=19990 eingefuegt=20 geloescht=12 zko=0 fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=40 Prozess=8002
2026-12-18 02:00:01 Ladomat: Start Dateityp=KST Prozess=9001 Version=1.0.0 Optionen='keine' Quelldatei='E:\Import\kst.kst' Arbeitsdatei='E:\Import\kst.wrk'
2026-12-18 02:00:02 Fehler in SQL_Gzs120Kid_Write(): -1400
2026-12-18 02:00:42 Ladomat: Ende Dateityp=KST Ergebnis=zurueckgerollt Exitcode=99 gelesen=40 aktualisiert=38 eingefuegt=1 geloescht=0 fehlerhaft=1 Versuche=5 Sekunden=41 Prozess=9001
)";

// Splits the text at each '\n' and drops the newline. A last piece with no '\n' after it is not
// returned, so each raw string given here ends with a line break after its last row, and an empty
// text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // The search result is assigned in the condition and from then steps one past the newline, so
  // two newlines in a row give an empty line.
  for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos;
       from = end + 1) {
    lines.push_back(text.substr(from, end - from));
  }
  return lines;
}

// The column heading that begins every report that shows runs; with no run in the window the
// report is a single sentence instead, as the since test checks.
const std::string kHeader =
    "Beginn              Typ Prozess Ergebnis       Exit  gelesen aktualisiert eingefuegt "
    "geloescht    zko fehlerhaft Sekunden Quelldatei";
// The expected report row of each run of kWeek, in the order the runs began, so Rows picks them by
// index 0 to 9. Counts stand right-aligned under the heading. A dash stands where the log holds no
// value: the refused run, the run without end, and zko in the older version's summary. Only
// nonzero verworfen_ counts follow the source. Row 9 shows that older summary's aktualisiert=38
// eingefuegt=1 as verworfen_ counts with zeros in their columns, its run having been rolled back.
const std::vector<std::string> kWeekRows = Lines(
    R"(2026-12-14 02:00:01 IDN    5120 importiert        0     1523         1519          4         0      0          0        2 E:\Import\idstamm.idn
2026-12-14 03:00:01 20P    5121 zurueckgerollt   95    15900            0          0         0      0          0        8 E:\Import\mgsst20p.20p  verworfen_aktualisiert=15800 verworfen_eingefuegt=100 verworfen_geloescht=4100
2026-12-15 02:00:01 IDN    5133 zurueckgerollt   99     1524            0          0         0      0          1       40 E:\Import\idstamm.idn  verworfen_aktualisiert=1519 verworfen_eingefuegt=4
2026-12-15 03:00:00 20P    6001 abgewiesen       90        -            -          -         -      -          -        - E:\Import\mgsst20p.20p
2026-12-15 09:12:30 IDN    6120 importiert        0     1524         1519          5         0      0          0        2 E:\Import\idstamm.wrk
2026-12-16 02:30:01 35P    7001 importiert        0      812          809          0         2      3          0        1 E:\Import\mgsst35p.35p
2026-12-16 03:00:01 20P    7002 OHNE ENDE         -        -            -          -         -      -          -        - E:\Import\mgsst20p.20p
2026-12-17 02:00:01 MND    8001 abgebrochen      90        0            0          0         0      0          0        0 E:\Import\mandant.mnd
2026-12-17 03:00:01 20P    8002 importiert        0    20010        19990         20        12      0          0       40 E:\Import\mgsst20p.20p
2026-12-18 02:00:01 KST    9001 zurueckgerollt   99       40            0          0         0      -          1       41 E:\Import\kst.kst  verworfen_aktualisiert=38 verworfen_eingefuegt=1
)");

// Builds the expected report text: heading, then the chosen rows of kWeekRows, each with its line
// break. Every index must be below the ten rows, since operator[] checks nothing; the caller
// appends the totals line.
std::string Rows(const std::vector<std::size_t>& which) {
  std::string text = kHeader + "\n";
  for (std::size_t row : which) text += kWeekRows[row] + "\n";
  return text;
}

// Worked totals for the whole week: exit code 0 in rows 0, 4, 5 and 8. Rows 1, 2, 3, 7 and 9
// failed, so the refused run and the aborted one with Exitcode=90 count as failed too. Row 6 has
// no end. That makes 4 + 5 + 1 = 10 runs, and any run not ending with 0 makes the report's exit
// code 1.
TEST(LogReportTest, AWeekOfRunsOneLineEach) {
  // Default options, as used here, report every run of the log and no lines under the rows.
  const logreport::Report report = logreport::MakeReport(Read({kWeek}), {});
  EXPECT_EQ(report.text, Rows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) +
                             "Laeufe: 10, mit Exitcode 0: 4, fehlgeschlagen: 5, OHNE ENDE: 1\n");
  EXPECT_EQ(report.exitCode, 1);
}

TEST(LogReportTest, SinceShowsTheRunsThatBeganThenOrLater) {
  // A since text as a user would type it, the indexes of the rows expected for it, the totals line
  // and the report's exit code.
  struct Case {
    const char* since;
    std::vector<std::size_t> rows;
    const char* totals;
    int exitCode;
  };
  // With "09:12" rows 4 to 9 remain: 3 with exit 0 (4, 5, 8), 2 failed (7, 9) and 1 without end
  // (6). The totals line repeats the since stamp padded to seconds.
  const Case cases[] = {
      {"2026-12-15 09:12",
       {4, 5, 6, 7, 8, 9},
       "Laeufe seit 2026-12-15 09:12:00: 6, mit Exitcode 0: 3, fehlgeschlagen: 2, OHNE ENDE: 1\n",
       1},
      // To the second: the rerun began at 09:12:30.
      {"2026-12-15 09:12:31",
       {5, 6, 7, 8, 9},
       "Laeufe seit 2026-12-15 09:12:31: 5, mit Exitcode 0: 2, fehlgeschlagen: 2, OHNE ENDE: 1\n",
       1},
      // A run is counted by its beginning, not by its end.
      {"2026-12-17 03:00:02",
       {9},
       "Laeufe seit 2026-12-17 03:00:02: 1, mit Exitcode 0: 0, fehlgeschlagen: 1, OHNE ENDE: 0\n",
       1},
      {"2026-12-17",
       {7, 8, 9},
       "Laeufe seit 2026-12-17 00:00:00: 3, mit Exitcode 0: 1, fehlgeschlagen: 2, OHNE ENDE: 0\n",
       1},
  };
  // One log read once serves every case, since MakeReport takes the log by its argument and the
  // cases differ only in the options.
  const Log week = Read({kWeek});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    // SinceStamp turns the typed text into a full stamp with seconds, the form the totals line
    // repeats. The second member false keeps each run's lines out of the report, unlike the
    // messages test, which passes true.
    const std::string since = logreport::SinceStamp(c.since);
    const logreport::Report report = logreport::MakeReport(week, {since, false});
    EXPECT_EQ(report.text, Rows(c.rows) + c.totals);
    EXPECT_EQ(report.exitCode, c.exitCode);
  }
  // No run since then: nothing failed.
  const logreport::Report none =
      logreport::MakeReport(week, {logreport::SinceStamp("2026-12-19 00:00"), false});
  // With no run in the window the report is this one sentence with no heading, and the exit code
  // is 0 since no run shown failed.
  EXPECT_EQ(none.text, "Keine Laeufe im Protokoll seit 2026-12-19 00:00:00.\n");
  EXPECT_EQ(none.exitCode, 0);
}

TEST(LogReportTest, SinceTakesADayAMinuteOrASecond) {
  // Only a day, a day with hh:mm, or a day with hh:mm:ss with two-digit fields pass, padded to
  // seconds. A single-digit hour, another date order, month 13, hour 24, a 'T' separator, a
  // trailing space and empty input each give an empty result.
  const std::pair<const char*, const char*> cases[] = {
      {"2026-12-14", "2026-12-14 00:00:00"},
      {"2026-12-14 03:00", "2026-12-14 03:00:00"},
      {"2026-12-14 03:00:59", "2026-12-14 03:00:59"},
      {"2026-12-14 3:00", ""},
      {"14.12.2026 03:00", ""},
      {"2026-13-14 03:00", ""},
      {"2026-12-14 24:00", ""},
      {"2026-12-14T03:00", ""},
      {"2026-12-14 03:00 ", ""},
      {"", ""},
  };
  for (const auto& [given, stamp] : cases) {
    EXPECT_EQ(logreport::SinceStamp(given), stamp) << given;
  }
}

// Whether the report's exit code tells a monitoring job that something needs a look.
TEST(LogReportTest, ExitCodeIsZeroOnlyWhenEveryRunShownEndedWithZero) {
  // A start and a summary in the older format, with no Lieferung and no zko field, which is still
  // enough for a run that ended with Exitcode=0.
  const std::string start =
      "2026-12-14 02:00:01 Ladomat: Start Dateityp=20P Prozess=1 Version=1.1.0 "
      "Optionen='keine' Quelldatei='a.20p' Arbeitsdatei='a.wrk'\n";
  const std::string end =
      "2026-12-14 02:00:02 Ladomat: Ende Dateityp=20P Ergebnis=importiert Exitcode=0 "
      "gelesen=1 aktualisiert=1 eingefuegt=0 geloescht=0 fehlerhaft=0 Versuche=1 Sekunden=1 "
      "Prozess=1\n";
  // An empty log has no run and gives 0. A second start with no end, an untagged refusal that
  // names no run, and a summary line without Exitcode= each give 1.
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {start + end, 0},
      {start, 1},  // no end
      {start + end + start, 1},
      {"2026-12-14 02:00:01 Ladomat: Ungueltige Loeschgrenze '/maxdel:5' (erlaubt einmal "
       "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100).\n",
       1},
      // A summary line that names no exit code is no clean end.
      {start + "2026-12-14 02:00:02 Ladomat: Ende Dateityp=20P Ergebnis=importiert Prozess=1\n", 1},
  };
  for (const auto& [log, exitCode] : cases) {
    SCOPED_TRACE(log);
    EXPECT_EQ(logreport::MakeReport(Read({log}), {}).exitCode, exitCode);
  }
}

// ---- Which run a line belongs to ----

std::string Stamp(int second) {
  // Time stamps of one fixed minute with the second as two digits, so the helpers below build
  // lines whose order in time follows the seconds passed.
  char text[32];
  std::snprintf(text, sizeof text, "2026-12-14 02:00:%02d", second);
  return text;
}
// A log line in the program's shape: the 19-character stamp, a space, the message and a line
// break.
std::string Line(int second, const std::string& message) {
  return Stamp(second) + " " + message + "\n";
}
// A start line whose source is 'in.' plus the type; the expected rows show this text in the source
// column as in.20P or in.IDN.
std::string Start(int second, const std::string& type, int pid) {
  return Line(second, "Ladomat: Start Dateityp=" + type + " Prozess=" + std::to_string(pid) +
                          " Version=1.1.0 Optionen='keine' Quelldatei='in." + type +
                          "' Arbeitsdatei='in.wrk'");
}
// A summary line with Exitcode=0, gelesen=1, aktualisiert=1 and Sekunden=1, the values the
// expected "importiert" rows hold.
std::string End(int second, const std::string& type, int pid) {
  return Line(second, "Ladomat: Ende Dateityp=" + type +
                          " Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=1 "
                          "aktualisiert=1 eingefuegt=0 geloescht=0 zko=0 fehlerhaft=0 "
                          "verworfen_aktualisiert=0 verworfen_eingefuegt=0 "
                          "verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=1 "
                          "Prozess=" +
                          std::to_string(pid));
}
// The same lines with LADOMAT_LOG_TAG=1: the run's tag after the time stamp.
std::string Tagged(const std::string& line, const std::string& type, int pid) {
  // The stamp and its space take the first 20 characters, so the tag "[type pid] " goes right
  // after them; the line must hold at least 20 characters.
  return line.substr(0, 20) + "[" + type + " " + std::to_string(pid) + "] " + line.substr(20);
}

// The runs as "<pid> <result>[<message> ...]", the lines of no run as "ohne[...]"; a message
// without its time stamp and tag, start and summary lines left out.
std::string Attribution(const Log& log) {
  // Turns lines into the bracketed message list. It strips a leading stamp, then a tag directly
  // after it, skips start and summary lines, and joins the rest with single spaces.
  auto messages = [](const std::vector<std::string>& lines) {
    std::string text;
    for (std::string line : lines) {
      // Only a line longer than 20 characters with '-' at index 4 and a space at 19 counts as
      // stamped, so a continuation line without a stamp is kept whole.
      if (line.size() > 20 && line[4] == '-' && line[19] == ' ') line.erase(0, 20);
      // Only a tag right after the stamp, as Tagged writes it, is cut through its "] ". A note
      // such as "Ladomat: [IDN 2] b" keeps its tag because it begins with "Ladomat".
      if (!line.empty() && line[0] == '[') line.erase(0, line.find("] ") + 2);
      // Start and summary lines are left out, since the run's pid and result already stand for
      // them.
      if (line.starts_with("Ladomat: Start ") || line.starts_with("Ladomat: Ende ")) continue;
      text += (text.empty() ? "" : " ") + line;
    }
    return "[" + text + "]";
  };
  std::string text;
  for (const Run& run : log.runs) {
    // The result word is the summary's Ergebnis field, or "abgewiesen" for a refusal. A run
    // without end gets "OHNE-ENDE" as one word, so the expected strings stay split by single
    // spaces.
    const std::string result = run.end == Run::End::kSummary   ? run.Field("Ergebnis")
                               : run.end == Run::End::kRefused ? "abgewiesen"
                                                               : "OHNE-ENDE";
    // run.pid is text; a refusal that names no run shows "-" there.
    text += run.pid + " " + result + messages(run.lines) + " ";
  }
  // Lines of no run follow all runs as "ohne[...]", even those that stood between runs in the log.
  std::vector<std::string> unattributed;
  for (const logreport::Line& line : log.unattributed) unattributed.push_back(line.text);
  return text + "ohne" + messages(unattributed);
}

TEST(LogReportTest, EveryLineGoesToTheRunThatWroteIt) {
  struct Case {
    const char* name;
    std::string log;
    const char* runs;
  };
  // Worked cases: in "two runs, untagged" the line at second 3 falls while both runs are open and
  // goes to no run, while the one at 5, after run 1 ended, goes to run 2. In "killed run, another
  // type starts" b stays unattributed because 20P 1 and IDN 2 were both open, and the start of 20P
  // 3 closes run 1 without end. In "a run of the type started by hand" b goes to run 2 alone, yet
  // run 1's own summary still closes run 1.
  const Case cases[] = {
      {"one run",
       Line(0, "vorher") + Start(1, "20P", 1) + Line(2, "a") + End(3, "20P", 1) + Line(4, "danach"),
       "1 importiert[a] ohne[vorher danach]"},
      // While two runs are open, an untagged line could be either's.
      {"two runs, untagged",
       Start(0, "20P", 1) + Line(1, "a") + Start(2, "IDN", 2) + Line(3, "a oder b") +
           End(4, "20P", 1) + Line(5, "b") + End(6, "IDN", 2),
       "1 importiert[a] 2 importiert[b] ohne[a oder b]"},
      {"two runs, tagged",
       Tagged(Start(0, "20P", 1), "20P", 1) + Tagged(Line(1, "a"), "20P", 1) +
           Tagged(Start(2, "IDN", 2), "IDN", 2) + Tagged(Line(3, "b"), "IDN", 2) +
           Tagged(Line(4, "a2"), "20P", 1) + Tagged(End(5, "20P", 1), "20P", 1) +
           Tagged(Line(6, "b2"), "IDN", 2) + Tagged(End(7, "IDN", 2), "IDN", 2),
       "1 importiert[a a2] 2 importiert[b b2] ohne[]"},
      // An untagged log whose notes name their run.
      {"notes name their run",
       Start(0, "20P", 1) + Start(1, "IDN", 2) + Line(2, "Ladomat: [IDN 2] b") +
           Line(3, "Ladomat: [20P 1] a") + End(4, "20P", 1) + End(5, "IDN", 2),
       "1 importiert[Ladomat: [20P 1] a] 2 importiert[Ladomat: [IDN 2] b] ohne[]"},
      // The second line of a message that quotes a record has no time stamp.
      {"continuation",
       Start(0, "20P", 1) + Line(1, "Falsche Satzlaenge! 'x") + "' Laenge Soll/Ist (272/3)\n" +
           End(2, "20P", 1),
       "1 importiert[Falsche Satzlaenge! 'x ' Laenge Soll/Ist (272/3)] ohne[]"},
      {"continuation of a line of no run",
       Start(0, "20P", 1) + Start(1, "IDN", 2) + Line(2, "Falsche Satzlaenge! 'x") + "'\n" +
           Line(3, "Ladomat: [IDN 2] b") + "'\n" + End(4, "20P", 1) + End(5, "IDN", 2),
       "1 importiert[] 2 importiert[Ladomat: [IDN 2] b '] ohne[Falsche Satzlaenge! 'x ']"},
      // The task of a type runs once at a time: its next run means the killed one ended.
      {"killed run, its type starts again",
       Start(0, "20P", 1) + Line(1, "a") + Start(2, "20P", 2) + Line(3, "b") + End(4, "20P", 2),
       "1 OHNE-ENDE[a] 2 importiert[b] ohne[]"},
      {"killed run, another type starts",
       Start(0, "20P", 1) + Line(1, "a") + Start(2, "IDN", 2) + Line(3, "b") + End(4, "IDN", 2) +
           Start(5, "20P", 3) + Line(6, "c") + End(7, "20P", 3),
       "1 OHNE-ENDE[a] 2 importiert[] 3 importiert[c] ohne[b]"},
      // Two runs of one type after all (one started by hand): the summary line still ends
      // the first.
      {"a run of the type started by hand",
       Start(0, "20P", 1) + Start(1, "20P", 2) + Line(2, "b") + End(3, "20P", 1) + Line(4, "b2") +
           End(5, "20P", 2),
       "1 importiert[] 2 importiert[b b2] ohne[]"},
      // A process id recurs only after its run ended.
      {"process id again",
       Start(0, "20P", 1) + Line(1, "a") + Start(2, "IDN", 1) + Line(3, "b") + End(4, "IDN", 1),
       "1 OHNE-ENDE[a] 1 importiert[b] ohne[]"},
      // Its start line stands in the rotated old log.
      {"start line not in the log",
       Tagged(Line(0, "a"), "20P", 1) + End(1, "20P", 1) + End(2, "IDN", 2),
       "1 importiert[a] 2 importiert[] ohne[]"},
      {"threshold refusals",
       Line(0,
            "Ladomat: [20P 1] Ungueltige Loeschgrenze '/MAXDEL' (erlaubt einmal "
            "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). "
            "Quelldatei='a.20p'") +
           Tagged(Line(1,
                       "Ladomat: Ungueltige Loeschgrenze '20P/MAXDEL:5' (erlaubt einmal "
                       "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). "
                       "Quelldatei='b.20p'"),
                  "20P", 2) +
           Line(2,
                "Ladomat: Ungueltige Loeschgrenze '/maxdel:x' (erlaubt einmal "
                "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100).") +
           Start(3, "20P", 4) + End(4, "20P", 4),
       "1 abgewiesen[Ladomat: [20P 1] Ungueltige Loeschgrenze '/MAXDEL' (erlaubt einmal "
       "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). "
       "Quelldatei='a.20p'] "
       "2 abgewiesen[Ladomat: Ungueltige Loeschgrenze '20P/MAXDEL:5' (erlaubt einmal "
       "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). Quelldatei='b.20p'] "
       "- abgewiesen[Ladomat: Ungueltige Loeschgrenze '/maxdel:x' (erlaubt einmal "
       "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100).] "
       "4 importiert[] ohne[]"},
  };
  // In "start line not in the log" a run is built from its summary and takes the tagged line
  // before it. In "threshold refusals" each refusal is a run of its own: its pid comes from a tag
  // inside the message, from a tag after the stamp, or is "-" when neither names one. The quoted
  // option '20P/MAXDEL:5' names no run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Attribution(Read({c.log})), c.runs);
  }
}

// ---- What a log can hold besides whole lines ----

std::string Runs(const Log& log) {
  // Each run as its report row from RunLine, one per line, with no heading and no totals.
  std::string text;
  for (const Run& run : log.runs) text += logreport::RunLine(run) + "\n";
  return text;
}

// In the expected rows, the begin is the start line's second and the source comes from its
// Quelldatei.
TEST(LogReportTest, ToleratesWhatKilledRunsAndOtherSystemsLeave) {
  const std::string start = Start(0, "20P", 12);
  const std::string end = End(1, "20P", 12);
  // A complete IDN run at seconds 5 and 6, put after the damage to show that the run which follows
  // is still read.
  const std::string next = Start(5, "IDN", 2) + End(6, "IDN", 2);
  const std::string ended =
      R"(2026-12-14 02:00:00 20P      12 importiert        0        1            1          0         0      0          0        1 in.20P
)";
  const std::string unended =
      R"(2026-12-14 02:00:00 20P      12 OHNE ENDE         -        -            -          -         -      -          -        - in.20P
)";
  const std::string nextRun =
      R"(2026-12-14 02:00:05 IDN       2 importiert        0        1            1          0         0      0          0        1 in.IDN
)";
  // Puts '\r' before each '\n'. The inserted character moves the '\n' to at + 1, so the next
  // search starts at at + 2.
  auto crlf = [](std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
      text.insert(at, "\r");
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string log;
    std::string runs;
  };
  // Worked cuts: end.substr(0, size - 2) drops the line break and the last digit of "Prozess=12",
  // and the run is expected without end. start.substr(0, 60) stops just after "Prozess=12 " and
  // the V of Version, and then no row of pid 12 is expected at all. A summary that lacks only its
  // final line break still leaves its run unended. A stampless line before any run and a bare
  // stamp change nothing.
  const Case cases[] = {
      {"CR LF", crlf(start + end + next), ended + nextRun},
      // The summary line half written when the run was killed, at the end of the log (or
      // still being written), or followed by the next message on the same line; here cut
      // in the middle of its process id.
      {"half a summary line at the end", start + end.substr(0, end.size() - 2), unended},
      {"half a summary line, the next run behind it", start + end.substr(0, end.size() - 2) + next,
       unended + nextRun},
      {"half a start line, the next run behind it", start.substr(0, 60) + next, nextRun},
      // A power loss leaves NUL bytes where the file system had not written yet.
      {"NUL bytes", start + std::string(300, '\0') + next, unended + nextRun},
      {"lines of another program", "Logdatei voll\n" + start + "2026-12-14 02:00:00\n" + end,
       ended},
      {"summary line without a line break", start + end.substr(0, end.size() - 1), unended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Runs(Read({c.log})), c.runs);
  }
}

// A path longer than a log line can hold, and a start line and a refusal line cut the way the log
// cuts them.
TEST(LogReportTest, ASourcePathCutWithItsLineEndsInDots) {
  const std::string path = "E:\\Import\\" + std::string(500, 'x') + ".20p";
  // The log cuts its lines at 503 characters.
  const std::string start = Line(0,
                                 "Ladomat: Start Dateityp=20P Prozess=1 Version=1.1.0 "
                                 "Optionen='keine' Quelldatei='" +
                                     path + "' Arbeitsdatei='x.wrk'")
                                .substr(0, 503) +
                            "\n";
  const std::string refusal =
      Line(1,
           "Ladomat: [20P 2] Ungueltige Loeschgrenze '/MAXDEL' (erlaubt einmal "
           "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). Quelldatei='" +
               path + "'")
          .substr(0, 503) +
      "\n";
  // The third refusal's source "a b.20p" holds a space and ends in its closing quote, so it is
  // read whole and not marked as cut.
  const Log log = Read({start + refusal +
                        Line(2,
                             "Ladomat: [20P 3] Ungueltige Loeschgrenze "
                             "'x' (...). Quelldatei='a b.20p'")});
  // ASSERT stops the test here when the count differs, before runs[2] below is read.
  ASSERT_EQ(log.runs.size(), 3u);
  // For the cut start line and the cut refusal: sourceCut is set, the source read is a prefix of
  // the path, and the report row ends with the x's followed by "...".
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(log.runs[i].sourceCut);
    EXPECT_TRUE(path.starts_with(log.runs[i].source)) << log.runs[i].source;
    EXPECT_TRUE(logreport::RunLine(log.runs[i]).ends_with("xxx...")) << i;
  }
  EXPECT_EQ(log.runs[2].source, "a b.20p");
  EXPECT_FALSE(log.runs[2].sourceCut);
}

// The rotated old log holds the start of a run that ended after the rotation.
TEST(LogReportTest, TheOldLogBeforeTheLog) {
  // The old log leaves two runs open and ends with a record message cut before its line break; the
  // log goes on with that message's second line.
  const std::string old =
      Start(0, "20P", 1) + Line(1, "a") + Start(2, "IDN", 2) + Line(3, "Falsche Satzlaenge! 'x");
  const std::string log = "' Laenge\n" + Line(4, "b") + End(5, "IDN", 2) + End(6, "20P", 1);
  // The continuation joins the old log's last line, which fell while both runs were open, so both
  // parts and b go to no run. The line a, written before IDN started, is run 1's.
  EXPECT_EQ(Attribution(Read({old, log})),
            "1 importiert[a] 2 importiert[] ohne[Falsche Satzlaenge! 'x ' Laenge b]");
  // Without it: the runs from their summary lines, shown at their time, without source.
  EXPECT_EQ(
      Runs(Read({log})),
      R"(2026-12-14 02:00:05 IDN       2 importiert        0        1            1          0         0      0          0        1 -
2026-12-14 02:00:06 20P       1 importiert        0        1            1          0         0      0          0        1 -
)");
}

TEST(LogReportTest, MessagesShowEachRunsLinesAndTheLinesOfNoRun) {
  const std::string log = Line(0, "vorher") + Start(1, "20P", 1) + Line(2, "a\tb") +
                          Start(3, "IDN", 2) + Line(4, "a oder b") + End(5, "20P", 1) +
                          "2026-12-14 02:00:06 [IDN 2] Datenbankverbindung fehlgeschlagen\n";
  // Options {"", true}: every run, each row followed by its lines.
  const logreport::Report report = logreport::MakeReport(Read({log}), {"", true});
  const std::string ended =
      R"(2026-12-14 02:00:01 20P       1 importiert        0        1            1          0         0      0          0        1 in.20P
)";
  const std::string unended =
      R"(2026-12-14 02:00:03 IDN       2 OHNE ENDE         -        -            -          -         -      -          -        - in.IDN
)";
  // Each row is followed by its lines, start and summary included, indented four spaces, with a
  // tab shown as \t. Run 2's row comes after run 1's lines because rows keep the order of the
  // starts. Then come the totals and, last, the lines of no run: "vorher" before any start and "a
  // oder b" while both runs were open.
  EXPECT_EQ(report.text,
            kHeader + "\n" + ended +           //
                "    " + Start(1, "20P", 1) +  //
                "    2026-12-14 02:00:02 a\\tb\n" + "    " + End(5, "20P", 1) + unended + "    " +
                Start(3, "IDN", 2) +
                "    2026-12-14 02:00:06 [IDN 2] Datenbankverbindung fehlgeschlagen\n" +
                "Laeufe: 2, mit Exitcode 0: 1, fehlgeschlagen: 0, OHNE ENDE: 1\n" +
                "Zeilen ohne Lauf:\n" + "    2026-12-14 02:00:00 vorher\n" +
                "    2026-12-14 02:00:04 a oder b\n");
  // Since: a line of no run counts by its time too.
  const logreport::Report since = logreport::MakeReport(Read({log}), {"2026-12-14 02:00:02", true});
  // With since at second 2, "vorher" at second 0 drops out of the last part, while "a oder b" at
  // second 4 stays.
  EXPECT_TRUE(since.text.ends_with("Zeilen ohne Lauf:\n    2026-12-14 02:00:04 a oder b\n"))
      << since.text;
}

// ---- One status for monitoring ----

// A summary line of a run that ended with exitCode (no "Exitcode=" field when it is "").
std::string Ended(int second, const std::string& type, int pid, const std::string& result,
                  const std::string& exitCode, int deleted = 0, int seconds = 1) {
  // An empty exitCode leaves out the field. deleted and seconds fill geloescht and Sekunden, which
  // the status line sums.
  return Line(second, "Ladomat: Ende Dateityp=" + type + " Ergebnis=" + result +
                          (exitCode.empty() ? "" : " Exitcode=" + exitCode) +
                          " Lieferung=keine gelesen=1 aktualisiert=1 eingefuegt=0 geloescht=" +
                          std::to_string(deleted) +
                          " zko=0 fehlerhaft=0 verworfen_aktualisiert=0 verworfen_eingefuegt=0 "
                          "verworfen_geloescht=0 verworfen_zko=0 Versuche=1 Sekunden=" +
                          std::to_string(seconds) + " Prozess=" + std::to_string(pid));
}
// Start at second and summary at second + 1. The code "0" reads importiert, "90" abgebrochen and
// any other code zurueckgerollt, matching the result words of the week's log.
std::string WholeRun(int second, const std::string& type, int pid, const std::string& exitCode,
                int deleted = 0, int seconds = 1) {
  const std::string result = exitCode == "0"    ? "importiert"
                             : exitCode == "90" ? "abgebrochen"
                                                : "zurueckgerollt";
  return Start(second, type, pid) + Ended(second + 1, type, pid, result, exitCode, deleted, seconds);
}
// A tagged refusal of an invalid threshold, which forms a run of its own with no start or summary
// line.
std::string Refused(int second, const std::string& type, int pid) {
  return Line(second, "Ladomat: [" + type + " " + std::to_string(pid) +
                          "] Ungueltige Loeschgrenze '/MAXDEL=5' (erlaubt einmal "
                          "/MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent von 0 bis 100). "
                          "Quelldatei='in.20p'");
}

// The levels these cases show: OK and exit 0 when every run ended with 0 and every expected type
// ran. WARNING and 1 when the findings are codes 90 or 95 alone. CRITICAL and 2 for code 99, a run
// without end, a summary without exit code (shown as "-"), or an expected type with no run.
TEST(LogReportTest, MonitorStatusTellsWhatNeedsALook) {
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> expected;  // --erwartet
    std::string line;
    int exitCode;
  };
  // The part after '|' when nothing ran, used for the empty log with an expected type.
  const std::string zero = " | laeufe=0 fehlgeschlagen=0 ohne_ende=0 geloescht=0 sekunden=0";
  // Worked sums: "imported" deletes 12 + 3 = 15 rows in 40 + 1 = 41 seconds. "failed" names each
  // type and code once, so "KST 99" covers two runs, and adds 1 + 41 + 1 = 43 seconds. A refusal
  // counts as a run of its type with code 90 and 0 seconds, so it meets an expected 20P. Expected
  // types without a run are named in the order given: KST, MND.
  const Case cases[] = {
      {"no run", "", {}, "LADOMAT OK - 0 Laeufe, 0 fehlgeschlagen, 0 ohne Ende | laeufe=0 "
       "fehlgeschlagen=0 ohne_ende=0 geloescht=0 sekunden=0", 0},
      {"imported", WholeRun(0, "20P", 1, "0", 12, 40) + WholeRun(2, "KST", 2, "0", 3, 1), {"20P", "KST"},
       "LADOMAT OK - 2 Laeufe, 0 fehlgeschlagen, 0 ohne Ende | laeufe=2 fehlgeschlagen=0 "
       "ohne_ende=0 geloescht=15 sekunden=41", 0},
      // Nothing changed, the delivery waits.
      {"stopped by its threshold", WholeRun(0, "20P", 1, "0") + WholeRun(2, "20P", 2, "95"), {},
       "LADOMAT WARNING - 2 Laeufe, 1 fehlgeschlagen (20P 95), 0 ohne Ende | laeufe=2 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden=2", 1},
      {"no delivery", WholeRun(0, "MND", 1, "90"), {},
       "LADOMAT WARNING - 1 Lauf, 1 fehlgeschlagen (MND 90), 0 ohne Ende | laeufe=1 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden=1", 1},
      {"threshold refused", Refused(0, "20P", 1), {"20P"},
       "LADOMAT WARNING - 1 Lauf, 1 fehlgeschlagen (20P 90), 0 ohne Ende | laeufe=1 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden=0", 1},
      {"failed", WholeRun(0, "20P", 1, "95") + WholeRun(2, "KST", 2, "99", 0, 41) + WholeRun(4, "KST", 3, "99"),
       {},
       "LADOMAT CRITICAL - 3 Laeufe, 3 fehlgeschlagen (20P 95, KST 99), 0 ohne Ende | laeufe=3 "
       "fehlgeschlagen=3 ohne_ende=0 geloescht=0 sekunden=43", 2},
      {"no summary line", WholeRun(0, "20P", 1, "95") + Start(2, "IDN", 2) + Start(3, "KST", 3), {},
       "LADOMAT CRITICAL - 3 Laeufe, 1 fehlgeschlagen (20P 95), 2 ohne Ende (IDN, KST) | "
       "laeufe=3 fehlgeschlagen=1 ohne_ende=2 geloescht=0 sekunden=1", 2},
      {"a summary line without its exit code",
       Start(0, "KST", 1) + Ended(1, "KST", 1, "importiert", ""), {},
       "LADOMAT CRITICAL - 1 Lauf, 1 fehlgeschlagen (KST -), 0 ohne Ende | laeufe=1 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden=1", 2},
      // A job that did not run.
      {"expected, no run", WholeRun(0, "20P", 1, "0") + Refused(2, "35P", 2), {"KST", "20P", "MND"},
       "LADOMAT CRITICAL - 2 Laeufe, 1 fehlgeschlagen (35P 90), 0 ohne Ende, erwartet ohne "
       "Lauf: KST, MND | laeufe=2 fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden=1", 2},
      {"expected, empty log", "", {"KST"},
       "LADOMAT CRITICAL - 0 Laeufe, 0 fehlgeschlagen, 0 ohne Ende, erwartet ohne Lauf: KST" +
           zero, 2},
      // The line stays one line of ASCII, its text before the '|'.
      {"a type the log holds as it came", Start(0, "A|\xC3\x84", 1) + Start(1, "B\tC", 2), {},
       "LADOMAT CRITICAL - 2 Laeufe, 0 fehlgeschlagen, 2 ohne Ende (A\\x7C\\xC3\\x84, B\\x09C) "
       "| laeufe=2 fehlgeschlagen=0 ohne_ende=2 geloescht=0 sekunden=0", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The status options are since, the expected types and the running stamp; since and running
    // stay empty here.
    const logreport::Status status = logreport::MakeStatus(Read({c.log}), {"", c.expected, ""});
    EXPECT_EQ(status.line, c.line);
    EXPECT_EQ(status.exitCode, c.exitCode);
  }
  // The line names ten of a kind, whatever a log holds, and counts the others.
  std::string twelve;
  // Twelve runs of the types T10 to T21, none ended: the line names the first ten and counts the
  // last two.
  for (int i = 0; i < 12; ++i) twelve += Start(i, "T" + std::to_string(10 + i), i + 1);
  const logreport::Status status = logreport::MakeStatus(Read({twelve}), {"", {}, ""});
  EXPECT_EQ(status.line,
            "LADOMAT CRITICAL - 12 Laeufe, 0 fehlgeschlagen, 12 ohne Ende (T10, T11, T12, T13, "
            "T14, T15, T16, T17, T18, T19 und 2 weitere) | laeufe=12 fehlgeschlagen=0 "
            "ohne_ende=12 geloescht=0 sekunden=0");
}

// Only the runs that began in the window count, for the status and for the expected types.
TEST(LogReportTest, MonitorStatusCountsTheRunsOfTheWindow) {
  // A KST run at seconds 0 to 1 with code 99, an IDN run started at 2 without end, and a 20P run
  // at 10 to 11 with code 0; each summary holds Sekunden=1.
  const Log log = Read({WholeRun(0, "KST", 1, "99") + Start(2, "IDN", 2) + WholeRun(10, "20P", 3, "0")});
  struct Case {
    int since;
    std::vector<std::string> expected;
    const char* line;
    int exitCode;
  };
  // From second 0 all three runs count, with 1 + 1 = 2 seconds. From 2 the KST run, begun at 0,
  // drops out. From 3 only 20P remains, so an expected KST is missing even though the log holds a
  // KST run.
  const Case cases[] = {
      {0, {}, "LADOMAT CRITICAL - 3 Laeufe, 1 fehlgeschlagen (KST 99), 1 ohne Ende (IDN) | "
       "laeufe=3 fehlgeschlagen=1 ohne_ende=1 geloescht=0 sekunden=2", 2},
      {2, {}, "LADOMAT CRITICAL - 2 Laeufe, 0 fehlgeschlagen, 1 ohne Ende (IDN) | laeufe=2 "
       "fehlgeschlagen=0 ohne_ende=1 geloescht=0 sekunden=1", 2},
      {3, {"20P"}, "LADOMAT OK - 1 Lauf, 0 fehlgeschlagen, 0 ohne Ende | laeufe=1 "
       "fehlgeschlagen=0 ohne_ende=0 geloescht=0 sekunden=1", 0},
      {3, {"20P", "KST"}, "LADOMAT CRITICAL - 1 Lauf, 0 fehlgeschlagen, 0 ohne Ende, erwartet "
       "ohne Lauf: KST | laeufe=1 fehlgeschlagen=0 ohne_ende=0 geloescht=0 sekunden=1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.since);
    const logreport::Status status = logreport::MakeStatus(log, {Stamp(c.since), c.expected, ""});
    EXPECT_EQ(status.line, c.line);
    EXPECT_EQ(status.exitCode, c.exitCode);
  }
}

// A run without a summary line that began since the time given may still be running: it is
// named, no finding of its own, and no run without an end.
TEST(LogReportTest, MonitorStatusNamesTheRunsThatMayStillRun) {
  // A 20P run at seconds 0 to 1 with code 95, then IDN, KST and MND started at 5, 10 and 11 with
  // no summary.
  const Log log = Read({WholeRun(0, "20P", 1, "95") + Start(5, "IDN", 2) + Start(10, "KST", 3) +
                        Start(11, "MND", 4)});
  // The running stamp splits the runs without end. Those begun at or after it count as running
  // ("laufen", or "laeuft" for one) rather than as without end, yet stay among the runs counted.
  // At second 6 KST and MND run and IDN is without end. At 5 all three run, only the 95 remains,
  // and the level falls to WARNING. At 11 only MND runs.
  const std::pair<std::string, std::string> cases[] = {
      {"", "LADOMAT CRITICAL - 4 Laeufe, 1 fehlgeschlagen (20P 95), 3 ohne Ende (IDN, KST, MND) | "
           "laeufe=4 fehlgeschlagen=1 ohne_ende=3 geloescht=0 sekunden=1"},
      {Stamp(6), "LADOMAT CRITICAL - 4 Laeufe, 1 fehlgeschlagen (20P 95), 1 ohne Ende (IDN), 2 "
                 "laufen (KST, MND) | laeufe=4 fehlgeschlagen=1 ohne_ende=1 geloescht=0 "
                 "sekunden=1"},
      {Stamp(5), "LADOMAT WARNING - 4 Laeufe, 1 fehlgeschlagen (20P 95), 0 ohne Ende, 3 laufen "
                 "(IDN, KST, MND) | laeufe=4 fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden=1"},
      {Stamp(11), "LADOMAT CRITICAL - 4 Laeufe, 1 fehlgeschlagen (20P 95), 2 ohne Ende (IDN, KST), "
                  "1 laeuft (MND) | laeufe=4 fehlgeschlagen=1 ohne_ende=2 geloescht=0 sekunden=1"},
  };
  for (const auto& [running, line] : cases) {
    SCOPED_TRACE(running);
    const logreport::Status status = logreport::MakeStatus(log, {"", {}, running});
    EXPECT_EQ(status.line, line);
    // The expected exit code follows the level, 1 for WARNING and 2 otherwise, since every case
    // here has a finding.
    EXPECT_EQ(status.exitCode, line.starts_with("LADOMAT WARNING") ? 1 : 2);
  }
}

}  // namespace
