// The keys of the rows behind a /MAXDEL stop and of ladomat_check --db --liste: for every
// registered file type, on the embedded database and on MariaDB over ODBC, the stop names the
// first ten rows its sweep would have deleted and the preview lists the rows it would delete
// and the records it would insert, in key order, never a secret. The key of each type is what
// the condition of its update compares; the sweep's own condition picks the rows (BKL's rows at
// status 4 in update mode, MND's rows by the status a record writes). A run that is not stopped
// spends nothing on the keys beyond one savepoint where a threshold is set.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "db/Sqlite.h"
#include "import/Importers.h"
#include "import/RowKeys.h"
#include "support/Log.h"
#include "support/TextFile.h"
#include "tests/common/ImportLog.h"
#include "tests/common/MariaDbServer.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/TypeRun.h"
#include "tests/common/WorkTree.h"

namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using Lines = std::vector<std::string>;

// What every secret field of a test's record holds: it must never show.
constexpr char kSecret[] = "GEHEIM-PIN-4711";

const import::RegisteredType& Registration(const std::string& code) {
  const import::RegisteredType* entry = import::FindFileType(code);
  if (entry == nullptr) throw std::invalid_argument("no registered file type " + code);
  return *entry;
}

std::string Joined(const Lines& parts, const std::string& between) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : between) + part;
  return joined;
}

// The lines of a text.
Lines LinesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The preview of ladomat_check, started as the program is.
testing_support::Program PreviewProgram() {
  return testing_support::Program{{testing_support::BinaryDir() + "/ladomat_check", "--db"}, {}};
}

// The records of a type as the tests of this file write them: the sample's record with the
// first field (the first key column of every type) set, each secret field holding kSecret.
class KeyedRecords {
 public:
  explicit KeyedRecords(const std::string& code)
      : records(code), entry(Registration(code)) {}

  std::vector<std::string> Values(const std::string& first) const {
    std::vector<std::string> values = records.Values(first, records.Value(1));
    for (const import::Field& field : entry.type.layout) {
      if (field.secret) values[ShapeIndex(field.name)] = kSecret;
    }
    return values;
  }
  std::string Line(const std::string& first) const { return records.shape.Line(Values(first)); }
  std::string Content(const std::vector<std::string>& firsts) const {
    std::string content;
    for (const std::string& first : firsts) content += Line(first);
    return content;
  }

  // The values of the key columns of a record's row as the table holds them: a field that is
  // not trimmed keeps its blanks.
  std::vector<std::string> StoredKey(const std::vector<std::string>& values) const {
    std::vector<std::string> key;
    for (const int index : entry.key) {
      const import::Field& field = entry.type.layout[static_cast<std::size_t>(index)];
      const std::string& value = values[ShapeIndex(field.name)];
      key.push_back(field.trimmed ? value : testing_support::Padded(value, field.width));
    }
    return key;
  }
  std::vector<std::string> StoredKey(const std::string& first) const {
    return StoredKey(Values(first));
  }

  // The key columns as the notes name them ("M20Trm/M20Sch/...") and the list's head.
  Lines Columns() const {
    Lines columns;
    for (const int index : entry.key) {
      columns.emplace_back(entry.type.layout[static_cast<std::size_t>(index)].name);
    }
    return columns;
  }

  // A line of the preview's list.
  std::string ListLine(const std::string& action, const std::string& first) const {
    return action + "\t" + Joined(StoredKey(first), "\t");
  }

  const testing_support::TypeRecords records;
  const import::RegisteredType& entry;

 private:
  std::size_t ShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < records.shape.fields.size(); ++i) {
      if (records.shape.fields[i].name == name) return i;
    }
    ADD_FAILURE() << records.code << " has no field " << name << " in its record";
    return 0;
  }
};

// The lines of the preview's list: those of an action, a tab after it.
Lines ListLines(const std::string& output) {
  Lines list;
  for (const std::string& line : LinesOf(output)) {
    if (line.starts_with("loeschen\t") || line.starts_with("einfuegen\t")) list.push_back(line);
  }
  return list;
}

// ---- The registered key of every type -------------------------------------------------------

class RegisteredKeyTest : public ::testing::TestWithParam<std::string> {};

INSTANTIATE_TEST_SUITE_P(RegisteredTypes, RegisteredKeyTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypeCodes()),
                         [](const auto& param) { return param.param; });

// The key that the lists of keys name a row by is what the type's update compares: a row that
// the write finds by its key is the row the list names.
TEST_P(RegisteredKeyTest, IsWhatTheUpdatesConditionComparesAndNeverASecret) {
  const std::string code = GetParam();
  const import::RegisteredType& entry = Registration(code);
  const testing_support::TypeRecords records(code);
  const std::vector<std::size_t> key(entry.key.begin(), entry.key.end());
  EXPECT_EQ(key, records.keyFields)
      << code << ": the registration's key (.key) is not what the condition of its update "
      << "compares, field by field in its order";
  for (const int field : entry.key) {
    EXPECT_FALSE(entry.type.layout[static_cast<std::size_t>(field)].secret)
        << code << ": the secret field " << entry.type.layout[static_cast<std::size_t>(field)].name
        << " is a key field";
  }
  const import::RowKey* rowKey = import::RowKeyOf(entry.type);
  ASSERT_NE(rowKey, nullptr) << code << " lists no keys";
  EXPECT_EQ(rowKey->ListsSwept(), entry.type.sweep != nullptr)
      << code << ": a type that sweeps lists the rows its sweep deletes";
}

// ---- The stop and the preview of every type, on both databases ------------------------------

class KeyListTest : public ::testing::TestWithParam<std::tuple<std::string, bool>> {
 protected:
  KeyListTest()
      : code(std::get<0>(GetParam())),
        onMariaDb(std::get<1>(GetParam())),
        keyed(code),
        check(PreviewProgram()) {}

  void SetUp() override {
    if (onMariaDb) {
      LADOMAT_REQUIRE_MARIADB();
      const testing_support::MariaDbServer& server = testing_support::SharedMariaDb();
      ASSERT_TRUE(server.ResetTables());
      env = server.OdbcEnv();
      run.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
      check.WriteConfig(server.user(), server.password(), "ORACLE", server.dsn());
    } else {
      env = {{"LADOMAT_DB", sqlite.Setting()}};
      run.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
      check.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
    }
  }

  // Rows K01 ... K12, written by an import of a file that holds them backwards; the log
  // starts empty after it.
  void SeedTwelveRows() {
    Lines firsts;
    for (int i = 12; i >= 1; --i) firsts.push_back(Key(i));
    const auto seeded = Import(keyed.Content(firsts));
    ASSERT_EQ(seeded.exitCode, 0) << seeded.output << run.LogText();
    std::remove(run.LogPath().c_str());
  }

  static std::string Key(int i) { return (i < 10 ? "K0" : "K") + std::to_string(i); }

  testing_support::WorkTree::Result Import(const std::string& content, const Lines& options = {}) {
    const std::string source = "in." + testing_support::Lower(code);
    run.Put(source, content);
    Lines args{source, code};
    args.insert(args.end(), options.begin(), options.end());
    return run.Run(args, env);
  }

  testing_support::WorkTree::Result Preview(const std::string& content, const Lines& options) {
    const std::string source = "in." + testing_support::Lower(code);
    check.Put(source, content);
    Lines args{source, code};
    args.insert(args.end(), options.begin(), options.end());
    return check.Run(args, env);
  }

  const std::string code;
  const bool onMariaDb;
  const KeyedRecords keyed;
  testing_support::SqliteDb sqlite;
  testing_support::WorkTree run;
  testing_support::WorkTree check;
  std::map<std::string, std::string> env;
};

INSTANTIATE_TEST_SUITE_P(
    RegisteredTypes, KeyListTest,
    ::testing::Combine(::testing::ValuesIn(testing_support::RegisteredTypeCodes()),
                       ::testing::Bool()),
    [](const auto& param) {
      return std::get<0>(param.param) + (std::get<1>(param.param) ? "_MariaDb" : "_Sqlite");
    });

// A stop names the first ten keys that the sweep would have deleted, in key order, before the
// run rolls back: a note after the stop's own line, its keys on further notes where one line
// of the log cannot hold them all.
// A type that never sweeps deletes nothing: the threshold never stops it, and no note names
// rows.
TEST_P(KeyListTest, AStopNamesTheFirstTenRowsTheSweepWouldHaveDeleted) {
  SeedTwelveRows();
  if (HasFatalFailure()) return;
  if (keyed.entry.type.sweep == nullptr) {
    const auto imported = Import(keyed.Line("K05"), {"/MAXDEL:0"});
    EXPECT_EQ(imported.exitCode, 0) << imported.output << run.LogText();
    EXPECT_EQ(run.LogText().find("Der Abgleich wuerde"), std::string::npos) << run.LogText();
    return;
  }
  const auto stopped = Import(keyed.Line("K05"), {"/MAXDEL:0"});
  ASSERT_EQ(stopped.exitCode, 95) << stopped.output << run.LogText();

  Lines named;
  for (int i = 1; i <= 11; ++i) {
    if (i != 5) named.push_back(Joined(keyed.StoredKey(Key(i)), "/"));
  }
  named.resize(10);
  const std::string columns = " (" + Joined(keyed.Columns(), "/") + "): ";
  const std::string first =
      testing_support::RunNote(code, "Der Abgleich wuerde 11 Zeilen loeschen; die ersten 10" +
                                         columns);
  const std::string further =
      testing_support::RunNote(code, "Der Abgleich wuerde 11 Zeilen loeschen; weiter" + columns);

  const Lines messages = run.LogMessages();
  ASSERT_GE(messages.size(), 3u) << run.LogText();
  EXPECT_EQ(messages.front(),
            testing_support::RunNote(code, "Dateityp '" + code +
                                               "': der Abgleich wuerde 11 Zeilen loeschen, "
                                               "erlaubt sind hoechstens 0 (/MAXDEL). Import "
                                               "abgebrochen, nichts geaendert!"));
  EXPECT_EQ(messages.back(), testing_support::NotImportedLine(code));
  std::string keys;
  for (std::size_t i = 1; i + 1 < messages.size(); ++i) {
    const std::string& prefix = i == 1 ? first : further;
    ASSERT_TRUE(messages[i].starts_with(prefix)) << messages[i] << "\nexpected: " << prefix;
    keys += (keys.empty() ? "" : ", ") + messages[i].substr(prefix.size());
  }
  EXPECT_EQ(keys, Joined(named, ", "));
  for (const std::string& line : LinesOf(run.LogText())) {
    EXPECT_LE(line.size(), support::kLogLineLimit) << line;
  }
}

// The preview lists the rows it would delete and the records it would insert, one line each:
// the action, then the key's values, a tab between any two; in key order; then the counts.
TEST_P(KeyListTest, ThePreviewListsTheRowsItWouldDeleteAndTheRecordsItWouldInsert) {
  SeedTwelveRows();
  if (HasFatalFailure()) return;
  const bool sweeps = keyed.entry.type.sweep != nullptr;
  const auto result =
      Preview(keyed.Content({"K04", "N02", "K02", "N01"}), {"--liste", "alle"});
  EXPECT_EQ(result.exitCode, 0) << result.output;

  Lines expected;
  if (sweeps) {
    for (int i = 1; i <= 12; ++i) {
      if (i != 2 && i != 4) expected.push_back(keyed.ListLine("loeschen", Key(i)));
    }
  }
  expected.push_back(keyed.ListLine("einfuegen", "N01"));
  expected.push_back(keyed.ListLine("einfuegen", "N02"));
  EXPECT_THAT(ListLines(result.output), ElementsAreArray(expected)) << result.output;
  EXPECT_THAT(result.output, HasSubstr("\nAktion\t" + Joined(keyed.Columns(), "\t") + "\n"));
  EXPECT_THAT(result.output,
              HasSubstr(sweeps ? "\nGelistet: loeschen 10 von 10, einfuegen 2 von 2\n"
                               : "\nGelistet: loeschen keine (kein Abgleich), einfuegen 2 von 2\n"));
  EXPECT_THAT(result.output, Not(HasSubstr(kSecret)));
}

// ---- What the sweep's own condition takes ---------------------------------------------------

// A working tree of the preview, configured as the embedded imports are.
class PreviewTree : public testing_support::WorkTree {
 public:
  PreviewTree() : WorkTree(PreviewProgram()) {
    WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO");
  }
};

// BKL in update mode marks nothing: its sweep takes the rows that were at status 4 before the
// run, and the list names those.
TEST(SweptKeysTest, BklInUpdateModeListsTheRowsAlreadyAtStatus4) {
  testing_support::TypeRun run("BKL");
  const KeyedRecords keyed("BKL");
  run.Seed({{"K01", "A"}, {"K02", "A"}, {"K03", "A"}, {"K04", "A"}});
  run.db.Exec("update GZS301AWB set AwbSta=4 where AwbAsw in ('K02','K04');");
  const PreviewTree check;
  check.Put("in.bkl", keyed.Content({"K01"}));
  const auto result =
      check.Run({"in.bkl", "BKL", "UPD", "--liste"}, {{"LADOMAT_DB", run.db.Setting()}});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(ListLines(result.output),
              ElementsAreArray({keyed.ListLine("loeschen", "K02"),
                                keyed.ListLine("loeschen", "K04")}))
      << result.output;
  EXPECT_THAT(result.output, HasSubstr("\nGelistet: loeschen 2 von 2, einfuegen 0 von 0\n"));
}

// MND sweeps the rows at status 4, and a record writes its own status: a record with status 4
// is inserted and deleted by the same run, and the list names it under both actions.
TEST(SweptKeysTest, MndListsARecordWrittenWithStatus4AmongTheDeletions) {
  testing_support::TypeRun run("MND");
  const KeyedRecords keyed("MND");
  run.Seed({{"K01", "A"}, {"K02", "A"}, {"K03", "A"}});
  ASSERT_EQ(keyed.records.shape.fields[3].name, "GzdSta");
  std::vector<std::string> four = keyed.Values("N01");
  four[3] = "4";
  const PreviewTree check;
  check.Put("in.mnd", keyed.Content({"K01"}) + keyed.records.shape.Line(four));
  const auto result = check.Run({"in.mnd", "MND", "--liste"}, {{"LADOMAT_DB", run.db.Setting()}});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(ListLines(result.output),
              ElementsAreArray({keyed.ListLine("loeschen", "K02"),
                                keyed.ListLine("loeschen", "K03"),
                                keyed.ListLine("loeschen", "N01"),
                                keyed.ListLine("einfuegen", "N01")}))
      << result.output;
}

// ---- What the keys cost a run ---------------------------------------------------------------

// A real connection that notes the statements of a run beyond its writes: savepoints, the
// rollback to one, selects. A statement that starts with refused fails with refusedCode, as no
// engine at hand refuses a savepoint on demand.
class NotingConnection : public db::Connection {
 public:
  explicit NotingConnection(std::unique_ptr<db::Connection> real) : real_(std::move(real)) {}

  int Execute(std::string_view statement, const db::HostVars& hosts) override {
    return Kept(real_->Execute(statement, hosts));
  }
  int SelectInto(std::string_view statement, const db::HostVars& hosts, std::string& out,
                 std::size_t outBufferSize) override {
    noted.emplace_back(statement);
    return Kept(real_->SelectInto(statement, hosts, out, outBufferSize));
  }
  int SelectRows(std::string_view statement, const db::HostVars& hosts, std::size_t maxRows,
                 std::vector<std::vector<std::string>>& rows) override {
    noted.emplace_back(statement);
    return Kept(real_->SelectRows(statement, hosts, maxRows, rows));
  }
  int ExecuteImmediate(std::string_view statement) override {
    noted.emplace_back(statement);
    if (!refused.empty() && statement.starts_with(refused)) return refusedCode;
    return Kept(real_->ExecuteImmediate(statement));
  }
  int Commit() override { return Kept(real_->Commit()); }
  int Rollback() override { return Kept(real_->Rollback()); }

  Lines noted;
  std::string refused;
  int refusedCode = 0;

 private:
  int Kept(int code) {
    rows_ = real_->RowsProcessed();
    diagnostic_ = real_->LastDiagnostic();
    return code;
  }

  std::unique_ptr<db::Connection> real_;
};

// Without a threshold the run runs nothing for the keys; with one that the sweep keeps within,
// one savepoint; only a stop takes the sweep back to it and selects the keys it names.
TEST(SweptKeysTest, ARunThatIsNotStoppedSpendsNothingOnTheKeys) {
  const std::string savepoint = "SAVEPOINT LADOMAT_ABGLEICH";
  const std::string back = "ROLLBACK TO SAVEPOINT LADOMAT_ABGLEICH";
  const std::string imported = "2 von 2 Datensaetze in MGSST20P eingefuegt";
  const struct {
    const char* what;
    import::DeleteLimit limit;
    std::string refused;
    import::ImportStatus status;
    Lines noted;     // the statements' starts, in order
    Lines messages;  // the log
  } cases[] = {
      {"no threshold", {}, "", import::ImportStatus::kImported, {}, {imported}},
      {"a threshold kept",
       {import::DeleteLimit::Kind::kRows, 8},
       "",
       import::ImportStatus::kImported,
       {savepoint},
       {imported}},
      {"a threshold passed",
       {import::DeleteLimit::Kind::kRows, 5},
       "",
       import::ImportStatus::kDeleteLimitExceeded,
       {savepoint, back, "select M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv from "},
       {"Ladomat: Dateityp '20P': der Abgleich wuerde 8 Zeilen loeschen, erlaubt sind "
        "hoechstens 5 (/MAXDEL). Import abgebrochen, nichts geaendert!",
        "Ladomat: Der Abgleich wuerde 8 Zeilen loeschen; alle 8 "
        "(M20Trm/M20Sch/M20Tg1/M20Zz2/M20Ofv): TERM2/01/A/12345/0600, TERM3/01/A/12345/0600, "
        "TERM4/01/A/12345/0600, TERM5/01/A/12345/0600, TERM6/01/A/12345/0600, "
        "TERM7/01/A/12345/0600, TERM8/01/A/12345/0600, TERM9/01/A/12345/0600"}},
      // The stop stands whatever becomes of the keys.
      {"a threshold passed, the savepoint refused",
       {import::DeleteLimit::Kind::kRows, 5},
       savepoint,
       import::ImportStatus::kDeleteLimitExceeded,
       {savepoint},
       {"Ladomat: Dateityp '20P': der Abgleich wuerde 8 Zeilen loeschen, erlaubt sind "
        "hoechstens 5 (/MAXDEL). Import abgebrochen, nichts geaendert!",
        "Ladomat: Der Abgleich wuerde 8 Zeilen loeschen; welche, ist nicht zu ermitteln "
        "(Fehler -3114)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::SqliteDb db;
    db.Exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
        "INSERT INTO MGSST20P SELECT 'TERM' || i, '01', 'A', '12345', '0600', '0700', "
        "'20260101' FROM n;");
    std::unique_ptr<db::Connection> real;
    ASSERT_EQ(db::MakeSqliteBackend(db.path())->Connect({}, real), 0);
    NotingConnection connection(std::move(real));
    connection.refused = c.refused;
    connection.refusedCode = db::kSqlNotConnected;
    testing_support::TempDir dir;
    const std::string path = dir / "in.20p";
    testing_support::WriteFile(path, testing_support::Records20P(2));
    testing_support::LogCapture log;
    support::TextFile file(path);
    const import::ImportContext context{connection, false, "", "ORACLE", c.limit, nullptr};
    EXPECT_EQ(Registration("20P").importer(file, context), c.status);
    ASSERT_EQ(connection.noted.size(), c.noted.size()) << ::testing::PrintToString(connection.noted);
    for (std::size_t i = 0; i < c.noted.size(); ++i) {
      EXPECT_TRUE(connection.noted[i].starts_with(c.noted[i])) << connection.noted[i];
    }
    EXPECT_EQ(log.Messages(), c.messages) << log.Text();
  }
}

// ---- The notes of a stop --------------------------------------------------------------------

// The notes hold whole keys, as many as a line of the log has room for, the rest on further
// notes; a key's control characters are escaped, and a failed search for them is named.
TEST(SweptKeysTest, TheNotesOfAStopHoldWholeKeysWithinTheirRoom) {
  const import::RowKey key{{0, 1}, {"Trm", "Sch"}, "select Trm,Sch from T where x order by Trm,Sch"};
  const std::vector<import::KeyValues> three{{"A", "1"}, {"B", "2"}, {"C\t", "3"}};
  const std::string start = "Der Abgleich wuerde ";
  // A note that holds its first two keys to the last character of its room.
  const std::string full = start + "3 Zeilen loeschen; alle 3 (Trm/Sch): A/1, B/2";
  const struct {
    const char* what;
    long swept;
    std::vector<import::KeyValues> keys;
    int code;
    std::size_t room;
    Lines notes;
  } cases[] = {
      {"every key on one note", 3, three, 0, 500,
       {start + "3 Zeilen loeschen; alle 3 (Trm/Sch): A/1, B/2, C\\t/3"}},
      {"the first of more", 500, three, 0, 500,
       {start + "500 Zeilen loeschen; die ersten 3 (Trm/Sch): A/1, B/2, C\\t/3"}},
      {"a note full to its room", 3, three, 0, full.size(),
       {full,
        start + "3 Zeilen loeschen; weiter (Trm/Sch): C\\t/3"}},
      {"one key on each note", 3, three, 0, 1,
       {start + "3 Zeilen loeschen; alle 3 (Trm/Sch): A/1",
        start + "3 Zeilen loeschen; weiter (Trm/Sch): B/2",
        start + "3 Zeilen loeschen; weiter (Trm/Sch): C\\t/3"}},
      {"no keys to be had", 500, {}, -942, 500,
       {start + "500 Zeilen loeschen; welche, ist nicht zu ermitteln (Fehler -942)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(import::SweptKeysNotes(c.swept, key, c.keys, c.code, c.room), c.notes);
  }
}

}  // namespace
