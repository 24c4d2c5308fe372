// The Windows build, run under wine against the private MariaDB server through wine's ODBC:
// what Windows does differently (CR LF in the interface files, the log and the console;
// drive paths, blanks and code pages in file names) and what a job relies on (exit codes,
// all or nothing, the log rotation). What the program does with a file is the Linux build's,
// which the other tests pin down; so most cases here give both builds the same input and
// expect the same outcome. Set LADOMAT_WINE_EXE to run them (see tests/common/Wine.h).
#include "tests/common/Wine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "support/Log.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/WorkTree.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing_support::FileExists;
using testing_support::MariaDbServer;
using testing_support::Program;
using testing_support::ReadFile;
using testing_support::WithCrLf;
using testing_support::WorkTree;
using Files = std::map<std::string, std::string>;
using Args = std::vector<std::string>;

std::string WithoutCr(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  }
  return out;
}

// Whether every line break of the text is CR LF.
bool OnlyCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// One run of a build in a fresh working tree that reaches the server.
struct Outcome {
  int exitCode;
  std::string output;
  std::string log;                    // as written
  std::vector<std::string> messages;  // its lines without time stamps
  std::string tables;                 // the server's snapshot after the run
};

Outcome RunBuild(const Program& program, const Files& files, const Args& args,
                 const std::string& dsn = testing_support::SharedMariaDb().dsn()) {
  const MariaDbServer& server = testing_support::SharedMariaDb();
  WorkTree tree(program);
  tree.WriteConfig(server.user(), server.password(), "ORACLE", dsn);
  for (const auto& [name, content] : files) tree.Put(name, content);
  WorkTree::Result result = tree.Run(args, server.OdbcEnv());
  const std::string log = tree.LogText();
  return {result.exitCode, result.output, log, testing_support::LogMessagesOf(log),
          server.Snapshot()};
}

const Program& Windows() { return testing_support::Wine().program; }

TEST(WineTest, UsageAndExit90AsOnLinux) {
  LADOMAT_REQUIRE_WINE();
  for (const Args& args : {Args{}, Args{"in.20p"}}) {
    SCOPED_TRACE(args.size());
    WorkTree windowsTree(Windows());
    WorkTree linuxTree;
    WorkTree::Result onWindows = windowsTree.Run(args);
    WorkTree::Result onLinux = linuxTree.Run(args);
    EXPECT_EQ(onWindows.exitCode, 90);
    // The console is written in text mode: CR LF.
    EXPECT_THAT(onWindows.output, HasSubstr("\r\n"));
    EXPECT_TRUE(OnlyCrLf(onWindows.output)) << onWindows.output;
    EXPECT_EQ(WithoutCr(onWindows.output), onLinux.output);
    EXPECT_FALSE(FileExists(windowsTree.LogPath()));
  }
}

// The ends a job tests for, from the same state and the same input on both builds.
struct Failure {
  const char* name;
  Files files;
  Args args;
  int exitCode;
  const char* lastMessage;
};

TEST(WineTest, FailingRunsEndAsOnLinuxAndLeaveTheTablesAsTheyWere) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  ASSERT_TRUE(server.RunSql(
      "insert into MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
      "('TERM0','01','A','12345','0600','0000','2020-01-01 00:00:00'),"
      "('ALT','01','A','12345','0600','0000','2020-01-01 00:00:00');"));
  const std::string before = server.Snapshot();
  // Three good records, then one a character short: each attempt writes three rows and
  // stops on the fourth.
  const std::string wrongLength =
      WithCrLf(testing_support::Records20P(3) + testing_support::Records20P(1).substr(1));
  const Failure failures[] = {
      {"no source file",
       {},
       {"fehlt.20p", "20P"},
       90,
       "Ladomat: [20P <pid>] Die Quelldatei 'fehlt.20p' kann nicht in 'fehlt.wrk' umbenannt werden: No such "
       "file or directory."},
      // The work file of an earlier run stays when no source replaces it.
      {"no source file, an earlier work file",
       {{"fehlt.wrk", wrongLength}},
       {"fehlt.20p", "20P"},
       90,
       "Ladomat: [20P <pid>] Die Quelldatei 'fehlt.20p' kann nicht in 'fehlt.wrk' umbenannt werden: No such "
       "file or directory. Die Arbeitsdatei 'fehlt.wrk' eines frueheren Laufs bleibt erhalten."},
      {"unknown file type",
       {{"in.20p", wrongLength}},
       {"in.20p", "2"},
       90,
       "unbekannter Dateityp 2!"},
      {"wrong record length",
       {{"in.20p", wrongLength}},
       {"in.20p", "20p"},
       99,
       "Die Schnittstellendatei vom Dateityp '20P' konnte nicht importiert werden!"},
  };
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.name);
    Outcome onLinux = RunBuild(testing_support::NativeProgram(), failure.files, failure.args);
    Outcome onWindows = RunBuild(Windows(), failure.files, failure.args);
    EXPECT_EQ(onWindows.exitCode, failure.exitCode) << onWindows.output << onWindows.log;
    EXPECT_EQ(onLinux.exitCode, failure.exitCode) << onLinux.output << onLinux.log;
    ASSERT_FALSE(onWindows.messages.empty());
    EXPECT_EQ(onWindows.messages.back(), failure.lastMessage);
    EXPECT_EQ(onWindows.messages, onLinux.messages);
    EXPECT_TRUE(OnlyCrLf(onWindows.log)) << onWindows.log;
    EXPECT_EQ(onWindows.tables, before);
    EXPECT_EQ(onLinux.tables, before);
  }
}

TEST(WineTest, EveryFileTypeImportsFromCrLfAsOnLinux) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  const std::string empty = server.Snapshot();
  for (const import::RegisteredType& registered : import::FileTypes()) {
    const std::string type(registered.code());
    SCOPED_TRACE(type);
    const std::string name = testing_support::SampleName(type);
    const std::string sample = testing_support::SamplePath(type);
    // Whatever a sample needs beyond its own table.
    const std::string setup = testing_support::SetupSql(type);
    if (!FileExists(sample)) {
      ADD_FAILURE() << sample << " is missing";
      continue;
    }
    const Files files = {{name, WithCrLf(ReadFile(sample))}};
    std::vector<Outcome> outcomes;
    for (const Program& program : {testing_support::NativeProgram(), Windows()}) {
      ASSERT_TRUE(server.ResetTables());
      if (!setup.empty()) {
        ASSERT_TRUE(server.RunSql(setup));
      }
      outcomes.push_back(RunBuild(program, files, {name, type}));
    }
    const Outcome& onLinux = outcomes[0];
    const Outcome& onWindows = outcomes[1];
    EXPECT_EQ(onWindows.exitCode, 0) << onWindows.output << onWindows.log;
    EXPECT_EQ(onLinux.exitCode, 0) << onLinux.output << onLinux.log;
    EXPECT_THAT(onWindows.messages,
                testing::Contains(std::string("Die Schnittstellendatei vom Dateityp '") + type +
                                  "' wurde importiert!"));
    EXPECT_EQ(onWindows.messages, onLinux.messages);
    EXPECT_TRUE(OnlyCrLf(onWindows.log)) << onWindows.log;
    EXPECT_NE(onWindows.tables, empty);
    EXPECT_EQ(onWindows.tables, onLinux.tables);
  }
}

// The data source as an administrator writes it, without the driver's found-rows option: the
// Windows build, too, reads its options and asks for found rows, so a record given twice, and
// the same file imported twice, leave one row.
TEST(WineTest, ARecordGivenTwiceStaysOneRowOnAPlainDataSource) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  const std::string record = testing_support::Records20P(1);
  const Files files = {{"in.20p", WithCrLf(record + record)}};
  ASSERT_TRUE(server.ResetTables());
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Outcome outcome = RunBuild(Windows(), files, {"in.20p", "20P"}, server.plainDsn());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output << outcome.log;
    EXPECT_THAT(outcome.messages, testing::Contains("2 von 2 Datensaetze in MGSST20P eingefuegt"));
    EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), "1");
  }
}

TEST(WineTest, TheLogIsRotatedAboveItsLimit) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  WorkTree tree(Windows());
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  // A log of exactly the limit, lines of 64 bytes: the next line pushes it over.
  const std::string line = std::string(62, 'x') + "\r\n";
  std::string full;
  full.reserve(support::kLogSizeLimit);
  while (full.size() < support::kLogSizeLimit) full += line;
  ASSERT_EQ(full.size(), support::kLogSizeLimit);
  const std::string oldLog = fs::path(tree.LogPath()).replace_extension(".old").string();
  testing_support::WriteFile(tree.LogPath(), full);
  testing_support::WriteFile(oldLog, "vorige Rotation\r\n");
  tree.Put("in.20p", testing_support::Records20P(3, "\r\n"));

  WorkTree::Result result = tree.Run({"in.20p", "20P"}, server.OdbcEnv());

  EXPECT_EQ(result.exitCode, 0) << result.output;
  // The old log: the full log and the line that crossed the limit, the previous one gone.
  const std::string rotated = ReadFile(oldLog);
  ASSERT_GT(rotated.size(), full.size());
  EXPECT_EQ(rotated.compare(0, full.size(), full), 0);
  const std::string crossing = rotated.substr(full.size());
  // The run's first line crossed it.
  EXPECT_THAT(testing_support::LogLinesOf(crossing),
              ElementsAre(::testing::StartsWith("Ladomat: Start Dateityp=20P ")));
  EXPECT_THAT(crossing, EndsWith("\r\n"));
  const std::string log = tree.LogText();
  EXPECT_THAT(testing_support::LogMessagesOf(log),
              ElementsAre("3 von 3 Datensaetze in MGSST20P eingefuegt",
                          "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
  EXPECT_TRUE(OnlyCrLf(log)) << log;
  EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), "3");
}

TEST(WineTest, ASourceOnADrivePathWithBlanksAndUmlauts) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  WorkTree tree(Windows());
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  // Names as a German Windows holds them (code page 1252); on this side they are UTF-8.
  const std::string folder = tree.Path("Eingänge Süd");
  fs::create_directories(folder);
  const std::string source = folder + "/Lieferung März.20p";
  testing_support::WriteFile(source, testing_support::Records20P(2, "\r\n"));
  // A work file of an earlier run, which the new source replaces.
  testing_support::WriteFile(folder + "/Lieferung März.wrk", "alte Lieferung\r\n");
  // The drive Z: of a wine prefix is the root of the file system.
  std::string windowsPath = "Z:" + source;
  for (char& c : windowsPath) {
    if (c == '/') c = '\\';
  }

  WorkTree::Result result = tree.Run({windowsPath, "20p"}, server.OdbcEnv());

  EXPECT_EQ(result.exitCode, 0) << result.output << tree.LogText();
  EXPECT_FALSE(FileExists(source));
  EXPECT_EQ(ReadFile(folder + "/Lieferung März.wrk"), testing_support::Records20P(2, "\r\n"));
  EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), "2");
}

// A source that is no regular file that reads, as wine gives the machine's files to the
// Windows build: a FIFO (which the Windows build read as an empty file), a device (a link to
// /dev/null, and Windows' own NUL), a file whose first read fails, a folder. Neither the run
// nor ladomat_check waits on it; the run ends with 90 after the same lines as on Linux and
// keeps the source and the earlier work file (the Linux build: HardeningTest).
TEST(WineTest, ASourceThatIsNoRegularFileIsNeverRenamedOrWaitedOn) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  struct Case {
    const char* name;
    std::string source;
    std::function<void(const std::string& path)> make;  // nullptr: a name Windows knows
    const char* reason;  // nullptr: the system's words, whatever they are
  } cases[] = {
      {"a FIFO", "in.20p",
       [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "ist keine regulaere Datei"},
      {"a link to a character device", "in.20p",
       [](const std::string& path) { fs::create_symlink("/dev/null", path); },
       "ist keine regulaere Datei"},
      {"the device NUL", "NUL", nullptr, "ist keine regulaere Datei"},
      {"a file whose read fails", "in.20p",
       [](const std::string& path) { fs::create_symlink("/proc/self/mem", path); }, nullptr},
      {"a folder", "in.20p", [](const std::string& path) { fs::create_directory(path); },
       "Is a directory"},
  };
  const std::string earlier = WithCrLf(testing_support::Records20P(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkTree tree(Windows());
    tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
    if (c.make) {
      c.make(tree.Path(c.source));
      tree.Put("in.wrk", earlier);
    }
    const auto run = tree.Start({c.source, "20P"}, server.OdbcEnv());
    const testing_support::Ending ending = run->Wait(std::chrono::seconds(60));
    EXPECT_TRUE(ending.exited && ending.code == 90) << ReadFile(tree.OutputPath());
    const std::vector<std::string> messages = tree.LogMessages();
    ASSERT_EQ(messages.size(), 2U) << tree.LogText();
    EXPECT_EQ(messages[0], "Quelldatei auf Server nicht gefunden.");
    const std::string note = "Ladomat: [20P <pid>] Die Quelldatei '" + c.source +
                             "' kann nicht gelesen werden: " + (c.reason ? c.reason : "");
    EXPECT_THAT(messages[1], ::testing::StartsWith(note));
    if (c.make) {
      EXPECT_THAT(messages[1], EndsWith(". Die Arbeitsdatei 'in.wrk' eines frueheren Laufs "
                                        "bleibt erhalten."));
      EXPECT_TRUE(fs::exists(fs::symlink_status(tree.Path(c.source))));
      EXPECT_EQ(ReadFile(tree.Path("in.wrk")), earlier);
    } else {
      EXPECT_EQ(messages[1], note + ".");
    }

    testing_support::Spawn check;
    check.argv = testing_support::WindowsSibling("ladomat_check.exe").command;
    check.argv.insert(check.argv.end(), {c.source, "20P"});
    check.workDir = fs::path(tree.Path(c.source)).parent_path().string();
    check.env = Windows().env;
    check.outputPath = tree.root() + "/check.out";
    testing_support::Process process(check);
    const testing_support::Ending checked = process.Wait(std::chrono::seconds(60));
    const std::string report = ReadFile(check.outputPath);
    EXPECT_TRUE(checked.exited && checked.code == 2) << report;
    EXPECT_THAT(report, HasSubstr("ladomat_check: "));
    if (c.reason != nullptr) {
      EXPECT_EQ(report,
                "ladomat_check: " + c.source + " kann nicht gelesen werden: " +
                    (std::string(c.reason) == "Is a directory" ? "ist ein Verzeichnis" : c.reason) +
                    "\r\n");
    }
  }
}

// Faults that wine cannot make of the machine's files, put on the files of a run through the
// file seam by the programs built for the tests (Ladomat_Oracle_faults of each build, with
// LADOMAT_TEST_FAULTS): a read of the work file that fails part way through its second record,
// and a rename of the source that the system refuses. Both builds end alike, with the table
// as it was and the earlier work file kept.
TEST(WineTest, AReadAndARenameThatFailEndAsOnLinux) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  ASSERT_TRUE(server.RunSql(
      "insert into MGSST20P (M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb,M20Dat) values "
      "('ALT','01','A','12345','0600','0000','2020-01-01 00:00:00');"));
  const std::string before = server.Snapshot();
  const std::string records = WithCrLf(testing_support::Records20P(3));
  const std::string earlier = WithCrLf(testing_support::Records20P(1));
  struct Case {
    const char* name;
    const char* faults;
    Files files;
    int exitCode;
    std::vector<std::string> notes;  // among the messages
  } cases[] = {
      {"a read of the work file fails",
       "read:in.wrk@300",
       {{"in.20p", records}},
       99,
       {"Fehler beim Lesen der Schnittstellendatei.",
        "Ladomat: [20P <pid>] Die Arbeitsdatei 'in.wrk' kann nicht gelesen werden: "
        "Input/output error.",
        "Die Schnittstellendatei vom Dateityp '20P' konnte nicht importiert werden!"}},
      {"the rename of the source fails",
       "rename:in.20p",
       {{"in.20p", records}, {"in.wrk", earlier}},
       90,
       {"Quelldatei auf Server nicht gefunden.",
        "Ladomat: [20P <pid>] Die Quelldatei 'in.20p' kann nicht in 'in.wrk' umbenannt werden: "
        "Permission denied. Die Arbeitsdatei 'in.wrk' eines frueheren Laufs bleibt erhalten."}},
  };
  const Program programs[] = {{{testing_support::BinaryDir() + "/Ladomat_Oracle_faults"}, {}},
                              testing_support::WindowsSibling("Ladomat_Oracle_faults.exe")};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<std::string>> messages;
    for (const Program& program : programs) {
      SCOPED_TRACE(program.command.back());
      WorkTree tree(program);
      tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
      for (const auto& [name, content] : c.files) tree.Put(name, content);
      std::map<std::string, std::string> env = server.OdbcEnv();
      env["LADOMAT_TEST_FAULTS"] = c.faults;
      const WorkTree::Result result = tree.Run({"in.20p", "20P"}, env);
      EXPECT_EQ(result.exitCode, c.exitCode) << result.output << tree.LogText();
      messages.push_back(tree.LogMessages());
      for (const std::string& note : c.notes) {
        EXPECT_THAT(messages.back(), ::testing::Contains(note));
      }
      EXPECT_EQ(server.Snapshot(), before);
      if (c.files.count("in.wrk") != 0) {
        EXPECT_EQ(ReadFile(tree.Path("in.wrk")), earlier);
        EXPECT_EQ(ReadFile(tree.Path("in.20p")), records);
      }
    }
    EXPECT_EQ(messages[1], messages[0]);
  }
  // The program that is installed has no word of the setting.
  EXPECT_EQ(ReadFile(Windows().command.back()).find("LADOMAT_TEST_FAULTS"), std::string::npos);
}

// The Windows build of ladomat_check reads the log that the Windows program wrote (CR LF line
// ends, the Windows paths) from the program's working directory, and reports it as the Linux
// build of the tool does.
TEST(WineTest, CheckToolReportsTheRunsOfTheLog) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  WorkTree tree(Windows());
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  tree.Put("in.20p", testing_support::Records20P(3, "\r\n"));
  ASSERT_EQ(tree.Run({"in.20p", "20p"}, server.OdbcEnv()).exitCode, 0) << tree.LogText();
  ASSERT_EQ(tree.Run({"fehlt.20p", "20p"}, server.OdbcEnv()).exitCode, 90) << tree.LogText();
  ASSERT_EQ(tree.Run({"in.20p", "20p", "/MAXDEL=10"}, server.OdbcEnv()).exitCode, 90);
  ASSERT_TRUE(OnlyCrLf(tree.LogText()));
  const std::string bin = fs::path(tree.Path("x")).parent_path().string();

  testing_support::Spawn check;
  check.argv = Windows().command;
  check.argv.back() = (fs::path(check.argv.back()).parent_path() / "ladomat_check.exe").string();
  check.argv.push_back("--log");
  check.workDir = bin;
  check.env = Windows().env;
  check.outputPath = tree.root() + "/check.out";
  const int onWindows = testing_support::RunProgram(check);
  const std::string windowsReport = ReadFile(check.outputPath);

  const std::string linuxCheck =
      "cd " + testing_support::ShellQuote(bin) + " && " +
      testing_support::ShellQuote(testing_support::BinaryDir() + "/ladomat_check") + " --log >" +
      testing_support::ShellQuote(tree.root() + "/linux.out");
  const int status = std::system(linuxCheck.c_str());
  const std::string linuxReport = ReadFile(tree.root() + "/linux.out");

  EXPECT_EQ(onWindows, 1) << windowsReport;
  EXPECT_EQ(WEXITSTATUS(status), 1) << linuxReport;
  EXPECT_TRUE(OnlyCrLf(windowsReport)) << windowsReport;
  EXPECT_THAT(windowsReport,
              ::testing::StartsWith("Protokoll: ..\\..\\Quarvelin_php\\log\\ladomat.log\r\n"));
  EXPECT_THAT(windowsReport, HasSubstr(" importiert        0        3 "));
  EXPECT_THAT(windowsReport, HasSubstr(" abgebrochen      90 "));
  EXPECT_THAT(windowsReport, HasSubstr(" abgewiesen       90 "));
  std::string asOnLinux = WithoutCr(windowsReport);
  asOnLinux.replace(0, asOnLinux.find('\n'), "Protokoll: ../../Quarvelin_php/log/ladomat.log");
  EXPECT_EQ(asOnLinux, linuxReport);
}

// The Windows build of ladomat_check gives the status for monitoring on the log that the
// Windows program wrote, as the Linux build does, with the exit code of its status; a
// scheduled task or a monitoring agent on Windows takes both.
TEST(WineTest, CheckToolGivesTheMonitoringStatus) {
  LADOMAT_REQUIRE_WINE();
  LADOMAT_REQUIRE_MARIADB();
  const MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  WorkTree tree(Windows());
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  tree.Put("in.20p", testing_support::Records20P(3, "\r\n"));
  ASSERT_EQ(tree.Run({"in.20p", "20p"}, server.OdbcEnv()).exitCode, 0) << tree.LogText();
  ASSERT_EQ(tree.Run({"in.20p", "20p", "/MAXDEL=10"}, server.OdbcEnv()).exitCode, 90);
  const std::string bin = fs::path(tree.Path("x")).parent_path().string();
  std::string codes;
  for (const std::string& code : testing_support::RegisteredTypeCodes()) {
    codes += (codes.empty() ? "" : " ") + code;
  }

  struct Case {
    Args args;
    std::string dir;
    int exitCode;
    std::string line;  // standard output; with a run's seconds after it, which may vary
  };
  const Case cases[] = {
      {{"--erwartet", "20p"},
       bin,
       1,
       "LADOMAT WARNING - 2 Laeufe, 1 fehlgeschlagen (20P 90), 0 ohne Ende | laeufe=2 "
       "fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden="},
      {{"--erwartet", "20P,kst"},
       bin,
       2,
       "LADOMAT CRITICAL - 2 Laeufe, 1 fehlgeschlagen (20P 90), 0 ohne Ende, erwartet ohne "
       "Lauf: KST | laeufe=2 fehlgeschlagen=1 ohne_ende=0 geloescht=0 sekunden="},
      {{"--erwartet", "XYZ"},
       bin,
       3,
       "LADOMAT UNKNOWN - --erwartet: unbekannter Dateityp 'XYZ' (Dateitypen: " + codes + ")"},
      // No log yet: the installation's log named as Windows names it.
      {{},
       tree.root(),
       3,
       "LADOMAT UNKNOWN - ..\\..\\Quarvelin_php\\log\\ladomat.log kann nicht gelesen werden: "
       "Datei nicht gefunden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    testing_support::Spawn check;
    check.argv = Windows().command;
    check.argv.back() = (fs::path(check.argv.back()).parent_path() / "ladomat_check.exe").string();
    check.argv.insert(check.argv.end(), {"--log", "--monitor"});
    check.argv.insert(check.argv.end(), c.args.begin(), c.args.end());
    check.workDir = c.dir;
    check.env = Windows().env;
    check.outputPath = tree.root() + "/monitor.out";
    fs::remove(check.outputPath);
    const int onWindows = testing_support::RunProgram(check);
    const std::string output = ReadFile(check.outputPath);
    EXPECT_EQ(onWindows, c.exitCode) << output;
    // Standard output and error together: the one status line, and for UNKNOWN its reason.
    EXPECT_TRUE(OnlyCrLf(output)) << output;
    if (c.exitCode == 3) {
      EXPECT_THAT(output, HasSubstr(c.line + "\r\n"));
    } else {
      ASSERT_TRUE(output.starts_with(c.line)) << output;
      const std::string seconds = output.substr(c.line.size());
      EXPECT_EQ(seconds.find_first_not_of("0123456789"), seconds.size() - 2) << output;
      EXPECT_TRUE(seconds.ends_with("\r\n")) << output;
    }
  }
}

}  // namespace
