// The program against MariaDB over ODBC: a lost connection in the middle of an import, a
// login the server refuses, and the data source's own options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "db/Odbc.h"
#include "db/SQLHlp.h"
#include "driver/Run.h"
#include "tests/common/FaultyFiles.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/RecordShape.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(MariaDbRunTest, AConnectionKilledInTheMiddleIsReopenedAndTheImportDone) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  testing_support::WorkTree tree;
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  constexpr int kRecords = 20000;
  tree.Put("in.20p", testing_support::Records20P(kRecords));

  // Kills the program's connection once its first records are written (seen uncommitted).
  std::atomic<bool> done{false};
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    while (!done && !killed) {
      std::string count = server.QueryValue(
          "SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED; "
          "SELECT COUNT(*) FROM MGSST20P");
      if (!count.empty() && std::stoi(count) >= 100) {
        killed = server.KillUserConnections();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  });
  auto result = tree.Run({"in.20p", "20P"}, server.OdbcEnv());
  done = true;
  killer.join();

  ASSERT_TRUE(killed) << "the import ended before the connection could be killed\n"
                      << result.output << tree.LogText();
  EXPECT_EQ(result.exitCode, 0) << result.output;
  std::vector<std::string> messages = tree.LogMessages();
  // The failing statement, then the reconnect, then the whole import from the start.
  EXPECT_THAT(messages,
              Contains(::testing::AnyOf(HasSubstr("SQL_MGSST20P_Write: -3113. Satz: 'TERM"),
                                        HasSubstr("SQL_MGSST20P_Write: -3114. Satz: 'TERM"))));
  EXPECT_THAT(messages, Contains("1. Versuch zur Wiederherstellung der Datenbankverbindung!"));
  EXPECT_THAT(messages, Contains("Die Verbindung zur Datenbank wurde wiederhergestellt!"));
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[messages.size() - 2], "20000 von 20000 Datensaetze in MGSST20P eingefuegt");
  EXPECT_EQ(messages.back(), "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!");
  EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), std::to_string(kRecords));
}

TEST(MariaDbRunTest, ARefusedLoginEndsWith99AndKeepsTheSecretsOut) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  testing_support::WorkTree tree;
  const std::string password = "Falsch;Kennwort";
  tree.WriteConfig(server.user(), password, "ORACLE", server.dsn());
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug mode" : "log file");
    std::string source = tree.Put("in.20p", testing_support::Records20P(1));
    std::vector<std::string> args{"in.20p", "20P"};
    if (debug) args.push_back("/D");
    auto result = tree.Run(args, server.OdbcEnv());
    EXPECT_EQ(result.exitCode, 99);
    EXPECT_TRUE(testing_support::FileExists(source));
    std::string seen = result.output + tree.LogText();
    EXPECT_THAT(seen, HasSubstr("Datenbankverbindung fehlgeschlagen, Fehler: -1017"));
    EXPECT_THAT(seen, HasSubstr("Fehler dbConnect(dbReconnect)! RC: -1017 Versuch-Nr.: 5"));
    EXPECT_THAT(seen, Not(HasSubstr("Kennwort")));
    EXPECT_THAT(seen, Not(HasSubstr("PWD")));
    EXPECT_THAT(seen, Not(HasSubstr(server.user() + "/")));
  }
}

// A trigger that refuses the rows of a session which did not run the init-command of the
// option file my.cnf: it shows whether a session has what the data source set by name.
class MyCnfTrigger {
 public:
  explicit MyCnfTrigger(const testing_support::MariaDbServer& server) : server_(server) {
    EXPECT_TRUE(server_.RunSql(
        "DELIMITER //\n"
        "CREATE OR REPLACE TRIGGER MyCnfGelesen BEFORE INSERT ON MGSST20P FOR EACH ROW\n"
        "BEGIN\n"
        "  IF @ladomat_mycnf IS NULL THEN\n"
        "    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Sitzung ohne die my.cnf der "
        "Datenquelle';\n"
        "  END IF;\n"
        "END//\n"
        "DELIMITER ;\n"));
  }
  ~MyCnfTrigger() { EXPECT_TRUE(server_.RunSql("DROP TRIGGER IF EXISTS MyCnfGelesen;")); }
  MyCnfTrigger(const MyCnfTrigger&) = delete;
  MyCnfTrigger& operator=(const MyCnfTrigger&) = delete;

 private:
  const testing_support::MariaDbServer& server_;
};

// A data source that sets a flag by name (USE_MYCNF=1: the client reads my.cnf) and none in
// OPTION. The program connects again to count found rows: the session that imports still has
// what my.cnf sets. Without the flag the trigger refuses every row, so a reconnect that lost
// it could not import.
TEST(MariaDbRunTest, AFlagTheDataSourceSetsByNameHoldsInTheImportingSession) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  MyCnfTrigger trigger(server);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    int exitCode;
  };
  const Case cases[] = {
      {"USE_MYCNF=1", {{"USE_MYCNF", "1"}}, 0},
      {"with OPTION as well", {{"OPTION", "16"}, {"USE_MYCNF", "1"}}, 0},
      {"without the flag, the fixture refuses", {}, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(server.ResetTables());
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "my.cnf",
                               "[odbc]\ninit-command=SET @ladomat_mycnf='gelesen'\n");
    const auto env =
        server.OdbcEnvWith(dir.path().string(), {server.Source("LadomatMyCnf", c.entries)});
    testing_support::WorkTree tree;
    tree.WriteConfig(server.user(), server.password(), "ORACLE", "LadomatMyCnf");
    tree.Put("in.20p", testing_support::Records20P(3));
    EXPECT_EQ(tree.Run({"in.20p", "20P"}, env).exitCode, c.exitCode) << tree.LogText();
    EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), c.exitCode == 0 ? "3" : "0");
    if (c.exitCode != 0) {
      EXPECT_THAT(tree.LogText(), HasSubstr("Sitzung ohne die my.cnf der Datenquelle"));
    }
  }
}

// A data source that gives its flags under both names, in either order: the driver reads
// OPTIONS where it is not 0, else OPTION, and the program reads them alike. The file holds the
// same record twice: a session that counts changed rows inserts it twice. The data source's
// USE_MYCNF (65536) makes the session run the init-command of my.cnf, without which the
// trigger refuses every row: a reconnect that dropped it could not import.
TEST(MariaDbRunTest, OptionsAndOptionAreReadAsTheDriverReadsThem) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  MyCnfTrigger trigger(server);
  struct Case {
    const char* what;
    const char* option;
    const char* options;
    int exitCode;
    const char* rows;
  };
  const Case cases[] = {
      {"OPTIONS without found rows over OPTION with them", "2", "65536", 0, "1"},
      {"OPTIONS over an OPTION of 0", "0", "65536", 0, "1"},
      {"an OPTIONS of 0 leaves it to OPTION", "65536", "0", 0, "1"},
      // Found rows, but my.cnf unread: the driver takes OPTIONS, not OPTION.
      {"OPTIONS with found rows over OPTION with USE_MYCNF", "65536", "2", 99, "0"},
  };
  const std::string record = testing_support::Records20P(1);
  for (const Case& c : cases) {
    for (bool optionFirst : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << c.what << (optionFirst ? ", OPTION first" : ", OPTIONS first"));
      ASSERT_TRUE(server.ResetTables());
      std::vector<std::pair<std::string, std::string>> entries{{"OPTION", c.option},
                                                               {"OPTIONS", c.options}};
      if (!optionFirst) std::swap(entries[0], entries[1]);
      testing_support::TempDir dir;
      testing_support::WriteFile(dir / "my.cnf",
                                 "[odbc]\ninit-command=SET @ladomat_mycnf='gelesen'\n");
      const auto env =
          server.OdbcEnvWith(dir.path().string(), {server.Source("LadomatBeide", entries)});
      testing_support::WorkTree tree;
      tree.WriteConfig(server.user(), server.password(), "ORACLE", "LadomatBeide");
      tree.Put("in.20p", record + record);
      EXPECT_EQ(tree.Run({"in.20p", "20P"}, env).exitCode, c.exitCode) << tree.LogText();
      EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), c.rows);
    }
  }
}

// A data source with an entry whose effect on the driver's flags the program cannot tell is
// not used: the connect fails as for a data source it cannot read, before anything is written
// or renamed, and the log names the entry.
TEST(MariaDbRunTest, ADataSourceEntryOfUnknownEffectEndsTheRunBeforeAnyWrite) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  struct Case {
    std::pair<std::string, std::string> entry;
    const char* reason;
  };
  const Case cases[] = {
      {{"ANSI_MODE", "1"},
       "der Eintrag 'ANSI_MODE' der Datenquelle ist unbekannt und koennte eine Option setzen, "
       "die OPTION beim neuen Verbinden aufheben wuerde"},
      {{"USE_MYCNF", "ja"}, "der Eintrag 'USE_MYCNF' der Datenquelle ist keine Zahl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.first);
    testing_support::TempDir dir;
    const auto env =
        server.OdbcEnvWith(dir.path().string(), {server.Source("LadomatUnklar", {c.entry})});
    testing_support::WorkTree tree;
    tree.WriteConfig(server.user(), server.password(), "ORACLE", "LadomatUnklar");
    const std::string source = tree.Put("in.20p", testing_support::Records20P(1));
    EXPECT_EQ(tree.Run({"in.20p", "20P"}, env).exitCode, 99);
    EXPECT_THAT(tree.LogMessages(),
                ElementsAre("Datenbankverbindung fehlgeschlagen, Fehler: -990001",
                            std::string("Ladomat: [20P <pid>] Die Datenquelle 'LadomatUnklar' zaehlt bei "
                                        "UPDATE nicht sicher die gefundenen Zeilen (Option "
                                        "FOUND_ROWS, Bit 2 von OPTION der ODBC-Datenquelle): ") +
                                c.reason + ". Es wird nichts importiert."));
    EXPECT_TRUE(testing_support::FileExists(source));
    EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM MGSST20P"), "0");
  }
}

// A configuration file that cannot be read gives no login: the run names it with its reason and
// ends with 99 at once, and the server sees no login at all (no anonymous one, no reconnect).
// A file that is read but has no LOGIN leaves the login to the data source: the connect is
// tried as ever.
TEST(MariaDbRunTest, AConfigurationFileThatCannotBeReadEndsTheRunBeforeAnyLogin) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  // Every connect to the server counts, refused ones too; the query is one itself.
  auto connections = [&] {
    return std::stol(
        server.QueryValue("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                          "WHERE VARIABLE_NAME = 'CONNECTIONS'"));
  };
  struct Case {
    const char* what;
    std::function<void(testing_support::WorkTree&)> prepare;
    const char* reason;
    bool logsIn;
  };
  const std::string config = "../../Files/Quarvelin.Ini";
  const Case cases[] = {
      {"no configuration file", [](testing_support::WorkTree&) {}, "No such file or directory",
       false},
      {"a folder in its place",
       [](testing_support::WorkTree& tree) {
         std::filesystem::create_directory(tree.root() + "/Files/Quarvelin.Ini");
       },
       "Is a directory", false},
      {"a file without LOGIN",
       [&](testing_support::WorkTree& tree) {
         tree.WriteConfig("", server.password(), "ORACLE", server.dsn());
       },
       "kein Eintrag LOGIN", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::WorkTree tree;
    std::filesystem::remove_all(tree.root() + "/Files/Quarvelin.Ini");
    c.prepare(tree);
    const std::string source = tree.Put("in.20p", testing_support::Records20P(1));
    const long before = connections();
    auto result = tree.Run({"in.20p", "20P"}, server.OdbcEnv());
    const long seen = connections() - before - 1;
    EXPECT_EQ(result.exitCode, 99) << result.output;
    EXPECT_TRUE(testing_support::FileExists(source));
    const std::vector<std::string> messages = tree.LogMessages();
    ASSERT_FALSE(messages.empty()) << tree.LogText();
    const std::string named = "Ladomat: [20P <pid>] Die Konfigurationsdatei '" + config +
                              "' gibt keine Anmeldung her: " + c.reason + ".";
    if (c.logsIn) {
      EXPECT_EQ(messages[0], named);
      EXPECT_THAT(messages, Contains(HasSubstr("Versuch zur Wiederherstellung")));
      EXPECT_GT(seen, 0);
    } else {
      EXPECT_THAT(messages, ElementsAre(named)) << tree.LogText();
      EXPECT_EQ(seen, 0);
    }
  }
}

// A time stamp that is no date and time fails the write with Oracle's code for the reason on
// every engine, whatever mode the session runs in: the run ends with 99 and writes nothing,
// and the preview of ladomat_check --db fails at the record with the same code.
TEST(MariaDbRunTest, AnImpossibleDateFailsTheRunAndThePreviewAlikeOnEveryEngine) {
  struct Case {
    const char* stamp;
    int code;
  };
  const Case cases[] = {
      {"20240230083000", -1847},  // the 30th of February
      {"20240100083000", -1847},  // day 00
      {"00000000000000", -1841},  // year 0000
      {"2024011508300x", -1830},  // a stray character where the seconds end
  };
  struct Engine {
    const char* name;
    std::map<std::string, std::string> env;
    std::function<std::string()> rows;  // the rows of GZS112GZD
  };
  testing_support::SqliteDb sqlite;
  std::vector<Engine> engines = {
      {"SQLite",
       {{"LADOMAT_DB", sqlite.Setting()}},
       [&] { return sqlite.Rows("SELECT COUNT(*) FROM GZS112GZD")[0][0]; }},
  };
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  if (server.installed()) {
    ASSERT_TRUE(server.ready()) << server.error();
    ASSERT_TRUE(server.ResetTables());
    engines.push_back({"MariaDB", server.OdbcEnv(),
                       [&] { return server.QueryValue("SELECT COUNT(*) FROM GZS112GZD"); }});
  }
  const testing_support::Program preview{{testing_support::BinaryDir() + "/ladomat_check", "--db"},
                                         {}};
  for (const Engine& engine : engines) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(engine.name) + ", " + c.stamp);
      const std::string record = testing_support::RecordShapeOf("MND").Line(
          {"00001", "00002", "Name", "1", c.stamp, "GzImport"});
      const std::string failure =
          "Fehler in SQL_Gzs112Gzd_Write: " + std::to_string(c.code) + ". Satz: '00001";
      testing_support::WorkTree run;
      run.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
      run.Put("in.mnd", record);
      EXPECT_EQ(run.Run({"in.mnd", "MND"}, engine.env).exitCode, 99) << run.LogText();
      EXPECT_THAT(run.LogMessages(), Contains(::testing::StartsWith(failure))) << run.LogText();
      EXPECT_EQ(engine.rows(), "0");

      testing_support::WorkTree check(preview);
      check.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
      check.Put("in.mnd", record);
      const auto result = check.Run({"in.mnd", "MND"}, engine.env);
      EXPECT_EQ(result.exitCode, 1) << result.output;
      EXPECT_THAT(result.output, HasSubstr("  " + failure));
    }
  }
  if (!server.installed()) GTEST_SKIP() << "the MariaDB half: " << server.error();
}

// The ODBC backend, each connect made once the server has ended the sessions of the account
// that the program closed: MariaDB ends a session a moment after its client let go of it, and
// the client does not wait for that (Oracle's logoff does). A session that the program still
// holds makes the connect wait its full time and then be tried all the same.
class AfterClosedSessionsEnded : public db::Backend {
 public:
  explicit AfterClosedSessionsEnded(const testing_support::LimitedAccount& account)
      : account_(account) {}
  int Connect(const db::Login& login, std::unique_ptr<db::Connection>& connection) override {
    (void)account_.AwaitNoSessions(std::chrono::seconds(2));
    const int code = real_->Connect(login, connection);
    diagnostic_ = real_->LastDiagnostic();
    return code;
  }
  std::string DescribeTarget(const db::Login& login) const override {
    return real_->DescribeTarget(login);
  }

 private:
  const testing_support::LimitedAccount& account_;
  std::unique_ptr<db::Backend> real_ = db::MakeOdbcBackend();
};

// The program's run in this process, over ODBC, logged in with an account that may hold one
// session at a time, as an Oracle profile with SESSIONS_PER_USER 1 allows: the run has to let
// go of a connection before it makes the next. The file system and the waits go through
// files(), so that a test mends the work file during a wait.
class OneSessionRun {
 public:
  explicit OneSessionRun(const testing_support::MariaDbServer& server)
      : server_(server), account_(server, "ladomat_eins", 1) {
    tree_.WriteConfig(account_.user(), server.password(), "ORACLE", server.dsn());
    deps_.logPath = log_.logPath();
    deps_.oldLogPath = log_.oldLogPath();
    deps_.keyFilePath = tree_.root() + "/Files/ladomat.key";
    deps_.makeSession = [this](const std::string& key) -> std::unique_ptr<db::SessionApi> {
      return std::make_unique<db::Session>(std::make_unique<AfterClosedSessionsEnded>(account_),
                                           tree_.root() + "/Files/Quarvelin.Ini", key);
    };
  }

  const testing_support::LimitedAccount& account() const { return account_; }
  testing_support::FaultyFiles& files() { return files_; }
  std::string WorkFile() const { return tree_.Path("in.wrk"); }
  std::vector<std::string> Messages() const { return log_.Messages(); }
  std::string LogText() const { return log_.Text(); }

  int Run(const std::string& content, const std::string& type) {
    const std::string source = tree_.Put("in.dat", content);
    return driver::Run({source, type}, deps_);
  }

 private:
  const testing_support::MariaDbServer& server_;
  testing_support::LimitedAccount account_;
  testing_support::WorkTree tree_;
  testing_support::FaultyFiles files_;
  testing_support::LogCapture log_;
  testing_support::ScopedEnvVar key_{"LADOMAT_KEY", testing_support::WorkTree::kKey};
  testing_support::ScopedEnvVar database_{"LADOMAT_DB", nullptr};
  testing_support::ScopedEnvVar tag_{"LADOMAT_LOG_TAG", nullptr};
  driver::RunDeps deps_ = driver::DefaultRunDeps();
};

// A unique index on the client names of MND, for a record that fails on it; dropped with the
// object.
class UniqueClientNames {
 public:
  explicit UniqueClientNames(const testing_support::MariaDbServer& server) : server_(server) {
    EXPECT_TRUE(server_.RunSql("CREATE UNIQUE INDEX GZS112GZD_name ON GZS112GZD (GzdNam);"));
  }
  ~UniqueClientNames() {
    EXPECT_TRUE(server_.RunSql("DROP INDEX IF EXISTS GZS112GZD_name ON GZS112GZD;"));
  }
  UniqueClientNames(const UniqueClientNames&) = delete;
  UniqueClientNames& operator=(const UniqueClientNames&) = delete;

 private:
  const testing_support::MariaDbServer& server_;
};

std::string Client(const std::string& number, const std::string& name) {
  return testing_support::RecordShapeOf("MND").Line(
      {"00001", number, name, "1", "20240115083000", "GzImport"});
}

// A record fails on a unique index and the file is mended during the wait. The reconnect
// after the failed attempt is the account's only session: the connection of that attempt is
// rolled back and closed first, and the next attempt imports the mended file.
TEST(MariaDbRunTest, AOneSessionAccountImportsAfterAFailedAttempt) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  UniqueClientNames index(server);
  OneSessionRun run(server);
  ASSERT_TRUE(run.account().created()) << run.account().error();

  run.files().onSleep = [&run](double) {
    run.files().onSleep = nullptr;
    testing_support::WriteFile(run.WorkFile(),
                               Client("00001", "Mandant 1") + Client("00002", "Mandant 2"));
  };
  EXPECT_EQ(run.Run(Client("00001", "Mandant 1") + Client("00002", "Mandant 1"), "MND"), 0)
      << run.LogText();
  const std::vector<std::string> messages = run.Messages();
  EXPECT_THAT(messages, Contains(HasSubstr("Fehler in SQL_Gzs112Gzd_Write: -1. Satz: "
                                           "'0000100002Mandant 1")))
      << run.LogText();
  EXPECT_THAT(messages, Contains("1. Versuch zur Wiederherstellung der Datenbankverbindung!"));
  EXPECT_THAT(messages, Contains("Die Verbindung zur Datenbank wurde wiederhergestellt!"));
  EXPECT_THAT(messages, Not(Contains(HasSubstr("Fehler dbConnect(dbReconnect)"))));
  EXPECT_EQ(server.Rows("SELECT GzdNum, GzdNam FROM GZS112GZD ORDER BY 1"),
            (std::vector<std::vector<std::string>>{{"00001", "Mandant 1"},
                                                   {"00002", "Mandant 2"}}));
}

// A connect whose switch to the schema fails holds a connection all the same. The reconnects
// at the start let go of it first: each of them meets the refusal of the schema again, not
// the account's limit of one session.
TEST(MariaDbRunTest, AOneSessionAccountMeetsTheRealCauseOnEveryReconnect) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  OneSessionRun run(server);
  ASSERT_TRUE(run.account().created()) << run.account().error();
  ASSERT_TRUE(server.RunSql("REVOKE ALL ON GZSYSTEM.* FROM 'ladomat_eins'@'localhost';"));

  EXPECT_EQ(run.Run(Client("00001", "Mandant 1"), "MND"), 99) << run.LogText();
  std::vector<std::string> refusals;
  for (const std::string& message : run.Messages()) {
    if (message.rfind("Fehler dbConnect(dbReconnect)!", 0) == 0) refusals.push_back(message);
  }
  std::vector<std::string> expected;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    expected.push_back("Fehler dbConnect(dbReconnect)! RC: -1435 Versuch-Nr.: " +
                       std::to_string(attempt));
  }
  EXPECT_EQ(refusals, expected) << run.LogText();
}

}  // namespace
