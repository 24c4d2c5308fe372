// The import run against a scripted session and scripted importers.
#include "driver/Run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <tuple>

#include "support/Env.h"
#include "support/Log.h"
#include "tests/common/FaultyFiles.h"
#include "tests/common/Testing.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Every statement succeeds; the importers here never reach the database.
class NullConnection : public db::Connection {
 public:
  int Execute(std::string_view, const db::HostVars&) override { return 0; }
  int SelectInto(std::string_view, const db::HostVars&, std::string&, std::size_t) override {
    return 0;
  }
  int ExecuteImmediate(std::string_view) override { return 0; }
  int Commit() override { return 0; }
  int Rollback() override { return 0; }
};

constexpr import::ImportStatus kOk = import::ImportStatus::kImported;
constexpr import::ImportStatus kWrong = import::ImportStatus::kWrongLength;
constexpr import::ImportStatus kDbError = import::ImportStatus::kDatabaseError;

// What the scripted session and importers did, in order.
std::vector<std::string> g_events;
std::deque<import::ImportStatus> g_importStatuses;  // one per importer call; kImported when used up
bool g_lastUpdateMode = false;
import::DeleteLimit g_lastDeleteLimit;
std::string g_lastDatabaseDate;
std::string g_workFile;

import::ImportStatus ScriptedImporter(support::TextFile& file, const import::ImportContext& context) {
  std::string line;
  file.ReadLine(100, line);
  g_events.push_back("import:" + line);
  g_lastUpdateMode = context.updateMode;
  g_lastDeleteLimit = context.deleteLimit;
  g_lastDatabaseDate = context.databaseDate;
  import::ImportStatus status = import::ImportStatus::kImported;
  if (!g_importStatuses.empty()) {
    status = g_importStatuses.front();
    g_importStatuses.pop_front();
  }
  return status;
}

class ScriptedSession : public db::SessionApi {
 public:
  int openResult = 0;
  std::deque<db::ReconnectResult> reconnectResults;  // kReconnected when used up
  db::CommitResult commitResult = db::CommitResult::kCommitted;
  std::string sysdate = "14.12.2026 03:04:05";
  std::string dbType = "ORACLE";

  int dbOpen() override {
    g_events.push_back("dbOpen");
    return openResult;
  }
  db::ReconnectResult dbReconnect() override {
    g_events.push_back("dbReconnect");
    db::ReconnectResult result = db::ReconnectResult::kReconnected;
    if (!reconnectResults.empty()) {
      result = reconnectResults.front();
      reconnectResults.pop_front();
    }
    return result;
  }
  void dbDisconnect() override { g_events.push_back("dbDisconnect"); }
  int SQL_GetSysdate(std::string& text) override {
    text = sysdate;
    return sysdate.empty() ? db::kSqlNotConnected : 0;
  }
  db::CommitResult dbCommit() override {
    g_events.push_back("commit");
    return commitResult;
  }
  int Rollback() override {
    g_events.push_back("rollback");
    return rollbackResult;
  }
  int rollbackResult = 0;
  db::Connection* connection() override { return &connection_; }
  const std::string& DatabaseType() const override { return dbType; }
  // As the session does, what the engine said of the last failure, on a line of its own.
  void LogLastDiagnostic() const override {
    support::WriteLog("Datenbankmeldung: Code 0: vom Test verweigert");
  }

 private:
  NullConnection connection_;
};

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    g_importStatuses.clear();
    source = dir / "in.20p";
    WriteFile(source, "record\n");
    deps.importers = {{"20P", ScriptedImporter}, {"MND", ScriptedImporter}};
    deps.out = &out;
    deps.logPath = log.logPath();
    deps.oldLogPath = log.oldLogPath();
    deps.keyFilePath = dir / "ladomat.key";
    deps.makeSession = [this](const std::string& key) -> std::unique_ptr<db::SessionApi> {
      g_events.push_back("session:" + key);
      return std::move(session);
    };
    session = std::make_unique<ScriptedSession>();
    scripted = session.get();
  }

  int RunWith(std::vector<std::string> args) { return driver::Run(args, deps); }

  testing_support::FaultyFiles env;
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::ScopedEnvVar keyVar{"LADOMAT_KEY", "QWERTYU"};
  testing_support::ScopedEnvVar scale{"LADOMAT_WAIT_SCALE", nullptr};
  std::ostringstream out;
  std::string source;
  driver::RunDeps deps;
  std::unique_ptr<ScriptedSession> session;
  ScriptedSession* scripted = nullptr;
};

TEST_F(RunTest, TooFewArgumentsPrintUsageAndTouchNothing) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{source}}) {
    out.str("");
    EXPECT_EQ(RunWith(args), 90);
    EXPECT_THAT(out.str(), HasSubstr("** Projekt     : GERAETEZENTRALE                    **\n"));
    EXPECT_THAT(out.str(), HasSubstr("\nBefehlsformat: \nLadomat_<DBSys>.exe  <Quelldatei>  "));
    EXPECT_THAT(out.str(), HasSubstr("Fenster\n\nParameterfehler\nAufruf: "));
  }
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(FileExists(source));
  EXPECT_FALSE(FileExists(log.logPath()));
}

TEST_F(RunTest, SuccessCommitsAndLeavesTheWorkFile) {
  EXPECT_EQ(RunWith({source, "20p"}), 0);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen", "import:record\n", "dbDisconnect",
                                    "commit"));
  EXPECT_THAT(log.Messages(),
              ElementsAre("Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
  EXPECT_FALSE(FileExists(source));
  EXPECT_EQ(ReadFile(dir / "in.wrk"), "record\n");
  EXPECT_EQ(g_lastDatabaseDate, "20261214");
  EXPECT_TRUE(env.sleeps.empty());
}

TEST_F(RunTest, OptionsFollowTheirPositions) {
  struct Case {
    std::vector<std::string> options;
    bool update;
    bool debug;
  };
  const Case cases[] = {
      {{"upd"}, true, false},        {{"/d"}, false, true},           {{"UPD", "/D"}, true, true},
      {{"/D", "UPD"}, false, false}, {{"x", "/d", "y"}, false, true}, {{"Upd", "x"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    WriteFile(source, "record\n");
    session = std::make_unique<ScriptedSession>();
    std::ostringstream console;
    support::SetConsole(&console);
    std::vector<std::string> args{source, "20P"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(RunWith(args), 0);
    EXPECT_EQ(g_lastUpdateMode, c.update);
    EXPECT_EQ(support::DebugMode(), c.debug);
    EXPECT_EQ(console.str().empty(), !c.debug);
    support::SetDebugMode(false);
  }
}

// /MAXDEL, wherever it stands after the file type, is taken out before the other options are
// read: every command line means with it what it means without it.
TEST_F(RunTest, MaxDelAnywhereAfterTheTypeChangesNoOtherOption) {
  const std::vector<std::vector<std::string>> forms = {
      {},          {"upd"},      {"/d"},          {"UPD", "/D"},
      {"/D", "UPD"}, {"x", "/d"}, {"x", "/d", "y"}, {"Upd", "x"},
  };
  auto run = [this](const std::vector<std::string>& options) {
    WriteFile(source, "record\n");
    session = std::make_unique<ScriptedSession>();
    g_events.clear();
    g_lastDeleteLimit = {};
    std::ostringstream console;
    support::SetConsole(&console);
    std::vector<std::string> args{source, "20P"};
    args.insert(args.end(), options.begin(), options.end());
    const int exitCode = RunWith(args);
    const bool debug = support::DebugMode();
    support::SetDebugMode(false);
    return std::make_tuple(exitCode, g_lastUpdateMode, debug, g_events);
  };
  for (const auto& form : forms) {
    const auto without = run(form);
    EXPECT_EQ(g_lastDeleteLimit.kind, import::DeleteLimit::Kind::kNone);
    for (std::size_t at = 0; at <= form.size(); ++at) {
      std::vector<std::string> with = form;
      with.insert(with.begin() + static_cast<std::ptrdiff_t>(at), "/maxdel:7");
      SCOPED_TRACE(::testing::PrintToString(with));
      EXPECT_EQ(run(with), without);
      EXPECT_EQ(g_lastDeleteLimit.kind, import::DeleteLimit::Kind::kRows);
      EXPECT_EQ(g_lastDeleteLimit.value, 7);
    }
  }
  // In the place of the file type it is the file type, as before.
  EXPECT_EQ(std::get<0>(run({})), 0);
  WriteFile(source, "record\n");
  session = std::make_unique<ScriptedSession>();
  EXPECT_EQ(RunWith({source, "/MAXDEL:7"}), 90);
}

// "/MAXDEL:5" with its letters in their full-width forms (U+FF2D, U+FF21, ...), alone and on
// the type argument.
constexpr const char* kFullWidthMaxDel =
    "/\xEF\xBC\xAD\xEF\xBC\xA1\xEF\xBC\xB8\xEF\xBC\xA4\xEF\xBC\xA5\xEF\xBC\xAC:5";
constexpr const char* kFullWidthTypeMaxDel =
    "20P/\xEF\xBC\xAD\xEF\xBC\xA1\xEF\xBC\xB8\xEF\xBC\xA4\xEF\xBC\xA5\xEF\xBC\xAC:5";

// A value that is not a count or a percentage ends the run before it connects, and so does
// any misspelling of the option: an argument after the type that holds MAXDEL in any letter
// case is never ignored like an unknown argument.
TEST_F(RunTest, ABadMaxDelEndsWith90BeforeTheConnect) {
  for (const char* bad : {"/MAXDEL:", "/MAXDEL:-1", "/MAXDEL:5x", "/MAXDEL:101%", "/MAXDEL:%",
                          "/MAXDEL:1000000000", "/MAXDEL: 5", "/MAXDEL=10", "/MAXDEL10",
                          "-MAXDEL:10", "/maxdel=50%", "MAXDEL:10", "/MAXDEL", "/x-MaxDel:1",
                          // Lookalikes: a letter dropped, a hyphen, full-width letters, an
                          // umlaut.
                          "/MAXDL:5", "/MAX-DEL:5", kFullWidthMaxDel, "/M\xC3\x84XDEL:5"}) {
    SCOPED_TRACE(bad);
    g_events.clear();
    session = std::make_unique<ScriptedSession>();
    std::remove(log.logPath().c_str());
    // "/MAXDEL 10" is two arguments: the option without its value, and a stray "10".
    EXPECT_EQ(RunWith({source, "20P", bad, "10"}), 90);
    EXPECT_TRUE(g_events.empty() || g_events == std::vector<std::string>{"session:QWERTYU"})
        << ::testing::PrintToString(g_events);
    EXPECT_THAT(log.Messages(),
                ElementsAre(std::string("Ladomat: [20P <pid>] Ungueltige Loeschgrenze '") + bad +
                            "' (erlaubt einmal /MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent "
                            "von 0 bis 100). Quelldatei='" + source + "'"));
    EXPECT_TRUE(FileExists(source));
  }
  session = std::make_unique<ScriptedSession>();
  EXPECT_EQ(RunWith({source, "20P", "/MAXDEL:1", "/MAXDEL:2"}), 90);
}

// A threshold written onto the type argument would be lost if only the type's first three
// characters were read: it is refused like any other bad threshold, before anything happens,
// and so is any lookalike of it there.
TEST_F(RunTest, AThresholdOnTheTypeArgumentIsRefused) {
  for (const char* type : {"20P/MAXDEL:5", "20p/maxdel:0", "20P:/MAXDEL:5", "20PMAXDEL",
                           "20P/MAXDL:5", "20P/MAX-DEL:5", kFullWidthTypeMaxDel}) {
    SCOPED_TRACE(type);
    g_events.clear();
    session = std::make_unique<ScriptedSession>();
    std::remove(log.logPath().c_str());
    EXPECT_EQ(RunWith({source, type}), 90);
    EXPECT_TRUE(g_events.empty()) << ::testing::PrintToString(g_events);
    EXPECT_THAT(log.Messages(),
                ElementsAre(std::string("Ladomat: [20P <pid>] Ungueltige Loeschgrenze '") + type +
                            "' (erlaubt einmal /MAXDEL:<Anzahl> oder /MAXDEL:<Prozent>%, Prozent "
                            "von 0 bis 100). Quelldatei='" + source + "'"));
    EXPECT_TRUE(FileExists(source));
  }
}

// An argument that sets nothing is still ignored, and named after the start line: a typo
// such as UDP for UPD shows in the log. Control characters show escaped.
TEST_F(RunTest, IgnoredArgumentsAreNamed) {
  const struct {
    std::vector<std::string> options;
    std::vector<std::string> notes;
  } cases[] = {
      {{"UDP"}, {"Argument 'UDP' unbekannt, ignoriert"}},
      {{"UPD"}, {}},
      {{"upd", "/MAXDEL:5"}, {}},
      {{"/D", "UPD"},
       {"Argument '/D' an Stelle 3 ohne Wirkung (UPD gilt nur als drittes, /D nur als drittes "
        "von dreien oder viertes Argument), ignoriert",
        "Argument 'UPD' an Stelle 4 ohne Wirkung (UPD gilt nur als drittes, /D nur als drittes "
        "von dreien oder viertes Argument), ignoriert"}},
      {{"UPD", "x", "UPD\r\x01"},
       {"Argument 'x' unbekannt, ignoriert", "Argument 'UPD\\r\\x01' unbekannt, ignoriert"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options));
    session = std::make_unique<ScriptedSession>();
    std::remove(log.logPath().c_str());
    WriteFile(source, "record\n");
    std::vector<std::string> args{source, "20P"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(RunWith(args), 0);
    std::vector<std::string> expected;
    for (const std::string& note : c.notes) expected.push_back("Ladomat: [20P <pid>] " + note);
    expected.push_back("Die Schnittstellendatei vom Dateityp '20P' wurde importiert!");
    EXPECT_THAT(log.Messages(), ::testing::ElementsAreArray(expected));
  }
}

// LADOMAT_LOG_TAG=1 tags every line of the run, the specified ones included; the notes then
// do not name the run a second time. Any value other than unset, 0 or 1 is refused.
TEST_F(RunTest, TheLogTagNamesEveryLineOfTheRun) {
  const std::string tag = "[20P " + std::to_string(support::ProcessId()) + "] ";
  {
    testing_support::ScopedEnvVar on{"LADOMAT_LOG_TAG", "1"};
    EXPECT_EQ(RunWith({source, "20P", "UDP"}), 0);
  }
  EXPECT_THAT(testing_support::LogLinesOf(log.Text()),
              ElementsAre(::testing::StartsWith(tag + "Ladomat: Start Dateityp=20P "),
                          tag + "Ladomat: Argument 'UDP' unbekannt, ignoriert",
                          tag + "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!",
                          ::testing::StartsWith(tag + "Ladomat: Ende Dateityp=20P ")));
  for (const char* value : {"0", ""}) {
    testing_support::ScopedEnvVar off{"LADOMAT_LOG_TAG", value};
    std::remove(log.logPath().c_str());
    session = std::make_unique<ScriptedSession>();
    WriteFile(source, "record\n");
    EXPECT_EQ(RunWith({source, "20P"}), 0);
    EXPECT_EQ(testing_support::LogLinesOf(log.Text())[1],
              "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!");
  }
  testing_support::ScopedEnvVar bad{"LADOMAT_LOG_TAG", "ja"};
  std::remove(log.logPath().c_str());
  session = std::make_unique<ScriptedSession>();
  WriteFile(source, "record\n");
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(log.Messages(),
              ElementsAre("Ladomat: [20P <pid>] Die Einstellung LADOMAT_LOG_TAG ist ungueltig "
                          "(erlaubt: nicht gesetzt, 0 oder 1)."));
  EXPECT_TRUE(FileExists(source));
}

// A path that holds a control character shows it escaped wherever the log quotes it, so that
// each message stays one line.
TEST_F(RunTest, ControlCharactersOfAPathShowEscaped) {
  const std::string missing = dir / "gone\n.20p";
  const std::string shown = dir / "gone\\n.20p";
  const std::string shownWork = dir / "gone\\n.wrk";
  EXPECT_EQ(RunWith({missing, "20P"}), 90);
  const std::string text = log.Text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
  EXPECT_THAT(text, HasSubstr("Quelldatei='" + shown + "' Arbeitsdatei='" + shownWork + "'\n"));
  EXPECT_THAT(log.Messages(),
              ElementsAre("Quelldatei auf Server nicht gefunden.",
                          "Ladomat: [20P <pid>] Die Quelldatei '" + shown + "' kann nicht in '" +
                              shownWork + "' umbenannt werden: No such file or directory."));
}

// A source the job's account may not read never replaces an earlier work file.
TEST_F(RunTest, AnUnreadableSourceKeepsTheEarlierWorkFile) {
  const std::string work = dir / "in.wrk";
  WriteFile(work, "old delivery\n");
  env.openErrors[source] = EACCES;
  EXPECT_EQ(RunWith({source, "20P"}), 90);
  EXPECT_EQ(ReadFile(work), "old delivery\n");
  EXPECT_TRUE(FileExists(source));
  EXPECT_THAT(log.Messages(),
              ElementsAre("Quelldatei auf Server nicht gefunden.",
                          "Ladomat: [20P <pid>] Die Quelldatei '" + source +
                              "' kann nicht gelesen werden: Permission denied. Die Arbeitsdatei '" +
                              work + "' eines frueheren Laufs bleibt erhalten."));
}

// A rename that fails through the file seam (a share that refuses it) keeps both files.
TEST_F(RunTest, ARenameThatFailsKeepsBothFiles) {
  env.renameErrors[source] = EBUSY;
  EXPECT_EQ(RunWith({source, "20P"}), 90);
  EXPECT_TRUE(FileExists(source));
  EXPECT_FALSE(FileExists(dir / "in.wrk"));
  EXPECT_THAT(log.Messages().back(),
              HasSubstr("kann nicht in '" + dir / "in.wrk" +
                        "' umbenannt werden: Device or resource busy."));
}

TEST_F(RunTest, DebugModePrintsInsteadOfLogging) {
  std::ostringstream console;
  support::SetConsole(&console);
  EXPECT_EQ(RunWith({source, "20P", "/D"}), 0);
  EXPECT_THAT(testing_support::LogMessagesOf(console.str()),
              ElementsAre("Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
  EXPECT_FALSE(FileExists(log.logPath()));
}

// The characters after them are named as ignored.
TEST_F(RunTest, FileTypeIsTheFirstThreeCharactersInUpperCase) {
  EXPECT_EQ(RunWith({source, "20px"}), 0);
  EXPECT_THAT(log.Messages(),
              ElementsAre("Ladomat: [20P <pid>] Dateityp-Argument '20px': nur '20P' zaehlt, 'x' "
                          "ignoriert",
                          "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
}

// The pattern the README gives for a run's summary line.
std::regex SummaryPatternOfTheReadme() {
  std::ifstream in(testing_support::SourceDir() + "/README.md");
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find("`^");
    if (open == std::string::npos || line.find("Ladomat: Ende ") == std::string::npos) continue;
    return std::regex(line.substr(open + 1, line.rfind('`') - open - 1));
  }
  ADD_FAILURE() << "README.md gives no pattern of the summary line";
  return std::regex("^$");
}

// Whatever the type argument holds (a CR that a script with CR LF line ends passes, a line
// break, nothing, a blank, bytes outside ASCII), each message of the run is one line of the
// log, and its summary line matches the README's pattern, with the tag and without.
TEST_F(RunTest, OddTypeArgumentsLeaveOneLinePerMessage) {
  const std::regex summaryPattern = SummaryPatternOfTheReadme();
  const std::regex stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ");
  const struct {
    std::string type;
    int exitCode;
    std::string shown;  // the type as the log shows it
  } cases[] = {
      {"\r", 90, "\\r"},      {"2\n0P", 90, "2\\n0"},         {"", 90, "''"},
      {"2 P", 90, "2\\x20P"}, {"\xC3\x84", 90, "\\xC3\\x84"}, {"20P\r", 0, "20P"},
      {"20P\n", 0, "20P"},
  };
  for (const char* tagSetting : {"0", "1"}) {
    testing_support::ScopedEnvVar tag{"LADOMAT_LOG_TAG", tagSetting};
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.type) + " LADOMAT_LOG_TAG=" + tagSetting);
      std::remove(log.logPath().c_str());
      std::remove((dir / "in.wrk").c_str());
      WriteFile(source, "record\n");
      session = std::make_unique<ScriptedSession>();
      EXPECT_EQ(RunWith({source, c.type}), c.exitCode);
      const std::string text = log.Text();
      std::istringstream lines(text);
      std::vector<std::string> messages;
      for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::regex_search(line, stamp)) << "a line without its stamp: " << line;
        messages.push_back(line);
      }
      ASSERT_FALSE(messages.empty());
      EXPECT_TRUE(std::regex_match(messages.back(), summaryPattern)) << messages.back();
      EXPECT_THAT(messages.back(), HasSubstr("Ladomat: Ende Dateityp=" + c.shown + " "));
      EXPECT_THAT(messages.front(), HasSubstr("Ladomat: Start Dateityp=" + c.shown + " "));
      if (c.exitCode == 90) {
        EXPECT_THAT(text, HasSubstr("unbekannter Dateityp " + c.shown + "!\n"));
      }
    }
  }
}

TEST_F(RunTest, UnknownTypeIsFoundAfterTheRename) {
  EXPECT_EQ(RunWith({source, "2"}), 90);
  EXPECT_THAT(log.Messages(), ElementsAre("unbekannter Dateityp 2!"));
  EXPECT_FALSE(FileExists(source));
  EXPECT_TRUE(FileExists(dir / "in.wrk"));
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen"));  // no commit, no rollback
}

// A source that is not there, cannot be renamed or cannot be read ends the run with 90 and
// leaves the work file of an earlier run: it may be the only copy of a delivery that failed
// and waits for repair. The added line names the source and the system's reason.
TEST_F(RunTest, ASourceThatCannotBeRenamedKeepsTheEarlierWorkFile) {
  const std::string missing = dir / "gone.20p";
  const std::string work = dir / "gone.wrk";
  const std::string kept = " Die Arbeitsdatei '" + work + "' eines frueheren Laufs bleibt erhalten.";
  const std::string renameFails = "' kann nicht in '" + work + "' umbenannt werden: ";
  const std::string readFails = "' kann nicht gelesen werden: ";
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string reason;  // after the source's name
    bool earlierWork;
  } cases[] = {
      {"missing source, earlier work file", [&] { WriteFile(work, "old delivery\n"); },
       renameFails + "No such file or directory.", true},
      {"missing source, no work file", [] {}, renameFails + "No such file or directory.", false},
      {"a folder as source",
       [&] {
         std::filesystem::create_directory(missing);
         WriteFile(work, "old delivery\n");
       },
       readFails + "Is a directory.", true},
      {"a dangling link as source",
       [&] {
         std::filesystem::create_symlink(dir / "nowhere.20p", missing);
         WriteFile(work, "old delivery\n");
       },
       readFails + "No such file or directory.", true},
      {"a dangling link as source, no work file",
       [&] { std::filesystem::create_symlink(dir / "nowhere.20p", missing); },
       readFails + "No such file or directory.", false},
      {"a folder as source, no work file", [&] { std::filesystem::create_directory(missing); },
       readFails + "Is a directory.", false},
      // A device reads as an empty file, whose import would empty the table.
      {"a character device as source",
       [&] {
         std::filesystem::create_symlink("/dev/null", missing);
         WriteFile(work, "old delivery\n");
       },
       readFails + "ist keine regulaere Datei.", true},
      {"a character device as source, no work file",
       [&] { std::filesystem::create_symlink("/dev/null", missing); },
       readFails + "ist keine regulaere Datei.", false},
      // Opens, but its first read fails (the reading process's memory from address 0).
      {"a source whose read fails",
       [&] {
         std::filesystem::create_symlink("/proc/self/mem", missing);
         WriteFile(work, "old delivery\n");
       },
       readFails + "Input/output error.", true},
      {"a source whose read fails, no work file",
       [&] { std::filesystem::create_symlink("/proc/self/mem", missing); },
       readFails + "Input/output error.", false},
      {"a folder in the way of the work name",
       [&] {
         WriteFile(missing, "new delivery\n");
         std::filesystem::create_directories(work + "/inside");
       },
       renameFails + "Is a directory.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(missing);
    std::filesystem::remove_all(work);
    std::remove(log.logPath().c_str());
    session = std::make_unique<ScriptedSession>();
    c.prepare();
    EXPECT_EQ(RunWith({missing, "20P"}), 90);
    EXPECT_THAT(log.Messages(),
                ElementsAre("Quelldatei auf Server nicht gefunden.",
                            "Ladomat: [20P <pid>] Die Quelldatei '" + missing + c.reason +
                                (c.earlierWork ? kept : "")));
    if (c.earlierWork) {
      EXPECT_EQ(ReadFile(work), "old delivery\n");
    }
    // A source that is there stays under its own name.
    if (c.reason.starts_with(readFails)) {
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(missing)));
      if (!c.earlierWork) {
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(work)));
      }
    }
  }
}

// A work file given as its own source passes the same check before it is imported: no
// earlier work file is named as kept, since it is the source itself.
TEST_F(RunTest, AWorkFileGivenAsSourceThatIsNoRegularFileIsNotImported) {
  const std::string work = dir / "in.wrk";
  std::filesystem::create_symlink("/dev/null", work);
  EXPECT_EQ(RunWith({work, "20P"}), 90);
  EXPECT_THAT(log.Messages(), ElementsAre("Quelldatei auf Server nicht gefunden.",
                                          "Ladomat: [20P <pid>] Die Quelldatei '" + work +
                                              "' kann nicht gelesen werden: ist keine "
                                              "regulaere Datei."));
  EXPECT_THAT(g_events, ::testing::Not(::testing::Contains(HasSubstr("import:"))));
}

// Each attempt opens its work file as the source was checked: a device that took the work
// name during the wait is not read as an empty file.
TEST_F(RunTest, AnAttemptOpensOnlyARegularWorkFile) {
  const std::string work = dir / "in.wrk";
  g_importStatuses = {kWrong};
  env.onSleep = [&](double) {
    env.onSleep = nullptr;
    std::filesystem::remove(work);
    std::filesystem::create_symlink("/dev/null", work);
  };
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  const std::vector<std::string> messages = log.Messages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Oeffnen der Datei fehlgeschlagen."), 4);
  EXPECT_THAT(messages, ::testing::Contains("Ladomat: [20P <pid>] Die Arbeitsdatei '" + work +
                                            "' kann nicht geoeffnet werden: ist keine "
                                            "regulaere Datei."));
  EXPECT_THAT(g_events, ::testing::Contains("import:record\n"));
}

// A path that the system cannot examine (a stat that fails, here through the file seam)
// counts as there: the note names the earlier work file as kept, and the summary names the
// source as the delivery still to be imported.
TEST_F(RunTest, AFileThatCannotBeExaminedCountsAsThere) {
  const std::string missing = dir / "gone.20p";
  env.examineErrors[dir / "gone.wrk"] = EIO;
  EXPECT_EQ(RunWith({missing, "20P"}), 90);
  EXPECT_THAT(
      log.Messages().back(),
      ::testing::EndsWith("umbenannt werden: No such file or directory. Die Arbeitsdatei '" +
                          dir / "gone.wrk" + "' eines frueheren Laufs bleibt erhalten."));
  EXPECT_THAT(log.Lines().back(), HasSubstr(" Exitcode=90 Lieferung=keine "));

  std::remove(log.logPath().c_str());
  session = std::make_unique<ScriptedSession>();
  session->openResult = -12154;
  session->reconnectResults = {db::ReconnectResult::kGaveUp};
  env.examineErrors[missing] = EIO;
  EXPECT_EQ(RunWith({missing, "20P"}), 99);
  EXPECT_THAT(log.Lines().back(), HasSubstr(" Exitcode=99 Lieferung=Quelldatei "));
}

// A work file that never opens (here through the file seam) was never read: the run ended
// before anything was written, and the delivery is in the work file.
TEST_F(RunTest, AWorkFileThatNeverOpensEndsAsAbgebrochen) {
  env.openErrors[dir / "in.wrk"] = EACCES;
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(log.Lines().back(),
              HasSubstr(" Ergebnis=abgebrochen Exitcode=99 Lieferung=Arbeitsdatei gelesen=0 "));
}

TEST_F(RunTest, AWorkFileGivenAsSourceIsImportedNotDeleted) {
  std::string work = dir / "in.wrk";
  WriteFile(work, "retry\n");
  EXPECT_EQ(RunWith({work, "20P"}), 0);
  EXPECT_THAT(g_events, ::testing::Contains("import:retry\n"));
  EXPECT_EQ(ReadFile(work), "retry\n");
}

TEST_F(RunTest, AnOldWorkFileIsReplaced) {
  WriteFile(dir / "in.wrk", "old\n");
  EXPECT_EQ(RunWith({source, "20P"}), 0);
  EXPECT_EQ(ReadFile(dir / "in.wrk"), "record\n");
}

TEST_F(RunTest, NoDatabaseLeavesTheSourceAlone) {
  scripted->openResult = -12154;
  scripted->reconnectResults = {db::ReconnectResult::kGaveUp};
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen", "dbReconnect"));
  EXPECT_TRUE(FileExists(source));
}

TEST_F(RunTest, FoundRowsNotEnsuredEndsBeforeAnyReconnectOrMark) {
  scripted->openResult = db::kFoundRowsNotEnsured;
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen"));
  EXPECT_TRUE(FileExists(source));
}

// A configuration file that cannot be read gives no login to any connect: no reconnect after it.
TEST_F(RunTest, AnUnreadableConfigurationFileEndsBeforeAnyReconnectOrMark) {
  scripted->openResult = db::kNoConfiguration;
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen"));
  EXPECT_TRUE(FileExists(source));
}

TEST_F(RunTest, FirstOpenFailingButReconnectWorkingGoesOn) {
  scripted->openResult = -3113;
  scripted->reconnectResults = {db::ReconnectResult::kReconnected};
  EXPECT_EQ(RunWith({source, "20P"}), 0);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen", "dbReconnect", "import:record\n",
                                    "dbDisconnect", "commit"));
}

// Every attempt after a failed one starts from the tables as they were when the run began:
// what the failed attempt wrote is rolled back before the wait.
TEST_F(RunTest, FiveFailedAttemptsRollBack) {
  g_importStatuses = {kWrong, kWrong, kWrong, kWrong, kWrong};
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(g_events,
              ElementsAre("session:QWERTYU", "dbOpen", "import:record\n", "rollback",
                          "import:record\n", "rollback", "import:record\n", "rollback",
                          "import:record\n", "rollback", "import:record\n", "dbDisconnect",
                          "rollback"));
  EXPECT_THAT(env.sleeps, ElementsAre(10, 10, 10, 10));
  auto rolledBack = [](int attempt) {
    return "Ladomat: [20P <pid>] Versuch " + std::to_string(attempt) +
           " zurueckgerollt; der naechste Versuch beginnt beim Stand vor dem Lauf.";
  };
  EXPECT_THAT(log.Messages(),
              ElementsAre(rolledBack(1), rolledBack(2), rolledBack(3), rolledBack(4),
                          "Die Schnittstellendatei vom Dateityp '20P' konnte nicht importiert "
                          "werden!"));
  EXPECT_TRUE(FileExists(dir / "in.wrk"));
}

TEST_F(RunTest, DatabaseErrorReconnectsAndTheNextAttemptSucceeds) {
  g_importStatuses = {kDbError, kDbError, kOk};
  EXPECT_EQ(RunWith({source, "20P"}), 0);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen", "import:record\n", "dbReconnect",
                                    "import:record\n", "dbReconnect", "import:record\n",
                                    "dbDisconnect", "commit"));
  EXPECT_THAT(env.sleeps, ElementsAre(10, 10));
  EXPECT_THAT(log.Messages(),
              ElementsAre("Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
}

TEST_F(RunTest, FailedReconnectEndsTheRun) {
  g_importStatuses = {kDbError};
  scripted->reconnectResults = {db::ReconnectResult::kGaveUp};
  EXPECT_EQ(RunWith({source, "MND"}), 99);
  EXPECT_THAT(g_events, ElementsAre("session:QWERTYU", "dbOpen", "import:record\n", "dbReconnect",
                                    "dbDisconnect", "rollback"));
  EXPECT_THAT(log.Messages(),
              ElementsAre("Die Schnittstellendatei vom Dateityp 'MND' konnte auf Grund von "
                          "DB-Verbindungproblemen nicht importiert werden."));
  EXPECT_TRUE(env.sleeps.empty());
}

TEST_F(RunTest, DatabaseErrorInTheLastAttemptDoesNotReconnect) {
  g_importStatuses = {kWrong, kWrong, kWrong, kWrong, kDbError};
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "dbReconnect"), 0);
  EXPECT_EQ(g_events.back(), "rollback");
}

TEST_F(RunTest, WorkFileThatCannotBeOpenedFailsTheAttempt) {
  // The first attempt fails and takes the work file away; the others cannot open it.
  deps.importers = {{"20P", [](support::TextFile&, const import::ImportContext&) {
                       std::remove(g_workFile.c_str());
                       return import::ImportStatus::kWrongLength;
                     }}};
  g_workFile = dir / "in.wrk";
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  std::vector<std::string> messages = log.Messages();
  ASSERT_EQ(messages.size(), 10u);
  EXPECT_THAT(messages[0], HasSubstr("Versuch 1 zurueckgerollt"));
  for (int i = 1; i < 9; i += 2) {
    EXPECT_EQ(messages[i], "Oeffnen der Datei fehlgeschlagen.");
    EXPECT_EQ(messages[i + 1], "Ladomat: [20P <pid>] Die Arbeitsdatei '" + g_workFile +
                                   "' kann nicht geoeffnet werden: No such file or directory.");
  }
  EXPECT_EQ(messages[9],
            "Die Schnittstellendatei vom Dateityp '20P' konnte nicht importiert werden!");
  EXPECT_THAT(env.sleeps, ElementsAre(10, 10, 10, 10));
  EXPECT_EQ(g_events.back(), "rollback");
}

// A folder that took the work name during the wait (a source that is a folder is never
// renamed).
TEST_F(RunTest, ADirectoryDoesNotOpenAsWorkFile) {
  g_importStatuses = {kWrong};
  env.onSleep = [&](double) {
    env.onSleep = nullptr;
    std::filesystem::remove(dir / "in.wrk");
    std::filesystem::create_directory(dir / "in.wrk");
  };
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(log.Messages(),
              ::testing::IsSupersetOf(std::vector<std::string>{
                  "Oeffnen der Datei fehlgeschlagen.",
                  "Ladomat: [20P <pid>] Die Arbeitsdatei '" + dir / "in.wrk" +
                      "' kann nicht geoeffnet werden: Is a directory."}));
}

TEST_F(RunTest, FailedCommitIsNoSuccess) {
  scripted->commitResult = db::CommitResult::kFailed;
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_THAT(log.Messages(),
              ElementsAre("Die Schnittstellendatei vom Dateityp '20P' wurde importiert!",
                          "Fehler beim COMMIT: die Schnittstellendatei vom Dateityp '20P' wurde "
                          "nicht uebernommen!",
                          "Datenbankmeldung: Code 0: vom Test verweigert"));
}

// The run goes on without the date; the engine's words say why it is missing.
TEST_F(RunTest, EmptyDatabaseDateWhenTheQueryFails) {
  scripted->sysdate.clear();
  EXPECT_EQ(RunWith({source, "20P"}), 0);
  EXPECT_EQ(g_lastDatabaseDate, "");
  EXPECT_THAT(log.Messages(),
              ElementsAre("Datenbankmeldung: Code 0: vom Test verweigert",
                          "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
}

TEST_F(RunTest, WaitsFollowTheScaleSetting) {
  testing_support::ScopedEnvVar zero{"LADOMAT_WAIT_SCALE", "0.5"};
  g_importStatuses = {kWrong, kOk};
  EXPECT_EQ(RunWith({source, "20P"}), 0);
  EXPECT_THAT(env.sleeps, ElementsAre(5));
}

TEST_F(RunTest, AWaitScaleThatIsNoSaneNumberEndsTheRunBeforeConnecting) {
  for (const char* value : {"inf", "-inf", "nan", "-1", "100.5", "1e309", "2x", " "}) {
    SCOPED_TRACE(value);
    testing_support::ScopedEnvVar bad{"LADOMAT_WAIT_SCALE", value};
    std::remove(log.logPath().c_str());
    EXPECT_EQ(RunWith({source, "20P"}), 99);
    EXPECT_TRUE(g_events.empty());
    EXPECT_TRUE(FileExists(source));
    EXPECT_THAT(log.Messages(),
                ElementsAre("Die Einstellung LADOMAT_WAIT_SCALE ist ungueltig (erlaubt: nicht "
                            "gesetzt, oder eine Zahl von 0 bis 100)."));
  }
  for (const char* value : {"0", "100", "", "1e-3"}) {
    SCOPED_TRACE(value);
    testing_support::ScopedEnvVar good{"LADOMAT_WAIT_SCALE", value};
    WriteFile(source, "record\n");
    session = std::make_unique<ScriptedSession>();
    EXPECT_EQ(RunWith({source, "20P"}), 0);
  }
}

TEST_F(RunTest, WithoutAKeyTheRunEndsBeforeConnecting) {
  testing_support::ScopedEnvVar none{"LADOMAT_KEY", nullptr};
  EXPECT_EQ(RunWith({source, "20P"}), 99);
  EXPECT_TRUE(g_events.empty());
  EXPECT_TRUE(FileExists(source));
  EXPECT_THAT(log.Messages(),
              ElementsAre(HasSubstr("LADOMAT_KEY"),
                          "Ladomat: [20P <pid>] Die Schluesseldatei '" + deps.keyFilePath +
                              "' gibt keinen Schluessel her: No such file or directory."));
  // An empty key file, and one whose first line holds only blanks.
  for (const auto& [content, reason] :
       {std::pair<const char*, const char*>{"", "die Datei ist leer"},
        {"  \r\nKEY\n", "die erste Zeile ist leer"}}) {
    WriteFile(deps.keyFilePath, content);
    std::remove(log.logPath().c_str());
    EXPECT_EQ(RunWith({source, "20P"}), 99);
    EXPECT_EQ(log.Messages().back(), "Ladomat: [20P <pid>] Die Schluesseldatei '" + deps.keyFilePath +
                                         "' gibt keinen Schluessel her: " + reason + ".");
  }
}

TEST_F(RunTest, TheKeyFileServesWhenTheVariableIsUnset) {
  testing_support::ScopedEnvVar none{"LADOMAT_KEY", nullptr};
  WriteFile(deps.keyFilePath, "ASDFGHJ\r\n");
  EXPECT_EQ(RunWith({source, "20P"}), 0);
  EXPECT_EQ(g_events.front(), "session:ASDFGHJ");
  EXPECT_THAT(log.Text(), ::testing::Not(HasSubstr("ASDFGHJ")));
}

TEST(WorkNameTest, CutsAtTheLastDotOfTheWholePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\in\\file.20p", "C:\\in\\file.wrk"},
      {"C:\\in\\file", "C:\\in\\file.wrk"},
      {"file.a.b", "file.a.wrk"},
      {"C:\\in.d\\file", "C:\\in.wrk"},
      {"/srv/in/file.20p", "/srv/in/file.wrk"},
      {"file.", "file.wrk"},
  };
  for (const auto& [source, work] : cases) EXPECT_EQ(driver::WorkName(source), work) << source;
}

}  // namespace
