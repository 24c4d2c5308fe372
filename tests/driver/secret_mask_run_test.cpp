// The PIN of an IDN record never shows in what the embedded database says of its write. The
// engine gets a function that refuses a value and quotes it in its message, as a server's
// message quotes a value it refuses; a trigger on GZS301ASW calls it with the PIN. The run is
// the program's own, in this process, in the log and on the console of debug mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "driver/Run.h"
#include "tests/common/RecordShape.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// refuse_value(x): fails its statement with a message that quotes x twice, once bare and once
// between quotes.
void RefuseValue(sqlite3_context* context, int, sqlite3_value** argv) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const std::string value = text != nullptr ? text : "";
  const std::string message = "value " + value + " refused: '" + value + "'";
  sqlite3_result_error(context, message.c_str(), -1);
}

int RegisterRefuseValue(sqlite3* db, const char**, const sqlite3_api_routines*) {
  return sqlite3_create_function(db, "refuse_value", 1, SQLITE_UTF8, nullptr, RefuseValue,
                                 nullptr, nullptr);
}

// Every connection the process opens while it lives knows refuse_value.
class RefuseValueFunction {
 public:
  RefuseValueFunction() { sqlite3_auto_extension(Entry()); }
  ~RefuseValueFunction() { sqlite3_cancel_auto_extension(Entry()); }
  RefuseValueFunction(const RefuseValueFunction&) = delete;
  RefuseValueFunction& operator=(const RefuseValueFunction&) = delete;

 private:
  static void (*Entry())(void) { return reinterpret_cast<void (*)(void)>(RegisterRefuseValue); }
};

TEST(SecretMaskRunTest, NoPartOfThePinInTheEmbeddedDatabasesWords) {
  const RefuseValueFunction function;
  testing_support::TempDir dir;
  testing_support::SqliteDb db;
  db.Exec(
      "CREATE TRIGGER refuse_pin BEFORE INSERT ON GZS301ASW "
      "BEGIN SELECT refuse_value(NEW.AswPin); END;");
  testing_support::ScopedEnvVar key{"LADOMAT_KEY", "QWERTYU"};
  testing_support::ScopedEnvVar database{"LADOMAT_DB", db.Setting().c_str()};
  testing_support::ScopedEnvVar tag{"LADOMAT_LOG_TAG", nullptr};
  testing_support::ScopedEnvVar scale{"LADOMAT_WAIT_SCALE", "0"};
  const std::string pin = "QXZVJW";
  std::vector<std::string> values(23, "");
  values[0] = "100001";
  values[2] = "20240101";
  values[5] = "Name";
  values[8] = pin;
  const std::string source = dir / "in.idn";

  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug mode" : "log file");
    testing_support::LogCapture log;
    driver::RunDeps deps = driver::DefaultRunDeps();
    deps.logPath = log.logPath();
    deps.oldLogPath = log.oldLogPath();
    deps.keyFilePath = dir / "ladomat.key";
    testing_support::WriteFile(source, testing_support::RecordShapeOf("IDN").Line(values));
    std::vector<std::string> args{source, "IDN"};
    if (debug) args.push_back("/D");
    if (debug) ::testing::internal::CaptureStdout();
    const int exitCode = driver::Run(args, deps);
    const std::string seen = (debug ? ::testing::internal::GetCapturedStdout() : "") + log.Text();
    EXPECT_EQ(exitCode, 99) << seen;
    EXPECT_THAT(seen, HasSubstr("Fehler in SQL_Gzs301Asw_Write(): "));
    EXPECT_THAT(seen, HasSubstr("Datenbankmeldung: "));
    EXPECT_THAT(seen, HasSubstr("refused: ***"));
    for (std::size_t at = 0; at + 3 <= pin.size(); ++at) {
      EXPECT_THAT(seen, Not(HasSubstr(pin.substr(at, 3))));
    }
    EXPECT_EQ(db.Rows("select count(*) from GZS301ASW").at(0).at(0), "0");
  }
}

}  // namespace
