// A failed attempt leaves nothing for the next one: every attempt starts from the tables as
// the run found them, so the deletion threshold's base and the summary's counts are those of
// a clean attempt. The program's own run in this process, on the embedded database, with a
// read fault through the file seam that only the first attempt meets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>
#include <string>
#include <vector>

#include "driver/Run.h"
#include "tests/common/FaultyFiles.h"
#include "tests/common/RecordShape.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::HasSubstr;

// 20P records of the terminals TERM<from> to TERM<to - 1>.
std::string Terminals(int from, int to) {
  std::string content;
  for (int i = from; i < to; ++i) {
    content += testing_support::RecordShapeOf("20P").Body(
                   {"TERM" + std::to_string(i), "01", "A", "12345", "0600", "0700"}) +
               "\n";
  }
  return content;
}

// An MND record of client number of licence 00001.
std::string Client(int number, const std::string& name) {
  std::string digits = std::to_string(number);
  digits.insert(0, 5 - digits.size(), '0');
  return testing_support::RecordShapeOf("MND").Line(
      {"00001", digits, name, "1", "20240115083000", "GzImport"});
}

// MND records of the clients from to to - 1, each with a name of its own.
std::string Clients(int from, int to) {
  std::string content;
  for (int i = from; i < to; ++i) content += Client(i, "Mandant " + std::to_string(i));
  return content;
}

class RetryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    deps_.logPath = log_.logPath();
    deps_.oldLogPath = log_.oldLogPath();
    deps_.keyFilePath = dir_ / "ladomat.key";
  }

  int Run(const std::string& content, std::vector<std::string> options,
          const std::string& type = "20P") {
    testing_support::WriteFile(source_, content);
    std::vector<std::string> args{source_, type};
    args.insert(args.end(), options.begin(), options.end());
    return driver::Run(args, deps_);
  }

  long RowCount() const {
    return std::stol(db_.Rows("select count(*) from MGSST20P").at(0).at(0));
  }

  std::string Summary() const {
    for (const std::string& line : testing_support::LogLinesOf(log_.Text())) {
      if (line.rfind("Ladomat: Ende ", 0) == 0) return line;
    }
    return "";
  }

  testing_support::FaultyFiles files_;
  testing_support::LogCapture log_;
  testing_support::TempDir dir_;
  testing_support::SqliteDb db_;
  testing_support::ScopedEnvVar key_{"LADOMAT_KEY", "QWERTYU"};
  testing_support::ScopedEnvVar database_{"LADOMAT_DB", db_.Setting().c_str()};
  testing_support::ScopedEnvVar tag_{"LADOMAT_LOG_TAG", nullptr};
  driver::RunDeps deps_ = driver::DefaultRunDeps();
  const std::string source_ = dir_ / "in.20p";
  const std::string work_ = dir_ / "in.wrk";
};

// The table holds 100 rows; the file keeps 50 of them and brings 350 new ones. The first
// attempt writes all 400 records and then meets a read error. On the table as the run found
// it, the sweep deletes 50 of 100 rows: past /MAXDEL:20%, whatever the failed attempt wrote.
TEST_F(RetryTest, TheThresholdOfARetryCountsFromTheRunsStart) {
  ASSERT_EQ(Run(Terminals(0, 100), {}), 0) << log_.Text();
  ASSERT_EQ(RowCount(), 100);
  std::remove(log_.logPath().c_str());

  const std::string content = Terminals(50, 450);
  files_.readFaults[work_] = {content.size() - 1, EIO, 1};
  EXPECT_EQ(Run(content, {"/MAXDEL:20%"}), 95) << log_.Text();
  EXPECT_EQ(RowCount(), 100);
  EXPECT_THAT(log_.Messages(),
              ::testing::Contains(HasSubstr("Versuch 1 zurueckgerollt; der naechste Versuch "
                                            "beginnt beim Stand vor dem Lauf.")));
  EXPECT_THAT(log_.Messages(),
              ::testing::Contains(HasSubstr("der Abgleich wuerde 50 Zeilen loeschen, erlaubt "
                                            "sind hoechstens 20% von 100 markierten Zeilen")));
  EXPECT_THAT(Summary(), HasSubstr(" gelesen=400 aktualisiert=0 eingefuegt=0 geloescht=0 zko=0 "
                                   "fehlerhaft=0 verworfen_aktualisiert=50 "
                                   "verworfen_eingefuegt=350 verworfen_geloescht=50 "));
  EXPECT_THAT(Summary(), HasSubstr(" Versuche=2 "));
}

// After a transient fault the committed attempt is the one the summary counts.
TEST_F(RetryTest, TheSummaryCountsTheCommittedAttempt) {
  ASSERT_EQ(Run(Terminals(0, 100), {}), 0) << log_.Text();
  std::remove(log_.logPath().c_str());

  const std::string content = Terminals(50, 450);
  files_.readFaults[work_] = {content.size() / 2, EIO, 2};
  EXPECT_EQ(Run(content, {}), 0) << log_.Text();
  EXPECT_EQ(RowCount(), 400);
  EXPECT_THAT(Summary(), HasSubstr(" Ergebnis=importiert Exitcode=0 Lieferung=keine gelesen=400 "
                                   "aktualisiert=50 eingefuegt=350 geloescht=50 "));
  EXPECT_THAT(Summary(), HasSubstr(" Versuche=3 "));
  EXPECT_THAT(log_.Messages(),
              ::testing::Contains(HasSubstr("Die Arbeitsdatei '" + work_ +
                                            "' kann nicht gelesen werden: Input/output error.")));
}

// A wrong length mended during the wait: the second attempt imports the mended file from
// the table as the run found it.
TEST_F(RetryTest, AFileMendedDuringTheWaitImportsFromTheRunsStart) {
  ASSERT_EQ(Run(Terminals(0, 10), {}), 0) << log_.Text();
  std::remove(log_.logPath().c_str());
  files_.onSleep = [this](double) {
    files_.onSleep = nullptr;
    testing_support::WriteFile(work_, Terminals(5, 10));
  };
  EXPECT_EQ(Run(Terminals(5, 20) + "kurz\n", {"/MAXDEL:5"}), 0) << log_.Text();
  EXPECT_EQ(RowCount(), 5);
  EXPECT_THAT(Summary(), HasSubstr(" gelesen=5 aktualisiert=5 eingefuegt=0 geloescht=5 "));
}

// After a database error the run lets go of the failed attempt's connection before it
// connects again. An attempt that wrote to a table this large holds the whole database file
// (the transaction outgrew its cache and went into the file), so that a connection beside it
// could not even read the file: every reconnect would fail on "database is locked". The
// record that fails on a unique index is mended during the wait.
TEST_F(RetryTest, AReconnectLetsGoOfTheFailedAttemptsConnectionFirst) {
  constexpr int kClients = 25000;
  db_.Exec("CREATE UNIQUE INDEX GZS112GZD_name ON GZS112GZD (GzdNam)");
  ASSERT_EQ(Run(Clients(0, kClients), {}, "MND"), 0) << log_.Text();
  std::remove(log_.logPath().c_str());

  const std::string kept = Clients(0, kClients - 1);
  files_.onSleep = [&](double) {
    files_.onSleep = nullptr;
    testing_support::WriteFile(work_, kept + Client(kClients - 1, "Mandant neu"));
  };
  EXPECT_EQ(Run(kept + Client(kClients - 1, "Mandant 0"), {}, "MND"), 0) << log_.Text();
  EXPECT_THAT(log_.Messages(), ::testing::Contains(HasSubstr(
                                   "Fehler in SQL_Gzs112Gzd_Write: -1. Satz: '0000124999")));
  EXPECT_THAT(log_.Messages(),
              ::testing::Contains("Die Verbindung zur Datenbank wurde wiederhergestellt!"));
  EXPECT_THAT(log_.Messages(),
              ::testing::Not(::testing::Contains(HasSubstr("Fehler dbConnect(dbReconnect)"))));
  EXPECT_EQ(db_.Rows("select GzdNam from GZS112GZD where GzdNum = '24999'"),
            (std::vector<std::vector<std::string>>{{"Mandant neu"}}));
  EXPECT_THAT(Summary(), HasSubstr(" Versuche=2 "));
}

}  // namespace
