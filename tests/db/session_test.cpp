// The database session: login from the configuration file, connect, schema, reconnect.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "db/SQLHlp.h"
#include "db/Sqlite.h"
#include "support/Blowfish.h"
#include "support/Log.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::ElementsAre;
using testing_support::WriteFile;

constexpr const char* kKey = "QWERTYU";

std::string ConfigFile(const std::vector<std::pair<std::string, std::string>>& values) {
  std::string content;
  int n = 1;
  for (const auto& [key, value] : values) {
    content += std::to_string(n) + ";Datenbank;\r\n" + std::to_string(n) + ";" + key + ";" +
               support::EncryptConfigValue(value, kKey) + "\r\n";
    ++n;
  }
  return content;
}

// Hands out connections of a real backend, failing the connects it is told to fail; keeps
// the logins it was given.
class ScriptedBackend : public db::Backend {
 public:
  ScriptedBackend(std::unique_ptr<db::Backend> real, std::vector<db::Login>& logins,
                  std::deque<int> failures)
      : real_(std::move(real)), logins_(logins), failures_(std::move(failures)) {}
  int Connect(const db::Login& login, std::unique_ptr<db::Connection>& connection) override {
    logins_.push_back(login);
    if (!failures_.empty()) {
      int code = failures_.front();
      failures_.pop_front();
      if (code != 0) {
        // A driver's account of the refusal, its number the code, as the log quotes it.
        diagnostic_ = db::Diagnostic{"08001", code, "vom Test verweigert"};
        return code;
      }
    }
    return real_->Connect(login, connection);
  }

 private:
  std::unique_ptr<db::Backend> real_;
  std::vector<db::Login>& logins_;
  std::deque<int> failures_;
};

// Refuses every connect with a message that quotes the whole login, as some drivers do.
class QuotingBackend : public db::Backend {
 public:
  int Connect(const db::Login& login, std::unique_ptr<db::Connection>&) override {
    diagnostic_ = db::Diagnostic{
        "28000", 1045,
        "Anmeldung " + login.user + "/" + login.password + "@" + login.service + " abgewiesen"};
    return -1017;
  }
};

// A real connection under the DBMS name of an engine that the layer does not know, which no
// engine at hand reports on demand.
class RenamedConnection : public db::Connection {
 public:
  RenamedConnection(std::unique_ptr<db::Connection> real, const std::string& dbmsName)
      : real_(std::move(real)) {
    dbmsName_ = dbmsName;
    engine_ = db::EngineFromDbmsName(dbmsName);
  }
  int Execute(std::string_view statement, const db::HostVars& hosts) override {
    return real_->Execute(statement, hosts);
  }
  int SelectInto(std::string_view statement, const db::HostVars& hosts, std::string& out,
                 std::size_t outBufferSize) override {
    return real_->SelectInto(statement, hosts, out, outBufferSize);
  }
  int ExecuteImmediate(std::string_view statement) override {
    return real_->ExecuteImmediate(statement);
  }
  int Commit() override { return real_->Commit(); }
  int Rollback() override { return real_->Rollback(); }

 private:
  std::unique_ptr<db::Connection> real_;
};

class RenamingBackend : public db::Backend {
 public:
  RenamingBackend(std::unique_ptr<db::Backend> real, std::string dbmsName)
      : real_(std::move(real)), dbmsName_(std::move(dbmsName)) {}
  int Connect(const db::Login& login, std::unique_ptr<db::Connection>& connection) override {
    std::unique_ptr<db::Connection> opened;
    int code = real_->Connect(login, opened);
    if (code == 0) connection = std::make_unique<RenamedConnection>(std::move(opened), dbmsName_);
    return code;
  }
  bool NeedsLogin() const override { return real_->NeedsLogin(); }

 private:
  std::unique_ptr<db::Backend> real_;
  std::string dbmsName_;
};

// A real connection whose rollback fails without touching its transaction, as the rollback of
// a connection whose network went away fails while the server still holds its session.
class RollbackFailingConnection : public db::Connection {
 public:
  explicit RollbackFailingConnection(std::unique_ptr<db::Connection> real)
      : real_(std::move(real)) {}
  int Execute(std::string_view statement, const db::HostVars& hosts) override {
    return real_->Execute(statement, hosts);
  }
  int SelectInto(std::string_view statement, const db::HostVars& hosts, std::string& out,
                 std::size_t outBufferSize) override {
    return real_->SelectInto(statement, hosts, out, outBufferSize);
  }
  int ExecuteImmediate(std::string_view statement) override {
    return real_->ExecuteImmediate(statement);
  }
  int Commit() override { return real_->Commit(); }
  int Rollback() override { return -3113; }

 private:
  std::unique_ptr<db::Connection> real_;
};

// Hands out the connections of a real backend, the first one with a rollback that fails.
class FirstRollbackFailingBackend : public db::Backend {
 public:
  explicit FirstRollbackFailingBackend(std::unique_ptr<db::Backend> real)
      : real_(std::move(real)) {}
  int Connect(const db::Login& login, std::unique_ptr<db::Connection>& connection) override {
    std::unique_ptr<db::Connection> opened;
    const int code = real_->Connect(login, opened);
    if (code != 0) {
      diagnostic_ = real_->LastDiagnostic();
    } else if (connects_++ == 0) {
      connection = std::make_unique<RollbackFailingConnection>(std::move(opened));
    } else {
      connection = std::move(opened);
    }
    return code;
  }
  bool NeedsLogin() const override { return real_->NeedsLogin(); }

 private:
  std::unique_ptr<db::Backend> real_;
  int connects_ = 0;
};

class SessionTest : public ::testing::Test {
 protected:
  std::unique_ptr<db::Session> MakeSession(std::deque<int> failures = {}) {
    auto backend = std::make_unique<ScriptedBackend>(db::MakeSqliteBackend(database.path()), logins,
                                                     std::move(failures));
    return std::make_unique<db::Session>(std::move(backend), dir / "Quarvelin.Ini", kKey);
  }

  testing_support::FakeEnv env;
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::SqliteDb database;
  std::vector<db::Login> logins;
};

TEST_F(SessionTest, OpensWithTheLoginOfTheConfiguration) {
  WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "gzimport"},
                                               {"PASS", "ge;heim"},
                                               {"DB_SYSTEM", "mysql"},
                                               {"NET8", "GZPROD"}}));
  auto session = MakeSession();
  ASSERT_EQ(session->dbOpen(), 0);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user, "gzimport");
  EXPECT_EQ(logins[0].password, "ge;heim");
  EXPECT_EQ(logins[0].service, "GZPROD");
  EXPECT_EQ(session->DatabaseType(), "mysql");
  ASSERT_NE(session->connection(), nullptr);
  std::string sysdate;
  EXPECT_EQ(session->SQL_GetSysdate(sysdate), 0);
  EXPECT_TRUE(std::regex_match(sysdate, std::regex(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d)")))
      << sysdate;
  EXPECT_EQ(log.Text(), "");
}

TEST_F(SessionTest, NetServiceNameOfMoreThan40CharactersIsNotUsed) {
  const std::string name40(40, 'N');
  for (const std::string& net : {name40, name40 + "N"}) {
    WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "u"}, {"PASS", "p"}, {"NET8", net}}));
    logins.clear();
    EXPECT_EQ(MakeSession()->dbOpen(), 0);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].service, net.size() <= 40 ? net : "");
  }
}

// The configuration file that gives no login is named with the reason before the connect, and
// the data source that refused after it. A file that cannot be read ends the open with that
// line: no connect is tried.
TEST_F(SessionTest, FailedConnectIsLoggedWithItsCode) {
  const std::string config = dir / "Quarvelin.Ini";
  const std::string kNoNet =
      ": NET8 der Konfigurationsdatei nennt keine ODBC-Datenquelle (fehlt, ist leer oder "
      "laenger als 40 Zeichen)";
  const std::string refused[] = {
      "Datenbankverbindung fehlgeschlagen, Fehler: -1017",
      "Datenbankmeldung: SQLSTATE 08001, Code -1017: vom Test verweigert"};
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::string reason;  // "" when the file gives a login
    std::string target;  // "" when no connect is tried
  } cases[] = {
      {"no configuration file", [] {}, "No such file or directory", ""},
      {"an empty file", [&] { WriteFile(config, ""); }, "die Datei ist leer", kNoNet},
      {"a folder", [&] { std::filesystem::create_directory(config); }, "Is a directory", ""},
      {"no LOGIN", [&] { WriteFile(config, ConfigFile({{"PASS", "p"}, {"NET8", "GZPROD"}})); },
       "kein Eintrag LOGIN", " zur ODBC-Datenquelle 'GZPROD' (NET8 der Konfigurationsdatei)"},
      {"a login", [&] { WriteFile(config, ConfigFile({{"LOGIN", "u"}, {"NET8", "GZPROD"}})); },
       "", " zur ODBC-Datenquelle 'GZPROD' (NET8 der Konfigurationsdatei)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(config);
    std::remove(log.logPath().c_str());
    c.prepare();
    logins.clear();
    const bool connects = !c.target.empty();
    EXPECT_EQ(MakeSession({-1017})->dbOpen(), connects ? -1017 : db::kNoConfiguration);
    EXPECT_EQ(logins.size(), connects ? 1u : 0u);
    std::vector<std::string> expected;
    if (!c.reason.empty()) {
      expected.push_back("Ladomat: Die Konfigurationsdatei '" + config +
                         "' gibt keine Anmeldung her: " + c.reason + ".");
    }
    if (connects) {
      expected.insert(expected.end(), std::begin(refused), std::end(refused));
      expected.push_back("Ladomat: Keine Verbindung" + c.target + ".");
    }
    EXPECT_EQ(log.Messages(), expected);
  }
  // A NET8 that a wrong key decrypted to arbitrary bytes is not shown.
  WriteFile(config, ConfigFile({{"LOGIN", "u"}, {"NET8", "GZ\xFC\x01X"}}));
  std::remove(log.logPath().c_str());
  EXPECT_EQ(MakeSession({-12154})->dbOpen(), -12154);
  EXPECT_EQ(log.Messages().back(),
            "Ladomat: Keine Verbindung zur ODBC-Datenquelle aus NET8 der Konfigurationsdatei (ihr "
            "Wert ist nicht lesbar: Schluessel oder Wert vermutlich falsch).");
  EXPECT_EQ(log.Text().find("GZ\xFC"), std::string::npos);
}

// The embedded database needs no login: a missing configuration file is no reason not to
// connect to it.
TEST_F(SessionTest, TheEmbeddedDatabaseConnectsWithoutAConfigurationFile) {
  auto session = std::make_unique<db::Session>(db::MakeSqliteBackend(database.path()),
                                               dir / "Quarvelin.Ini", kKey);
  EXPECT_EQ(session->dbOpen(), 0);
  EXPECT_NE(session->connection(), nullptr);
  EXPECT_EQ(log.Text(), "");
}

// The driver's message is logged after the connect failure and after each failed attempt of
// the reconnect, with the password of the configuration made unreadable.
TEST_F(SessionTest, ADriverMessageQuotingThePasswordIsLoggedWithoutIt) {
  WriteFile(dir / "Quarvelin.Ini",
            ConfigFile({{"LOGIN", "gzimport"}, {"PASS", "Ge;heim9"}, {"NET8", "GZPROD"}}));
  db::Session session(std::make_unique<QuotingBackend>(), dir / "Quarvelin.Ini", kKey);
  EXPECT_EQ(session.dbOpen(), -1017);
  EXPECT_EQ(session.dbReconnect(), db::ReconnectResult::kGaveUp);
  const std::string refused =
      "Datenbankmeldung: SQLSTATE 28000, Code 1045: Anmeldung gzimport/***@GZPROD abgewiesen";
  std::vector<std::string> expected{
      "Datenbankverbindung fehlgeschlagen, Fehler: -1017", refused,
      "Ladomat: Keine Verbindung zur ODBC-Datenquelle 'GZPROD' (NET8 der "
      "Konfigurationsdatei)."};
  for (int attempt = 1; attempt <= 5; ++attempt) {
    const std::string n = std::to_string(attempt);
    expected.push_back(n + ". Versuch zur Wiederherstellung der Datenbankverbindung!");
    expected.push_back("Fehler dbConnect(dbReconnect)! RC: -1017 Versuch-Nr.: " + n);
    expected.push_back(refused);
  }
  EXPECT_EQ(log.Messages(), expected);
  EXPECT_EQ(log.Text().find("heim9"), std::string::npos);
}

// A data source that cannot be made to count found rows is named with the option; trying it
// again would meet the same data source, so the reconnect gives up at once.
TEST_F(SessionTest, FoundRowsNotEnsuredNamesTheOptionAndIsNotTriedAgain) {
  WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "u"}, {"PASS", "p"}, {"NET8", "GZMY"}}));
  auto session = MakeSession({db::kFoundRowsNotEnsured, db::kFoundRowsNotEnsured, 0});
  EXPECT_EQ(session->dbOpen(), db::kFoundRowsNotEnsured);
  const std::string line =
      "Ladomat: Die Datenquelle 'GZMY' zaehlt bei UPDATE nicht sicher die gefundenen Zeilen "
      "(Option FOUND_ROWS, Bit 2 von OPTION der ODBC-Datenquelle): vom Test verweigert. Es wird "
      "nichts importiert.";
  EXPECT_THAT(log.Messages(),
              ElementsAre("Datenbankverbindung fehlgeschlagen, Fehler: -990001", line));
  EXPECT_EQ(session->dbReconnect(), db::ReconnectResult::kGaveUp);
  EXPECT_EQ(logins.size(), 2u);
  EXPECT_THAT(log.Messages(),
              ElementsAre("Datenbankverbindung fehlgeschlagen, Fehler: -990001", line,
                          "1. Versuch zur Wiederherstellung der Datenbankverbindung!",
                          "Fehler dbConnect(dbReconnect)! RC: -990001 Versuch-Nr.: 1", line));
}

// An engine that the layer does not know gets the statements as Oracle does: in debug mode the
// session says so once, after its first connect.
TEST_F(SessionTest, AnUnknownEngineIsNamedOnceInDebugMode) {
  struct Case {
    const char* dbmsName;  // nullptr: the embedded SQLite as it is
    bool debug;
    bool named;
  };
  const Case cases[] = {
      {"Informix", true, true},
      {"Informix", false, false},
      {nullptr, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.dbmsName != nullptr ? c.dbmsName : "SQLite")
                                      << (c.debug ? ", debug mode" : ""));
    std::ostringstream console;
    support::SetConsole(&console);
    support::SetDebugMode(c.debug);
    std::unique_ptr<db::Backend> backend = db::MakeSqliteBackend(database.path());
    if (c.dbmsName != nullptr) {
      backend = std::make_unique<RenamingBackend>(std::move(backend), c.dbmsName);
    }
    db::Session session(std::move(backend), dir / "Quarvelin.Ini", kKey);
    ASSERT_EQ(session.dbOpen(), 0);
    ASSERT_EQ(session.dbReconnect(), db::ReconnectResult::kReconnected);
    std::vector<std::string> expected;
    if (c.named) {
      expected.push_back(
          "Ladomat: Unbekanntes Datenbanksystem 'Informix': die Anweisungen gehen unveraendert "
          "wie an Oracle an die Datenbank.");
    }
    expected.push_back("1. Versuch zur Wiederherstellung der Datenbankverbindung!");
    expected.push_back("Die Verbindung zur Datenbank wurde wiederhergestellt!");
    EXPECT_EQ(c.debug ? testing_support::LogMessagesOf(console.str()) : log.Messages(), expected);
  }
}

TEST_F(SessionTest, AMissingDatabaseFileFailsTheConnect) {
  auto session = std::make_unique<db::Session>(db::MakeSqliteBackend(dir / "none.db"),
                                               dir / "Quarvelin.Ini", kKey);
  EXPECT_EQ(session->dbOpen(), -12154);
  EXPECT_FALSE(testing_support::FileExists(dir / "none.db"));  // not created
  EXPECT_THAT(log.Messages(),
              ElementsAre("Datenbankverbindung fehlgeschlagen, Fehler: -12154",
                          "Datenbankmeldung: Code 14: unable to open database file",
                          "Ladomat: Keine Verbindung zur SQLite-Datei '" + dir / "none.db" +
                              "' (LADOMAT_DB): No such file or directory."));
}

TEST_F(SessionTest, AFailedSchemaSwitchIsAFailedConnection) {
  auto session = MakeSession();
  EXPECT_EQ(session->dbConnect("u", "p", "n", "GZSYSTEM"), 0);
  EXPECT_EQ(session->dbConnect("u", "p", "n", "NOSCHEMA"), -1435);
}

TEST_F(SessionTest, AValueThatIsNoTextIsReportedByItsKeyAlone) {
  WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "gzimport"},
                                               {"PASS", "geheim"},
                                               {"DB_SYSTEM", "ORACLE"},
                                               {"NET8", "GZPROD"}}));
  // Another key than the one the values were written under: they decrypt to bytes.
  auto backend = std::make_unique<ScriptedBackend>(db::MakeSqliteBackend(database.path()), logins,
                                                   std::deque<int>{});
  db::Session session(std::move(backend), dir / "Quarvelin.Ini", "ASDFGHJ");
  (void)session.dbOpen();  // connects or not: the notes come before
  std::vector<std::string> expected;
  for (const char* key : {"LOGIN", "PASS", "DB_SYSTEM", "NET8"}) {
    expected.push_back(std::string("Der Wert von '") + key +
                       "' in der Konfigurationsdatei ist nicht lesbar: Schluessel oder Wert "
                       "vermutlich falsch!");
  }
  EXPECT_EQ(log.Messages(), expected);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(log.Text().find(logins[0].password), std::string::npos);
}

TEST(LoginTest, EveryCopyWipesItsPasswordWhenItGoes) {
  // A short password lies inside the login object itself; its bytes outlive the object
  // unless it wipes them.
  std::optional<db::Login> login;
  login.emplace(db::Login{"gzimport", "geheim", "GZPROD"});
  std::optional<db::Login> copy = login;
  login.reset();
  copy.reset();
  for (const std::optional<db::Login>* gone : {&login, &copy}) {
    const auto* bytes = reinterpret_cast<const char*>(gone);
    const std::string storage(bytes, bytes + sizeof *gone);
    EXPECT_EQ(storage.find("geheim"), std::string::npos);
  }
}

TEST_F(SessionTest, AConnectTextOver100CharactersIsRefused) {
  auto session = MakeSession();
  EXPECT_EQ(session->dbConnect(std::string(48, 'u'), std::string(49, 'p'), "n", "GZSYSTEM"), 0);
  EXPECT_EQ(session->dbConnect(std::string(48, 'u'), std::string(50, 'p'), "n", "GZSYSTEM"),
            db::kConnectTextTooLong);
  EXPECT_EQ(logins.size(), 1u);  // the long one never reached the database
}

TEST_F(SessionTest, ReconnectLogsEveryAttemptAndWaitsAfterEachFailure) {
  WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "u"}}));
  auto session = MakeSession({0, -3113, -12541, 0});
  ASSERT_EQ(session->dbOpen(), 0);
  EXPECT_EQ(session->dbReconnect(), db::ReconnectResult::kReconnected);
  EXPECT_THAT(log.Messages(),
              ElementsAre("1. Versuch zur Wiederherstellung der Datenbankverbindung!",
                          "Fehler dbConnect(dbReconnect)! RC: -3113 Versuch-Nr.: 1",
                          "Datenbankmeldung: SQLSTATE 08001, Code -3113: vom Test verweigert",
                          "2. Versuch zur Wiederherstellung der Datenbankverbindung!",
                          "Fehler dbConnect(dbReconnect)! RC: -12541 Versuch-Nr.: 2",
                          "Datenbankmeldung: SQLSTATE 08001, Code -12541: vom Test verweigert",
                          "3. Versuch zur Wiederherstellung der Datenbankverbindung!",
                          "Die Verbindung zur Datenbank wurde wiederhergestellt!"));
  EXPECT_THAT(env.sleeps, ElementsAre(60, 60));
}

TEST_F(SessionTest, ReconnectGivesUpAfterFiveAttempts) {
  WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "u"}}));
  auto session = MakeSession({0, -1, -1, -1, -1, -1});
  ASSERT_EQ(session->dbOpen(), 0);
  EXPECT_EQ(session->dbReconnect(), db::ReconnectResult::kGaveUp);
  std::vector<std::string> expected;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    const std::string n = std::to_string(attempt);
    expected.push_back(n + ". Versuch zur Wiederherstellung der Datenbankverbindung!");
    expected.push_back("Fehler dbConnect(dbReconnect)! RC: -1 Versuch-Nr.: " + n);
    expected.push_back("Datenbankmeldung: SQLSTATE 08001, Code -1: vom Test verweigert");
  }
  EXPECT_EQ(log.Messages(), expected);
  EXPECT_THAT(env.sleeps, ElementsAre(60, 60, 60, 60, 60));
}

// Before it connects again, the session lets go of the connection it holds: the transaction
// rolled back and the connection closed, when the rollback fails as well. The connection has
// written more than its cache holds, so it holds the whole database file: a connect beside it
// could not even read the file ("database is locked").
TEST_F(SessionTest, AReconnectLetsGoOfTheHeldConnectionFirst) {
  database.Exec("CREATE TABLE Ballast (Daten BLOB)");
  for (bool rollbackFails : {false, true}) {
    SCOPED_TRACE(rollbackFails ? "the rollback fails" : "the rollback succeeds");
    std::remove(log.logPath().c_str());
    std::unique_ptr<db::Backend> backend = db::MakeSqliteBackend(database.path());
    if (rollbackFails) {
      backend = std::make_unique<FirstRollbackFailingBackend>(std::move(backend));
    }
    db::Session session(std::move(backend), dir / "Quarvelin.Ini", kKey);
    ASSERT_EQ(session.dbOpen(), 0);
    ASSERT_EQ(session.connection()->ExecuteImmediate(
                  "insert into Ballast (Daten) values (zeroblob(8000000))"),
              0);
    EXPECT_EQ(session.dbReconnect(), db::ReconnectResult::kReconnected);
    EXPECT_THAT(log.Messages(),
                ElementsAre("1. Versuch zur Wiederherstellung der Datenbankverbindung!",
                            "Die Verbindung zur Datenbank wurde wiederhergestellt!"));
    EXPECT_EQ(database.Rows("select count(*) from Ballast"),
              (std::vector<std::vector<std::string>>{{"0"}}));
  }
}

TEST_F(SessionTest, CommitAndRollbackEndTheTransaction) {
  WriteFile(dir / "Quarvelin.Ini", ConfigFile({{"LOGIN", "u"}}));
  auto session = MakeSession();
  ASSERT_EQ(session->dbOpen(), 0);
  const char* insert =
      "insert into GZSYSTEM.GZS401ZLS (ZLSTRM,ZLSLES,ZLSZKO) values (:b0,'01','1')";
  ASSERT_EQ(session->connection()->Execute(insert, {db::HostVar::Text("A", 256)}), 0);
  EXPECT_EQ(session->dbCommit(), db::CommitResult::kCommitted);
  ASSERT_EQ(session->connection()->Execute(insert, {db::HostVar::Text("B", 256)}), 0);
  EXPECT_EQ(session->Rollback(), 0);
  EXPECT_EQ(database.Rows("select ZLSTRM from GZS401ZLS"),
            (std::vector<std::vector<std::string>>{{"A"}}));
}

}  // namespace
