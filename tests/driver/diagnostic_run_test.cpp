// What the driver or the database said, on the line after each failure message of a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/SQLHlp.h"
#include "db/Sqlite.h"
#include "driver/Run.h"
#include "tests/common/ImportLog.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/RecordShape.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Lines = std::vector<std::string>;

constexpr const char* kPrefix = "Datenbankmeldung: ";

// The line after the message that starts with failure; "" when there is none. A write message
// quotes its record with the record's line break, so that it ends on a line of its own ("' ").
std::string LineAfter(const Lines& messages, const std::string& failure) {
  for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
    if (messages[i].rfind(failure, 0) != 0) continue;
    if (messages[i + 1] == "' " && i + 2 < messages.size()) return messages[i + 2];
    return messages[i + 1];
  }
  return "";
}

// The lines of a program's output.
Lines LinesOf(const std::string& output) {
  Lines lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every connect failure is followed by the driver manager's own words: here, that the driver
// library is not there, which the program's code alone does not tell.
TEST(DiagnosticRunTest, AMissingDriverLibraryIsNamedAfterEveryConnectFailure) {
  testing_support::TempDir odbc;
  testing_support::WriteFile(odbc / "odbcinst.ini",
                             "[Oracle 21]\nDriver=/opt/oracle/instantclient/libsqora.so.21.1\n");
  testing_support::WriteFile(odbc / "odbc.ini", "[GZPROD]\nDriver=Oracle 21\n");
  testing_support::WorkTree tree;
  tree.WriteConfig("gzimport", "Geheim;99", "ORACLE", "GZPROD");
  tree.Put("in.20p", testing_support::Records20P(1));
  auto result =
      tree.Run({"in.20p", "20P"},
               {{"LADOMAT_DB", ""}, {"ODBCSYSINI", odbc.path()}, {"ODBCINI", odbc / "odbc.ini"}});
  EXPECT_EQ(result.exitCode, 99);
  const Lines messages = tree.LogMessages();
  const auto named = AllOf(StartsWith(kPrefix), HasSubstr("Can't open lib"),
                           HasSubstr("/opt/oracle/instantclient/libsqora.so.21.1"));
  EXPECT_THAT(LineAfter(messages, "Datenbankverbindung fehlgeschlagen, Fehler: "), named)
      << tree.LogText();
  int reconnects = 0;
  for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
    if (messages[i].rfind("Fehler dbConnect(dbReconnect)!", 0) == 0) {
      ++reconnects;
      EXPECT_THAT(messages[i + 1], named);
    }
  }
  EXPECT_EQ(reconnects, 5);
  EXPECT_THAT(tree.LogText(), Not(HasSubstr("Geheim;99")));
}

// A write that the database refuses: SQLite's text and MariaDB's, with its SQLSTATE, follow
// the write message of each attempt.
TEST(DiagnosticRunTest, AFailedWriteIsFollowedByTheDatabasesOwnMessage) {
  const std::string record = testing_support::Records20P(1);
  const std::string writeFailure = "Fehler in SQL_MGSST20P_Write: ";
  {
    SCOPED_TRACE("SQLite");
    testing_support::EmbeddedImport run;
    run.db.Exec(
        "CREATE TRIGGER Voll BEFORE INSERT ON MGSST20P BEGIN "
        "SELECT RAISE(ABORT, 'Tabelle MGSST20P ist voll'); END;");
    EXPECT_EQ(run.Import("20P", record).exitCode, 99);
    EXPECT_EQ(LineAfter(run.tree.LogMessages(), writeFailure),
              "Datenbankmeldung: Code 1811: Tabelle MGSST20P ist voll")
        << run.tree.LogText();
  }
  if (!testing_support::SharedMariaDb().installed()) {
    GTEST_SKIP() << "the MariaDB half needs mariadb-server and odbc-mariadb: "
                 << testing_support::SharedMariaDb().error();
  }
  SCOPED_TRACE("MariaDB");
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ready()) << server.error();
  ASSERT_TRUE(server.ResetTables());
  ASSERT_TRUE(
      server.RunSql("CREATE TRIGGER Voll BEFORE INSERT ON MGSST20P FOR EACH ROW "
                    "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Tabelle MGSST20P ist voll';"));
  testing_support::WorkTree tree;
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  tree.Put("in.20p", record);
  const int exitCode = tree.Run({"in.20p", "20P"}, server.OdbcEnv()).exitCode;
  EXPECT_TRUE(server.RunSql("DROP TRIGGER Voll;"));
  EXPECT_EQ(exitCode, 99);
  EXPECT_THAT(LineAfter(tree.LogMessages(), writeFailure),
              AllOf(StartsWith("Datenbankmeldung: SQLSTATE 45000, Code 1644: "),
                    HasSubstr("Tabelle MGSST20P ist voll")))
      << tree.LogText();
}

// A connection of the embedded database that is lost after the mark: every statement with
// binds (the writes of the records) fails with code, as a real engine cannot fail on demand;
// every other call is the real connection's. Code 0 loses nothing.
class LosingConnection final : public db::Connection {
 public:
  LosingConnection(std::unique_ptr<db::Connection> real, int code)
      : real_(std::move(real)), code_(code) {
    dbmsName_ = real_->DbmsName();
    engine_ = real_->engine();
  }
  int Execute(std::string_view statement, const db::HostVars& hosts) override {
    if (code_ == 0 || hosts.empty()) return Took(real_->Execute(statement, hosts));
    ForgetLastCall();
    diagnostic_ = db::Diagnostic{"08S01", 2013, "Lost connection to server during query"};
    return code_;
  }
  int SelectInto(std::string_view statement, const db::HostVars& hosts, std::string& out,
                 std::size_t outBufferSize) override {
    return Took(real_->SelectInto(statement, hosts, out, outBufferSize));
  }
  int ExecuteImmediate(std::string_view statement) override {
    return Took(real_->ExecuteImmediate(statement));
  }
  int Commit() override { return Took(real_->Commit()); }
  int Rollback() override { return Took(real_->Rollback()); }

 private:
  int Took(int code) {
    rows_ = real_->RowsProcessed();
    diagnostic_ = real_->LastDiagnostic();
    return code;
  }

  std::unique_ptr<db::Connection> real_;
  int code_;
};

class LosingBackend final : public db::Backend {
 public:
  LosingBackend(std::unique_ptr<db::Backend> real, int code) : real_(std::move(real)), code_(code) {}
  int Connect(const db::Login& login, std::unique_ptr<db::Connection>& connection) override {
    std::unique_ptr<db::Connection> opened;
    const int result = real_->Connect(login, opened);
    diagnostic_ = real_->LastDiagnostic();
    if (result == 0) connection = std::make_unique<LosingConnection>(std::move(opened), code_);
    return result;
  }
  bool NeedsLogin() const override { return real_->NeedsLogin(); }

 private:
  std::unique_ptr<db::Backend> real_;
  int code_;
};

// A write that fails because the connection failed says nothing of its record: the summary
// counts no faulty record, where a value that the database refuses counts one. The database's
// words follow the write message either way.
TEST(DiagnosticRunTest, OnlyARefusedRecordCountsAsFaulty) {
  const std::string good = testing_support::RecordShapeOf("MND").Line(
      {"00001", "00002", "Name", "1", "20240115083000", "GzImport"});
  const std::string refused = testing_support::RecordShapeOf("MND").Line(
      {"00001", "00002", "Name", "1x", "20240115083000", "GzImport"});
  const struct {
    const char* what;
    int lost;  // the code of the lost connection, 0 for none
    std::string record;
    std::string failure;
    std::string faulty;
  } cases[] = {
      {"connection lost", -3113, good, "Fehler in SQL_Gzs112Gzd_Write: -3113. ", " fehlerhaft=0 "},
      {"not connected", db::kSqlNotConnected, good, "Fehler in SQL_Gzs112Gzd_Write: -3114. ",
       " fehlerhaft=0 "},
      {"a value the database refuses", 0, refused, "Fehler in SQL_Gzs112Gzd_Write: -1722. ",
       " fehlerhaft=1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::FakeEnv waits;
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    testing_support::SqliteDb db;
    testing_support::ScopedEnvVar key{"LADOMAT_KEY", "QWERTYU"};
    testing_support::ScopedEnvVar tag{"LADOMAT_LOG_TAG", nullptr};
    driver::RunDeps deps = driver::DefaultRunDeps();
    deps.logPath = log.logPath();
    deps.oldLogPath = log.oldLogPath();
    deps.keyFilePath = dir / "ladomat.key";
    deps.makeSession = [&](const std::string& cipherKey) -> std::unique_ptr<db::SessionApi> {
      return std::make_unique<db::Session>(
          std::make_unique<LosingBackend>(db::MakeSqliteBackend(db.path()), c.lost),
          dir / "Quarvelin.Ini", cipherKey);
    };
    const std::string source = dir / "in.mnd";
    testing_support::WriteFile(source, c.record);
    EXPECT_EQ(driver::Run({source, "MND"}, deps), driver::kExitFailed) << log.Text();
    EXPECT_THAT(LineAfter(log.Messages(), c.failure), StartsWith(kPrefix)) << log.Text();
    std::string summary;
    for (const std::string& line : testing_support::LogLinesOf(log.Text())) {
      if (line.rfind("Ladomat: Ende ", 0) == 0) summary = line;
    }
    EXPECT_THAT(summary, HasSubstr(c.faulty)) << log.Text();
  }
}

// A value the database refuses as Oracle does ("1x" into the number GzdSta): the write fails
// with Oracle's code, and the database's words follow, in the run's log and in the preview of
// ladomat_check. MariaDB's driver reports that refusal as information only.
TEST(DiagnosticRunTest, AValueTheDatabaseRefusesFailsWithOraclesCodeAndTheDatabasesWords) {
  const std::string record = testing_support::RecordShapeOf("MND").Line(
      {"00001", "00002", "Name", "1x", "20240115083000", "GzImport"});
  const std::string writeFailure = "Fehler in SQL_Gzs112Gzd_Write: -1722. Satz: '00001000";
  {
    SCOPED_TRACE("SQLite");
    testing_support::EmbeddedImport run;
    EXPECT_EQ(run.Import("mnd", record).exitCode, 99);
    EXPECT_EQ(LineAfter(run.tree.LogMessages(), writeFailure),
              "Datenbankmeldung: Code 1811: ORA-01722: invalid number")
        << run.tree.LogText();
  }
  if (!testing_support::SharedMariaDb().installed()) {
    GTEST_SKIP() << "the MariaDB half needs mariadb-server and odbc-mariadb: "
                 << testing_support::SharedMariaDb().error();
  }
  SCOPED_TRACE("MariaDB");
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ready()) << server.error();
  ASSERT_TRUE(server.ResetTables());
  const auto said = AllOf(StartsWith("Datenbankmeldung: SQLSTATE 01000, Code 1265: "),
                          HasSubstr("Data truncated for column 'GzdSta' at row 1"));
  testing_support::WorkTree tree;
  tree.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  tree.Put("in.mnd", record);
  EXPECT_EQ(tree.Run({"in.mnd", "MND"}, server.OdbcEnv()).exitCode, 99);
  EXPECT_THAT(LineAfter(tree.LogMessages(), writeFailure), said) << tree.LogText();
  EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM GZS112GZD"), "0");

  testing_support::WorkTree preview(
      testing_support::Program{{testing_support::BinaryDir() + "/ladomat_check", "--db"}, {}});
  preview.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
  preview.Put("in.mnd", record);
  const auto result = preview.Run({"in.mnd", "MND"}, server.OdbcEnv());
  EXPECT_EQ(result.exitCode, 1) << result.output;
  const std::string failed =
      "Ergebnis: der Import wuerde fehlschlagen bei Zeile 1, nichts geaendert.";
  EXPECT_THAT(LineAfter(LinesOf(result.output), failed), said) << result.output;
  EXPECT_THAT(result.output, HasSubstr("  " + writeFailure));
  EXPECT_THAT(result.output, HasSubstr("\nGrund: Fehler in SQL_Gzs112Gzd_Write bei Zeile 1: -1722\n"));
}

// A data source without CHARSET=latin1 speaks UTF-8, and the server refuses the Latin-1 byte
// of a PIN, quoting up to six characters from it in its message. No part of the PIN reaches the
// log, the console of debug mode or the preview's output, wherever a quote character stands in
// it; the message keeps its words before the quote.
TEST(DiagnosticRunTest, NoPartOfThePinInTheDatabasesWords) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  ASSERT_TRUE(server.ResetTables());
  testing_support::DataSource utf8 = server.Source("LadomatUtf8");
  std::erase_if(utf8.entries, [](const auto& entry) { return entry.first == "CHARSET"; });
  testing_support::TempDir dir;
  const auto env = server.OdbcEnvWith(dir.path().string(), {utf8});
  // The PIN's first bytes, and a quote character at several places of what the server quotes,
  // each followed by a character that could end a quote.
  const std::string pins[] = {"\xFCQXZVJW", "\xFC'-QXZV", "\xFCQX'-ZV", "\xFCQXZV'-",
                              "\xFC\"-QXZ", "\xFC`-QXZ",  "QX\xFC'-ZV"};
  for (const std::string& pin : pins) {
    SCOPED_TRACE("PIN " + pin);
    std::vector<std::string> values(23, "");
    values[0] = "100001";
    values[2] = "20240101";
    values[5] = "Name";
    values[8] = pin;
    const std::string record = testing_support::RecordShapeOf("IDN").Line(values);
    // Every part of the PIN that could be told apart from the other words: each two characters
    // that hold one of its letters or its Latin-1 byte, and that byte as the server writes it.
    std::vector<std::string> parts = {"\\xFC", "xFC"};
    for (std::size_t at = 0; at + 2 <= pin.size(); ++at) {
      const std::string part = pin.substr(at, 2);
      if (part.find_first_of("QXZVJW\xFC") != std::string::npos) parts.push_back(part);
    }
    auto expectNoPart = [&](const std::string& seen) {
      EXPECT_THAT(seen, HasSubstr("Fehler in SQL_Gzs301Asw_Write(): -1722 - AWN: 100001"));
      EXPECT_THAT(seen, HasSubstr("Incorrect string value: ***"));
      for (const std::string& part : parts) EXPECT_THAT(seen, Not(HasSubstr(part)));
    };
    for (bool debug : {false, true}) {
      SCOPED_TRACE(debug ? "debug mode" : "log file");
      testing_support::WorkTree tree;
      tree.WriteConfig(server.user(), server.password(), "ORACLE", "LadomatUtf8");
      tree.Put("in.idn", record);
      Lines args{"in.idn", "IDN"};
      if (debug) args.push_back("/D");
      const auto result = tree.Run(args, env);
      EXPECT_EQ(result.exitCode, 99);
      expectNoPart(result.output + tree.LogText());
    }
    SCOPED_TRACE("preview");
    testing_support::WorkTree preview(
        testing_support::Program{{testing_support::BinaryDir() + "/ladomat_check", "--db"}, {}});
    preview.WriteConfig(server.user(), server.password(), "ORACLE", "LadomatUtf8");
    preview.Put("in.idn", record);
    const auto result = preview.Run({"in.idn", "IDN"}, env);
    EXPECT_EQ(result.exitCode, 1) << result.output;
    expectNoPart(result.output);
    EXPECT_EQ(server.QueryValue("SELECT COUNT(*) FROM GZS301ASW"), "0");
  }
}

// A login the server refuses: its words are logged, the password never, in the log and on the
// console of debug mode.
TEST(DiagnosticRunTest, ARefusedLoginIsExplainedWithoutThePassword) {
  LADOMAT_REQUIRE_MARIADB();
  const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
  const std::string password = "Kein}Zugang;42";
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug mode" : "log file");
    testing_support::WorkTree tree;
    tree.WriteConfig(server.user(), password, "ORACLE", server.dsn());
    tree.Put("in.20p", testing_support::Records20P(1));
    Lines args{"in.20p", "20P"};
    if (debug) args.push_back("/D");
    auto result = tree.Run(args, server.OdbcEnv());
    EXPECT_EQ(result.exitCode, 99);
    const std::string seen = debug ? result.output : tree.LogText();
    EXPECT_THAT(seen, HasSubstr("Datenbankmeldung: SQLSTATE 28000, Code 1045: "));
    EXPECT_THAT(seen, HasSubstr("Access denied for user '" + server.user() + "'"));
    for (const std::string& part : {password, std::string("Kein}"), std::string("Zugang;42")}) {
      EXPECT_THAT(seen + result.output, Not(HasSubstr(part)));
    }
    EXPECT_THAT(seen, Not(HasSubstr("PWD=")));
  }
}

}  // namespace
