// The program against MariaDB over ODBC: a lost connection in the middle of an import, and
// a login the server refuses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/common/MariaDbServer.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::Contains;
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

}  // namespace
