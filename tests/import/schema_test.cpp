// The schema scripts against the layouts of the registered file types. A field's width is
// written in its type's file and again in schema/sqlite.sql and schema/mariadb.sql; what the
// field holds (a text, a number, a date) decides its column type there. Every field of every
// type is compared with its column in both scripts, and every value a statement gives a
// column (a field of another name, an integer, SYSDATE, a literal) with that column. A
// mismatch names the type, the field or statement, and the script. The embedded database
// then shows that its length checks take a text of the field's width and refuse one character
// more, as the Oracle column does.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "support/Text.h"
#include "tests/common/RegisteredTypes.h"
#include "tests/common/Testing.h"

namespace {

using import::FieldKind;

std::string Upper(std::string_view text) { return support::Uppercased(text); }

// ---- The scripts ---------------------------------------------------------------------------

struct Column {
  std::string name;                        // as the script writes it
  std::string type;                        // upper case: "VARCHAR", "TEXT", "INT", "DATETIME"
  std::optional<std::size_t> size;         // VARCHAR(<size>)
  std::optional<std::size_t> lengthCheck;  // CHECK (length(<column>) <= <n>)
};

struct Index {
  std::string name;
  std::set<std::string> columns;  // upper case
};

struct Table {
  std::string name;
  std::map<std::string, Column> columns;  // by upper-case name
  std::string options;                    // after the column list: "ENGINE=InnoDB ..."
  std::vector<Index> indexes;
};

struct Schema {
  std::string path;  // as the messages name it: "schema/sqlite.sql"
  bool sqlite = false;
  std::map<std::string, Table> tables;  // by upper-case name
  // The triggers that refuse a text in a number column: "TABLE.COLUMN INSERT", "... UPDATE".
  std::set<std::string> numberTriggers;

  const Column* Find(const std::string& table, const std::string& column) const {
    const auto t = tables.find(Upper(table));
    if (t == tables.end()) return nullptr;
    const auto c = t->second.columns.find(Upper(column));
    return c != t->second.columns.end() ? &c->second : nullptr;
  }
};

// The script without its "--" comments.
std::string WithoutComments(const std::string& script) {
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] == '\'') quoted = !quoted;
    if (!quoted && script.compare(i, 2, "--") == 0) {
      i = script.find('\n', i);
      if (i == std::string::npos) break;
    }
    text += script[i];
  }
  return text;
}

void ReadColumnList(const std::string& path, const std::string& body, Table& table) {
  static const std::regex check(
      "(?:CONSTRAINT\\s+\\w+\\s+)?CHECK\\s*\\(\\s*length\\s*\\(\\s*(\\w+)\\s*\\)\\s*<=\\s*"
      "([0-9]+)\\s*\\)",
      std::regex::icase);
  static const std::regex column("(\\w+)\\s+(\\w+)(?:\\s*\\(\\s*([0-9]+)\\s*\\))?");
  for (const std::string& item : testing_support::SplitTopLevel(body)) {
    std::smatch match;
    if (std::regex_match(item, match, check)) {
      const auto it = table.columns.find(Upper(match[1].str()));
      if (it == table.columns.end()) {
        ADD_FAILURE() << path << ": " << table.name << " checks the length of " << match[1].str()
                      << ", a column it does not have";
        continue;
      }
      it->second.lengthCheck = std::stoul(match[2].str());
    } else if (std::regex_match(item, match, column)) {
      Column& read = table.columns[Upper(match[1].str())];
      read.name = match[1].str();
      read.type = Upper(match[2].str());
      if (match[3].matched) read.size = std::stoul(match[3].str());
    } else {
      ADD_FAILURE() << path << ": " << table.name << ": '" << item
                    << "' is neither a column nor a length check that this test reads";
    }
  }
}

Schema ReadSchema(const std::string& path) {
  Schema schema;
  schema.path = path;
  schema.sqlite = path.find("sqlite") != std::string::npos;
  const std::string text =
      WithoutComments(testing_support::ReadFile(testing_support::SourceDir() + "/" + path));

  static const std::regex create("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)\\s*\\(",
                                 std::regex::icase);
  for (std::sregex_iterator it(text.begin(), text.end(), create), end; it != end; ++it) {
    Table table;
    table.name = (*it)[1].str();
    const std::size_t open = static_cast<std::size_t>(it->position() + it->length()) - 1;
    std::size_t close = open;
    for (int depth = 0; close < text.size(); ++close) {
      if (text[close] == '(') ++depth;
      if (text[close] == ')' && --depth == 0) break;
    }
    ReadColumnList(path, text.substr(open + 1, close - open - 1), table);
    table.options = text.substr(close + 1, text.find(';', close) - close - 1);
    schema.tables[Upper(table.name)] = std::move(table);
  }

  static const std::regex index(
      "CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)\\s+ON\\s+(\\w+)\\s*"
      "\\(([^)]*)\\)",
      std::regex::icase);
  for (std::sregex_iterator it(text.begin(), text.end(), index), end; it != end; ++it) {
    Index read{.name = (*it)[1].str(), .columns = {}};
    for (const std::string& column : testing_support::SplitTopLevel((*it)[3].str())) {
      read.columns.insert(Upper(column));
    }
    const auto table = schema.tables.find(Upper((*it)[2].str()));
    if (table == schema.tables.end()) {
      ADD_FAILURE() << path << ": the index " << read.name << " is on " << (*it)[2].str()
                    << ", a table the script does not create";
      continue;
    }
    table->second.indexes.push_back(std::move(read));
  }

  static const std::regex trigger(
      "CREATE\\s+TRIGGER\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\\w+\\s+BEFORE\\s+(INSERT|UPDATE\\s+OF\\s+"
      "(\\w+))\\s+ON\\s+(\\w+)\\s+WHEN\\s+typeof\\s*\\(\\s*NEW\\.(\\w+)\\s*\\)\\s*=\\s*'text'\\s+"
      "BEGIN\\s+SELECT\\s+RAISE\\s*\\(\\s*ABORT\\s*,\\s*'ORA-01722: invalid number'\\s*\\)\\s*;"
      "\\s*END\\s*;",
      std::regex::icase);
  for (std::sregex_iterator it(text.begin(), text.end(), trigger), end; it != end; ++it) {
    const std::string column = Upper((*it)[4].str());
    const bool update = (*it)[2].matched;
    if (update && Upper((*it)[2].str()) != column) continue;  // guards another column
    schema.numberTriggers.insert(Upper((*it)[3].str()) + "." + column +
                                 (update ? " UPDATE" : " INSERT"));
  }
  return schema;
}

const std::vector<Schema>& Schemas() {
  static const std::vector<Schema> schemas = {ReadSchema("schema/sqlite.sql"),
                                              ReadSchema("schema/mariadb.sql")};
  return schemas;
}
const Schema& SqliteSchema() { return Schemas()[0]; }
const Schema& MariaDbSchema() { return Schemas()[1]; }

// ---- What a column must be -----------------------------------------------------------------

// What a column must take: a text of at most width characters, a number or a date. A text
// column is of exactly that width when it is the field's own column; a column that receives a
// value of another name, or a literal, may be wider.
struct Expected {
  FieldKind kind;
  std::size_t width = 0;
  bool exact = true;
};

std::string Describe(const Expected& expected) {
  switch (expected.kind) {
    case FieldKind::kText:
      return "a text of " + std::string(expected.exact ? "" : "at least ") +
             std::to_string(expected.width) + " characters";
    case FieldKind::kNumber:
      return "a number";
    case FieldKind::kDate:
      return "a date";
  }
  return "?";
}

std::string Describe(const Schema& schema, const std::string& table, const Column& column) {
  std::string text = table + "." + column.name + " " + column.type;
  if (column.size) text += "(" + std::to_string(*column.size) + ")";
  if (schema.sqlite) {
    text += column.lengthCheck ? " with the length check <= " + std::to_string(*column.lengthCheck)
                               : " without a length check";
  }
  return text;
}

bool SizeFits(std::optional<std::size_t> size, const Expected& expected) {
  return size && (expected.exact ? *size == expected.width : *size >= expected.width);
}

// Empty when the column takes what is expected, else what is wrong. The conventions of the
// scripts: MariaDB gives a text VARCHAR(<width>), a number INT, a date DATETIME. SQLite gives
// a text TEXT with a length check, a number INTEGER (integer affinity) with the two triggers
// that refuse a text that is no number, a date TEXT without a length check (it holds
// 'YYYY-MM-DD HH:MM:SS').
std::string Mismatch(const Schema& schema, const std::string& table, const Column& column,
                     const Expected& expected) {
  bool fits = false;
  std::string lacks;
  if (!schema.sqlite) {
    switch (expected.kind) {
      case FieldKind::kText:
        fits =
            (column.type == "VARCHAR" || column.type == "CHAR") && SizeFits(column.size, expected);
        break;
      case FieldKind::kNumber:
        fits = column.type == "INT" || column.type == "INTEGER" || column.type == "BIGINT" ||
               column.type == "SMALLINT" || column.type == "DECIMAL" || column.type == "NUMERIC";
        break;
      case FieldKind::kDate:
        fits = column.type == "DATETIME" || column.type == "DATE";
        break;
    }
  } else {
    switch (expected.kind) {
      case FieldKind::kText:
        fits = column.type == "TEXT" && SizeFits(column.lengthCheck, expected);
        break;
      case FieldKind::kNumber: {
        const std::string name = Upper(table) + "." + Upper(column.name);
        fits = column.type.find("INT") != std::string::npos && !column.lengthCheck;
        for (const char* event : {" INSERT", " UPDATE"}) {
          if (!schema.numberTriggers.count(name + event)) {
            lacks += std::string(lacks.empty() ? "" : " and") + " the trigger BEFORE" + event +
                     " that refuses a text that is no number (ORA-01722)";
          }
        }
        break;
      }
      case FieldKind::kDate:
        fits = column.type == "TEXT" && !column.lengthCheck;
        break;
    }
  }
  if (fits && lacks.empty()) return "";
  std::string what = schema.path + " gives " + Describe(schema, table, column);
  if (!fits) what += ", not a column for " + Describe(expected);
  if (!lacks.empty()) what += ", and lacks" + lacks;
  return what;
}

// ---- The statements of a type ----------------------------------------------------------------

// The tables that a type's statements name, as they spell them, upper case.
std::set<std::string> TablesOf(const import::RegisteredType& type) {
  static const std::regex table("GZSYSTEM\\.(\\w+)", std::regex::icase);
  std::set<std::string> tables;
  for (const import::TypeStatement& named : type.statements) {
    const std::string text(named.statement->text);
    std::smatch match;
    if (std::regex_search(text, match, table)) tables.insert(Upper(match[1].str()));
  }
  return tables;
}

// A value that a statement gives a column, or compares it with.
struct ColumnValue {
  std::string column;
  std::string value;  // the expression as the statement writes it
  bool compared;      // in the condition (where), not set or inserted
};

struct StatementColumns {
  std::string table;  // upper case
  std::vector<ColumnValue> values;
};

// "insert into T (c0,...) values (v0,...)", "update T  set c=v,... where (c=v and ...)",
// "delete  from T  where c=v".
StatementColumns ColumnsOf(std::string_view statement) {
  const std::string text(statement);
  const std::string upper = Upper(text);
  StatementColumns result;
  std::smatch match;
  if (!std::regex_search(text, match, std::regex("GZSYSTEM\\.(\\w+)", std::regex::icase))) {
    ADD_FAILURE() << "no table GZSYSTEM.<table> in " << text;
    return result;
  }
  result.table = Upper(match[1].str());
  if (upper.starts_with("INSERT")) {
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')', open);
    const std::size_t values = upper.find(" VALUES (", close);
    if (open == std::string::npos || close == std::string::npos || values == std::string::npos) {
      ADD_FAILURE() << "an insert this test does not read: " << text;
      return result;
    }
    const std::vector<std::string> columns =
        testing_support::SplitTopLevel(text.substr(open + 1, close - open - 1));
    const std::size_t first = values + 9;
    const std::vector<std::string> given =
        testing_support::SplitTopLevel(text.substr(first, text.rfind(')') - first));
    EXPECT_EQ(columns.size(), given.size()) << "columns and values of " << text;
    for (std::size_t i = 0; i < columns.size() && i < given.size(); ++i) {
      result.values.push_back({columns[i], given[i], false});
    }
    return result;
  }
  const std::size_t where = upper.find(" WHERE ");
  const std::size_t set = upper.find(" SET ");
  if (set != std::string::npos) {
    const std::size_t start = set + 5;
    for (const std::string& item :
         testing_support::SplitTopLevel(
             text.substr(start, std::min(where, text.size()) - start))) {
      const std::size_t equals = item.find('=');
      if (equals == std::string::npos) {
        ADD_FAILURE() << "'" << item << "' sets nothing in " << text;
        continue;
      }
      std::string column = item.substr(0, equals);
      column.erase(column.find_last_not_of(' ') + 1);
      std::string value = item.substr(equals + 1);
      value.erase(0, value.find_first_not_of(' '));
      result.values.push_back({column, value, false});
    }
  }
  if (where != std::string::npos) {
    static const std::regex comparison(
        "(\\w+)\\s*=\\s*(\\w+\\s*\\([^()]*\\)|'[^']*'|:b[0-9]+(?::b[0-9]+)?|\\w+)");
    const std::string condition = text.substr(where);
    for (std::sregex_iterator it(condition.begin(), condition.end(), comparison), end; it != end;
         ++it) {
      result.values.push_back({(*it)[1].str(), (*it)[2].str(), true});
    }
  }
  return result;
}

// The field a value binds (its first placeholder), or nullptr for a value without one or one
// that binds an integer slot (slot then receives the slot's index).
const import::Field* BoundField(const import::FileType& type, const import::Statement& statement,
                                const std::string& value, int& slot) {
  slot = -1;
  std::smatch match;
  if (!std::regex_search(value, match, std::regex(":b([0-9]+)"))) return nullptr;
  const auto host = std::stoul(match[1].str());
  if (host >= statement.binds.size()) {
    ADD_FAILURE() << "no bind for :b" << host << " of " << statement.text;
    return nullptr;
  }
  const import::Bind& bind = statement.binds[host];
  if (bind.kind == import::Bind::Kind::kInt) {
    slot = bind.index;
    return nullptr;
  }
  return &type.layout[static_cast<std::size_t>(bind.index)];
}

bool IsToDate(const std::string& value) {
  return Upper(value).find("TO_DATE") != std::string::npos;
}

// What a value needs of its column; false for a value this test does not know.
bool ExpectedOf(const import::FileType& type, const import::Statement& statement,
                const ColumnValue& given, Expected& expected, std::string& problem) {
  int slot = -1;
  const import::Field* field = BoundField(type, statement, given.value, slot);
  if (field != nullptr) {
    expected = {.kind = field->kind,
                .width = field->width,
                .exact = Upper(field->name) == Upper(given.column)};
    // A date field goes to the database through to_date, and only a date field does.
    if ((field->kind == FieldKind::kDate) != IsToDate(given.value)) {
      problem = "the field " + std::string(field->name) +
                (field->kind == FieldKind::kDate
                     ? " is a date, but the statement binds it without to_date"
                     : " is no date, but the statement converts it with to_date");
    }
    return true;
  }
  if (slot >= 0) {
    expected = {.kind = FieldKind::kNumber};
    return true;
  }
  const std::string upper = Upper(given.value);
  if (upper == "SYSDATE" || IsToDate(given.value)) {
    expected = {.kind = FieldKind::kDate};
    return true;
  }
  if (std::regex_match(given.value, std::regex("[0-9]+"))) {
    expected = {.kind = FieldKind::kNumber};
    return true;
  }
  std::smatch match;
  if (std::regex_match(given.value, match, std::regex("'([^']*)'"))) {
    // A literal: a text that fits, or the digits of a number ('1' into StoSta).
    const std::string literal = match[1].str();
    const bool digits = !literal.empty() && std::regex_match(literal, std::regex("[0-9]+"));
    expected = {.kind = digits ? FieldKind::kNumber : FieldKind::kText,
                .width = literal.size(),
                .exact = false};
    return true;
  }
  return false;
}

// "20P", "35P", ...: the suite's parameters, one test per registered type.
class SchemaTest : public ::testing::TestWithParam<std::string> {
 protected:
  const std::string& code() const { return GetParam(); }
  const import::RegisteredType& registered() const { return *import::FindFileType(GetParam()); }
  const import::FileType& type() const { return registered().type; }
};

INSTANTIATE_TEST_SUITE_P(RegisteredTypes, SchemaTest,
                         ::testing::ValuesIn(testing_support::RegisteredTypeCodes()),
                         [](const auto& param) { return param.param; });

// Every field of the layout has its column in a table of the type, of the field's kind and,
// for a text, of exactly the field's width.
TEST_P(SchemaTest, EveryFieldHasItsColumnOfItsKindAndWidthInBothScripts) {
  const std::set<std::string> tables = TablesOf(registered());
  for (const Schema& schema : Schemas()) {
    for (const import::Field& field : type().layout) {
      if (field.name.starts_with("(")) continue;  // no column: the rest of a record
      const std::string name(field.name);
      const std::string what = "The file type " + code() + ", field " + name + " (" +
                               Describe({.kind = field.kind, .width = field.width}) + "): ";
      const Column* column = nullptr;
      std::string table;
      for (const std::string& candidate : tables) {
        column = schema.Find(candidate, name);
        if (column != nullptr) {
          table = candidate;
          break;
        }
      }
      if (column == nullptr) {
        std::string names;
        for (const std::string& candidate : tables)
          names += (names.empty() ? "" : ", ") + candidate;
        ADD_FAILURE() << what << schema.path << " has no column " << name
                      << " in the tables of the type's statements (" << names << ")";
        continue;
      }
      const std::string mismatch =
          Mismatch(schema, table, *column, {.kind = field.kind, .width = field.width});
      if (!mismatch.empty()) ADD_FAILURE() << what << mismatch;
    }
  }
}

// Every value that a statement writes into a column, or compares with it, fits the column:
// the side tables that a record writes too (GZS113STO.StoNum from AswSto), the integers of the
// record (KidSta), the time of the write (SYSDATE), the marks (1900-01-01, 4, '*DEL').
TEST_P(SchemaTest, EveryValueOfAStatementFitsItsColumnInBothScripts) {
  for (const import::TypeStatement& named : registered().statements) {
    const StatementColumns columns = ColumnsOf(named.statement->text);
    for (const ColumnValue& given : columns.values) {
      const std::string what = "The file type " + code() + ", " + std::string(named.operation) +
                               " (" + std::string(named.role) + "): " + columns.table + "." +
                               given.column + (given.compared ? " compared with " : " = ") +
                               given.value + ": ";
      Expected expected{};
      std::string problem;
      if (!ExpectedOf(type(), *named.statement, given, expected, problem)) {
        ADD_FAILURE() << what << "a value this test does not know";
        continue;
      }
      if (!problem.empty()) ADD_FAILURE() << what << problem;
      for (const Schema& schema : Schemas()) {
        const Column* column = schema.Find(columns.table, given.column);
        if (column == nullptr) {
          ADD_FAILURE() << what << schema.path << " has no such column";
          continue;
        }
        const std::string mismatch = Mismatch(schema, columns.table, *column, expected);
        if (!mismatch.empty()) ADD_FAILURE() << what << mismatch;
      }
    }
  }
}

// The conventions of the scripts for the tables of a type: the columns that the update of a
// record compares have an index of their own in both scripts, and every MariaDB table holds
// single-byte texts that compare byte by byte, trailing blanks included (latin1 with the
// binary no-pad collation), as the embedded database compares them.
TEST_P(SchemaTest, ItsTablesHaveTheKeyIndexAndTheCollation) {
  for (const import::TypeStatement& named : registered().statements) {
    if (!Upper(named.statement->text).starts_with("UPDATE")) continue;
    const StatementColumns columns = ColumnsOf(named.statement->text);
    std::set<std::string> key;
    for (const ColumnValue& given : columns.values) {
      if (given.compared && given.value.find(":b") != std::string::npos) {
        key.insert(Upper(given.column));
      }
    }
    if (key.empty()) continue;  // the mark
    for (const Schema& schema : Schemas()) {
      const auto table = schema.tables.find(columns.table);
      if (table == schema.tables.end()) continue;  // the registry's test names it
      bool found = false;
      for (const Index& index : table->second.indexes) found = found || index.columns == key;
      std::string names;
      for (const std::string& column : key) names += (names.empty() ? "" : ", ") + column;
      EXPECT_TRUE(found) << "The file type " << code() << ", " << named.operation << " ("
                         << named.role << "): " << schema.path << " has no index on "
                         << columns.table << " (" << names
                         << "), the columns the update compares; add CREATE INDEX IF NOT EXISTS "
                         << columns.table << "_key";
    }
  }
  for (const std::string& table : TablesOf(registered())) {
    const Schema& mariadb = MariaDbSchema();
    const auto it = mariadb.tables.find(table);
    if (it == mariadb.tables.end()) continue;
    const std::string options = Upper(it->second.options);
    EXPECT_NE(options.find("CHARSET=LATIN1"), std::string::npos)
        << "The file type " << code() << ": " << mariadb.path << " creates " << table
        << " without DEFAULT CHARSET=latin1";
    EXPECT_NE(options.find("COLLATE=LATIN1_NOPAD_BIN"), std::string::npos)
        << "The file type " << code() << ": " << mariadb.path << " creates " << table
        << " without COLLATE=latin1_nopad_bin";
  }
}

// ---- The embedded database -------------------------------------------------------------------

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Inserts value into table.column of db and takes the row back; SQLITE_OK or the extended
// code of the failure, with its message in message.
int InsertAndTakeBack(sqlite3* db, const std::string& table, const std::string& column,
                      const std::string& value, std::string& message) {
  sqlite3_exec(db, "SAVEPOINT probe", nullptr, nullptr, nullptr);
  const std::string sql = "INSERT INTO " + table + " (" + column + ") VALUES (?1)";
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
  const std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(raw);
  if (code == SQLITE_OK) {
    sqlite3_bind_text(raw, 1, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    code = sqlite3_step(raw);
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  message = code == SQLITE_OK ? "" : sqlite3_errmsg(db);
  sqlite3_exec(db, "ROLLBACK TO probe; RELEASE probe", nullptr, nullptr, nullptr);
  return code;
}

// On the engine itself: the column of a text field takes a text of the field's width and
// refuses one character more (the length check, which the program reads as -12899); the
// column of a number field refuses a text that is no number (ORA-01722); the column of a date
// field takes a date as the embedded database holds it.
TEST_P(SchemaTest, TheEmbeddedDatabaseTakesWhatTheFieldsHoldAndNothingLonger) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  const std::unique_ptr<sqlite3, SqliteCloser> db(raw);
  sqlite3_extended_result_codes(raw, 1);
  const std::string script =
      testing_support::ReadFile(testing_support::SourceDir() + "/schema/sqlite.sql");
  char* error = nullptr;
  const int loaded = sqlite3_exec(raw, script.c_str(), nullptr, nullptr, &error);
  const std::string loadError = error != nullptr ? error : "";
  sqlite3_free(error);
  ASSERT_EQ(loaded, SQLITE_OK) << "schema/sqlite.sql: " << loadError;

  const Schema& sqlite = SqliteSchema();
  const std::set<std::string> tables = TablesOf(registered());
  for (const import::Field& field : type().layout) {
    if (field.name.starts_with("(")) continue;
    std::string table;
    for (const std::string& candidate : tables) {
      if (sqlite.Find(candidate, std::string(field.name)) != nullptr) table = candidate;
    }
    if (table.empty()) continue;  // named by the test of the columns
    const std::string column(field.name);
    SCOPED_TRACE("The file type " + code() + ", field " + column + ": " + table + "." + column +
                 " of schema/sqlite.sql");
    std::string message;
    switch (field.kind) {
      case FieldKind::kText:
        EXPECT_EQ(InsertAndTakeBack(raw, table, column, std::string(field.width, 'x'), message),
                  SQLITE_OK)
            << "refuses a text of the field's " << field.width << " characters: " << message;
        EXPECT_EQ(
            InsertAndTakeBack(raw, table, column, std::string(field.width + 1u, 'x'), message),
            SQLITE_CONSTRAINT_CHECK)
            << "takes a text of " << field.width + 1 << " characters: " << message;
        break;
      case FieldKind::kNumber:
        EXPECT_EQ(InsertAndTakeBack(raw, table, column, "42", message), SQLITE_OK) << message;
        EXPECT_NE(InsertAndTakeBack(raw, table, column, "4x", message), SQLITE_OK)
            << "takes '4x' as a number";
        EXPECT_NE(message.find("ORA-01722"), std::string::npos) << message;
        break;
      case FieldKind::kDate:
        EXPECT_EQ(InsertAndTakeBack(raw, table, column, "2024-01-31 08:30:00", message), SQLITE_OK)
            << message;
        break;
    }
  }
}

}  // namespace

// ---- The guides --------------------------------------------------------------------------------
//
// The message table of docs/deployment.md and the lists of samples/README.md name each type
// by what its registration holds. A type added without its entries there fails here, by name.

// The lines of a Markdown table in text: those that start with "| ".
std::vector<std::string> TableRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("| ")) rows.push_back(line);
  }
  return rows;
}

// What a message of a type has in a row of the guide's message table, whose first cell quotes
// a message form such as "`Fehler in SQL_<Name>_SetDelete(): <Code>`": the row matches when
// the form, each <...> read as a gap, gives the message (its %ld, %d, %s read as values); the
// gaps that hold text of the message (not a value) are its names ("MGSST20P"). Of several rows
// the one with the shortest names is the message's own.
struct MessageRow {
  const std::string* row = nullptr;
  std::vector<std::string> names;
};

MessageRow RowOfMessage(const std::vector<std::string>& rows, std::string_view message) {
  static const std::regex conversion("%l?[ds]");
  static const std::regex special("[.^$|()\\[\\]{}*+?\\\\]");
  const std::string given = std::regex_replace(std::string(message), conversion, "\x01");
  MessageRow best;
  std::size_t bestLength = std::string::npos;
  for (const std::string& row : rows) {
    const std::size_t open = row.find('`');
    const std::size_t close = row.find('`', open + 1);
    if (open == std::string::npos || close == std::string::npos) continue;
    std::string form = row.substr(open + 1, close - open - 1);
    form = std::regex_replace(form, special, "\\$&");
    form = std::regex_replace(form, std::regex("<[^<>]*>"), "(.*?)");
    std::smatch match;
    if (!std::regex_match(given, match, std::regex(form))) continue;
    MessageRow found{&row, {}};
    std::size_t length = 0;
    for (std::size_t i = 1; i < match.size(); ++i) {
      const std::string gap = match[i].str();
      if (gap.find('\x01') != std::string::npos) continue;
      found.names.push_back(gap);
      length += gap.size();
    }
    if (length < bestLength) {
      best = found;
      bestLength = length;
    }
  }
  return best;
}

// The columns that a type's statements set to the time of the write.
std::set<std::string> ImportTimeColumns(const import::RegisteredType& type) {
  std::set<std::string> columns;
  for (const import::TypeStatement& named : type.statements) {
    for (const ColumnValue& value : ColumnsOf(named.statement->text).values) {
      if (!value.compared && Upper(value.value) == "SYSDATE") columns.insert(value.column);
    }
  }
  return columns;
}

// The number columns that a type's statements give a value or compare with one.
std::set<std::string> NumberColumns(const import::RegisteredType& type) {
  std::set<std::string> columns;
  for (const import::TypeStatement& named : type.statements) {
    for (const ColumnValue& value : ColumnsOf(named.statement->text).values) {
      Expected expected{FieldKind::kText};
      std::string problem;
      if (ExpectedOf(type.type, *named.statement, value, expected, problem) &&
          expected.kind == FieldKind::kNumber) {
        columns.insert(value.column);
      }
    }
  }
  return columns;
}

// The quoted names of a text ("`M20Dat`, `M35Dat`" gives M20Dat and M35Dat), upper case.
std::set<std::string> QuotedNames(const std::string& text) {
  static const std::regex quoted("`(\\w+)`");
  std::set<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
    names.insert(Upper((*it)[1].str()));
  }
  return names;
}

// The line of text that holds marker; fails the test when there is none.
std::string LineWith(const std::string& text, const std::string& path, std::string_view marker) {
  std::istringstream in(text);
  std::string paragraph;
  for (std::string line; std::getline(in, line);) {
    // A sentence may run over several lines: a paragraph ends at an empty line.
    if (line.empty()) {
      if (paragraph.find(marker) != std::string::npos) return paragraph;
      paragraph.clear();
      continue;
    }
    paragraph += (paragraph.empty() ? "" : " ") + line;
  }
  if (paragraph.find(marker) != std::string::npos) return paragraph;
  ADD_FAILURE() << path << " no longer holds '" << marker << "'";
  return "";
}

// Every message of the type has its row in the deployment guide's message table, and the row
// names the type with the names its message holds ("20P `MGSST20P`").
TEST_P(SchemaTest, TheDeploymentGuideListsItsMessages) {
  const std::string path = "docs/deployment.md";
  const std::vector<std::string> rows =
      TableRows(testing_support::ReadFile(testing_support::SourceDir() + "/" + path));
  const std::vector<std::pair<const char*, std::string_view>> messages = {
      {"mark", type().markMessage},
      {"write", type().writeMessage},
      {"sweep", type().sweepMessage},
      {"closing", type().closingMessage},
  };
  for (const auto& [what, message] : messages) {
    if (message.empty()) continue;
    const MessageRow found = RowOfMessage(rows, message);
    if (found.row == nullptr) {
      ADD_FAILURE() << "The file type " << code() << ": " << path << " has no row for its "
                    << what << " message \"" << message << "\"";
      continue;
    }
    for (const std::string& name : found.names) {
      EXPECT_NE(found.row->find(code() + " `" + name + "`"), std::string::npos)
          << "The file type " << code() << ": the row of its " << what << " message in " << path
          << " does not name it as " << code() << " `" << name << "`:\n"
          << *found.row;
    }
    if (found.names.empty()) {
      EXPECT_NE(found.row->find(code()), std::string::npos)
          << "The file type " << code() << ": the row of its " << what << " message in "
          << path << " does not name the type:\n"
          << *found.row;
    }
  }
}

// samples/README.md lists the columns that the import sets to its time, the number columns,
// and the types whose update mode changes nothing for a second import of the sample.
TEST_P(SchemaTest, TheSamplesGuideListsItsColumnsAndItsUpdateMode) {
  const std::string path = "samples/README.md";
  const std::string text = testing_support::ReadFile(testing_support::SourceDir() + "/" + path);
  const std::set<std::string> timeListed =
      QuotedNames(LineWith(text, path, "| `\\T` | the time of the import"));
  for (const std::string& column : ImportTimeColumns(registered())) {
    EXPECT_TRUE(timeListed.contains(Upper(column)))
        << "The file type " << code() << ": " << path << " does not list " << column
        << ", which its statements set to SYSDATE, in the row of \\T";
  }
  const std::set<std::string> numbersListed = QuotedNames(LineWith(text, path, "numeric columns ("));
  for (const std::string& column : NumberColumns(registered())) {
    EXPECT_TRUE(numbersListed.contains(Upper(column)))
        << "The file type " << code() << ": " << path << " does not list " << column
        << ", a number column of its statements, among the numeric columns";
  }
  const std::string updateMode = LineWith(text, path, "Imported again with `UPD`");
  const bool changesNothing = type().updateMode == import::UpdateModeEffect::kNone ||
                              type().mark == nullptr;
  const bool skipsTheMark = type().updateMode == import::UpdateModeEffect::kNoMark;
  if (changesNothing || skipsTheMark) {
    EXPECT_TRUE(std::regex_search(updateMode, std::regex("\\b" + code() + "\\b")))
        << "The file type " << code() << ": the sentence on update mode in " << path
        << " does not name it:\n"
        << updateMode;
  }
}
