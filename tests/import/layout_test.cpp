// The description of every file type: layouts inside the record, without gaps or overlaps,
// and statements whose binds give every column the field of its name, one per placeholder.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "import/Importers.h"
#include "import/LadomatSQL.h"
#include "support/Text.h"
#include "tests/common/Testing.h"

namespace {

const import::FileType* TypeNamed(std::string_view name) {
  const import::RegisteredType* entry = import::FindFileType(name);
  return entry != nullptr ? &entry->type : nullptr;
}

TEST(LayoutTest, EveryFieldSitsAtTheIndexOfItsEnumValue) {
  for (const import::RegisteredType& entry : import::FileTypes()) {
    SCOPED_TRACE(std::string(entry.code()));
    for (std::size_t i = 0; i < entry.type.layout.size(); ++i) {
      EXPECT_EQ(entry.type.layout[i].id, static_cast<int>(i)) << entry.type.layout[i].name;
    }
  }
}

TEST(LayoutTest, FieldsLieInsideTheRecordInOrderWithoutOverlap) {
  for (const import::RegisteredType& entry : import::FileTypes()) {
    const import::FileType* type = &entry.type;
    SCOPED_TRACE(std::string(type->name));
    std::size_t shortLength =
        type->lengths[1] == 0 ? type->lengths[0] : std::min(type->lengths[0], type->lengths[1]);
    std::size_t longLength = std::max(type->lengths[0], type->lengths[1]);
    std::size_t next = 0;
    bool longOnlySeen = false;
    for (const import::Field& field : type->layout) {
      EXPECT_GE(field.position, next) << field.name << " overlaps the field before it";
      EXPECT_GT(field.width, 0) << field.name;
      EXPECT_GT(field.BufferSize(), field.width) << field.name;
      std::size_t end = field.position + std::size_t{field.width};
      EXPECT_LE(end, field.longOnly ? longLength : shortLength) << field.name;
      // The long layout only adds fields at the end.
      EXPECT_TRUE(field.longOnly || !longOnlySeen) << field.name;
      longOnlySeen = longOnlySeen || field.longOnly;
      next = end;
    }
    EXPECT_EQ(longOnlySeen, type->lengths[1] != 0) << "two lengths, and only then, long fields";
    // What the layout leaves unread at the end is at most the place of the line break.
    EXPECT_GE(next + 1, shortLength);
  }
}

TEST(LayoutTest, EveryPlaceholderBindsAFieldOfItsType) {
  const std::regex placeholder(":b([0-9]+)");
  std::set<std::string> typesWithStatements;
  for (const import::NamedStatement& named : import::SystemStatements()) {
    SCOPED_TRACE(std::string(named.operation) + ": " + std::string(named.statement->text));
    const import::FileType* type = TypeNamed(named.fileType);
    ASSERT_NE(type, nullptr);
    typesWithStatements.insert(std::string(named.fileType));
    std::set<int> numbers;
    std::string text(named.statement->text);
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
      numbers.insert(std::stoi((*it)[1]));
    }
    // :b0 .. :bN, each with its field or integer; nothing bound twice under different numbers.
    ASSERT_EQ(numbers.size(), named.statement->binds.size());
    if (!numbers.empty()) {
      EXPECT_EQ(*numbers.rbegin() + 1, static_cast<int>(numbers.size()));
    }
    std::set<std::pair<import::Bind::Kind, int>> bound;
    for (const import::Bind& bind : named.statement->binds) {
      ASSERT_GE(bind.index, 0);
      const std::size_t limit =
          bind.kind == import::Bind::Kind::kInt ? import::kIntSlots : type->layout.size();
      ASSERT_LT(static_cast<std::size_t>(bind.index), limit);
      EXPECT_TRUE(bound.insert({bind.kind, bind.index}).second) << "bound twice: " << bind.index;
    }
  }
  EXPECT_EQ(typesWithStatements.size(), import::FileTypes().size());
}

// ---- Bindings by name --------------------------------------------------------------------

std::string Upper(std::string_view text) { return support::Uppercased(text); }

// Columns whose value comes from a field of another name: the side tables that a record also
// writes, keyed "TYPE TABLE.COLUMN" in upper case, with the field that feeds them.
const std::map<std::string, std::string> kFedByOtherField = {
    {"35P GZS401ZLS.ZLSZKO", "M35Zko"}, {"35P GZS401ZLS.ZLSTRM", "M35Trm"},
    {"35P GZS401ZLS.ZLSLES", "M35Les"}, {"IDN GZS113STO.STONUM", "AswSto"},
    {"IDN GZS113AWV.AWVNUM", "AswNum"}, {"IDN GZS113AWV.AWVSTO", "AswSto"},
    {"IDN GZS113AWV.AWVCOD", "AswCod"},
};

// One column given a value from placeholders: "Col=:b3", "Col=to_date(:b2,...)", the n-th
// column of an insert with its n-th value; indicator -1 where no ":bN:bM" pair.
struct ColumnBind {
  std::string column;
  int host;
  int indicator;
};

// The placeholders of a value: none (a literal, SYSDATE), one, or a value-and-indicator pair.
bool PlaceholdersOf(const std::string& value, int& host, int& indicator) {
  static const std::regex pattern(":b([0-9]+)(?::b([0-9]+))?");
  std::smatch match;
  if (!std::regex_search(value, match, pattern)) return false;
  host = std::stoi(match[1]);
  indicator = match[2].matched ? std::stoi(match[2]) : -1;
  return true;
}

// The table a statement writes and the columns it gives values from placeholders.
void ColumnBinds(std::string_view statement, std::string& table, std::vector<ColumnBind>& binds) {
  const std::string text(statement);
  std::smatch match;
  ASSERT_TRUE(std::regex_search(text, match, std::regex("GZSYSTEM\\.(\\w+)", std::regex::icase)));
  table = Upper(match[1].str());
  if (Upper(text.substr(0, 6)) == "INSERT") {
    // insert into T (c0,c1,...) values (v0,v1,...)
    const std::size_t open = text.find('(');
    const std::size_t close = text.find(')', open);
    const std::size_t values = Upper(text).find(" VALUES (", close);
    ASSERT_NE(values, std::string::npos);
    const std::vector<std::string> columns = testing_support::SplitTopLevel(
        std::string_view(text).substr(open + 1, close - open - 1));
    const std::size_t first = values + 9;
    const std::vector<std::string> given =
        testing_support::SplitTopLevel(
            std::string_view(text).substr(first, text.rfind(')') - first));
    ASSERT_EQ(columns.size(), given.size()) << "columns and values of the insert";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      int host = -1;
      int indicator = -1;
      if (PlaceholdersOf(given[i], host, indicator)) binds.push_back({columns[i], host, indicator});
    }
    return;
  }
  // update T  set c=v,... where (c=v and ...), delete ... where c=v: every placeholder belongs
  // to the column named before the nearest "=" in front of it.
  static const std::regex assignment("(\\w+)\\s*=([^=]*?):b([0-9]+)(?::b([0-9]+))?");
  for (std::sregex_iterator it(text.begin(), text.end(), assignment), end; it != end; ++it) {
    binds.push_back(
        {(*it)[1].str(), std::stoi((*it)[3]), (*it)[4].matched ? std::stoi((*it)[4]) : -1});
  }
}

// What a bind feeds, by name: the field of the layout, or what the integer slot feeds.
std::string BoundName(const import::FileType& type, const import::Bind& bind) {
  if (bind.kind == import::Bind::Kind::kInt) return std::string(type.intSlots[bind.index]);
  return std::string(type.layout[bind.index].name);
}

TEST(LayoutTest, EveryColumnIsGivenTheFieldOfItsName) {
  for (const import::NamedStatement& named : import::SystemStatements()) {
    const std::string_view text = named.statement->text;
    SCOPED_TRACE(std::string(named.operation) + " (" + std::string(named.role) +
                 "): " + std::string(text));
    const import::FileType* type = TypeNamed(named.fileType);
    ASSERT_NE(type, nullptr);
    std::string table;
    std::vector<ColumnBind> columns;
    ColumnBinds(text, table, columns);
    std::set<int> hostsSeen;
    for (const ColumnBind& column : columns) {
      ASSERT_LT(static_cast<std::size_t>(column.host), named.statement->binds.size())
          << column.column;
      hostsSeen.insert(column.host);
      const std::string key =
          std::string(named.fileType) + " " + table + "." + Upper(column.column);
      const auto other = kFedByOtherField.find(key);
      const std::string expected = other != kFedByOtherField.end() ? other->second : column.column;
      EXPECT_EQ(Upper(BoundName(*type, named.statement->binds[column.host])), Upper(expected))
          << column.column << " is given :b" << column.host;
      if (column.indicator >= 0) {
        ASSERT_LT(static_cast<std::size_t>(column.indicator), named.statement->binds.size());
        hostsSeen.insert(column.indicator);
        EXPECT_EQ(Upper(BoundName(*type, named.statement->binds[column.indicator])),
                  Upper(expected + " indicator"))
            << column.column << " is given the indicator :b" << column.indicator;
      }
    }
    // Every bind reaches a column: none is bound for nothing.
    EXPECT_EQ(hostsSeen.size(), named.statement->binds.size());
  }
}

// Every list of side columns above names columns that a statement of its type still writes.
TEST(LayoutTest, EverySideColumnIsWrittenByAStatement) {
  std::set<std::string> written;
  for (const import::NamedStatement& named : import::SystemStatements()) {
    std::string table;
    std::vector<ColumnBind> columns;
    ColumnBinds(named.statement->text, table, columns);
    for (const ColumnBind& column : columns) {
      written.insert(std::string(named.fileType) + " " + table + "." + Upper(column.column));
    }
  }
  for (const auto& [key, field] : kFedByOtherField) EXPECT_TRUE(written.count(key)) << key;
}

// ---- Names -----------------------------------------------------------------------------------

// The operation that a failure message names: "Fehler in SQL_SST20P_Delete(): %ld".
std::string OperationIn(std::string_view message) {
  const std::string text(message);
  std::smatch match;
  return std::regex_search(text, match, std::regex("^Fehler in (SQL_\\w+)")) ? match[1].str() : "";
}

// Each operation has one name: the one its failure message gives it, under which the type
// lists its statements. A type beyond those whose messages were given beforehand names its
// operations after the table of its closing line: SQL_<table>_SetDelete, _Write, _Delete.
TEST(LayoutTest, TheStatementsGoUnderTheNamesThatTheMessagesGiveTheirOperations) {
  const std::set<std::string> given = {"20P", "35P", "41P", "MND", "IDN", "SLD",
                                       "KST", "BKL", "FTG", "MST", "MDT", "FCD"};
  for (const import::RegisteredType& entry : import::FileTypes()) {
    const import::FileType& type = entry.type;
    const std::string code(entry.code());
    SCOPED_TRACE("The file type " + code);
    std::map<std::string, std::set<std::string>> operationsOf;  // role kind -> operations
    for (const import::TypeStatement& named : entry.statements) {
      const std::string role(named.role);
      const std::string kind =
          role == "mark" || role == "sweep" ? role
          : role.find("update") != std::string::npos || role.find("insert") != std::string::npos
              ? "write"
              : role;
      operationsOf[kind].insert(std::string(named.operation));
    }
    // The names under which the cycle's failures go (import::OperationsOf).
    const import::Operations registered = import::OperationsOf(type);
    const struct {
      const char* kind;
      std::string_view message;
      bool present;
      const char* suffix;
      std::string_view failureNames;
    } operations[] = {
        {"mark", type.markMessage, type.mark != nullptr, "_SetDelete", registered.mark},
        {"write", type.writeMessage, true, "_Write", registered.write},
        {"sweep", type.sweepMessage, type.sweep != nullptr, "_Delete", registered.sweep},
    };
    // "%ld von %ld Datensaetze in <table> eingefuegt"
    std::smatch closing;
    const std::string closingMessage(type.closingMessage);
    const bool hasTable = std::regex_match(
        closingMessage, closing, std::regex("%ld von %ld Datensaetze in (\\w+) eingefuegt"));
    for (const auto& operation : operations) {
      if (!operation.present) {
        EXPECT_EQ(operationsOf.count(operation.kind), 0u)
            << "a statement of the role " << operation.kind << " for a type without one";
        continue;
      }
      const std::string name = OperationIn(operation.message);
      EXPECT_NE(name, "") << "the " << operation.kind << " message '" << operation.message
                          << "' names no operation SQL_...";
      EXPECT_EQ(operation.failureNames, name)
          << "a failure of the " << operation.kind << " goes under another name than its "
          << "message gives it";
      const std::set<std::string>& listed = operationsOf[operation.kind];
      if (operation.kind == std::string("write")) {
        EXPECT_EQ(listed.count(name), 1u)
            << "no update or insert is listed under " << name << ", the operation that the "
            << "write message names";
      } else {
        EXPECT_EQ(listed, std::set<std::string>{name})
            << "the " << operation.kind << " statement is listed under another name than " << name
            << ", which its message gives";
      }
      if (given.count(code) == 0) {
        ASSERT_TRUE(hasTable) << "the closing message '" << closingMessage << "' names no table";
        EXPECT_EQ(name, "SQL_" + closing[1].str() + operation.suffix)
            << "a new type names its operations after the table of its closing line";
      }
    }
  }
}

// ---- The set is complete -----------------------------------------------------------------

// The texts of the string literals of a C++ source, adjacent literals joined, as the compiler
// joins them.
std::vector<std::string> StringLiterals(const std::string& source) {
  std::vector<std::string> literals;
  bool joining = false;
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (c == '\'') {  // a character literal, '"' among them
      i = source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2));
      continue;
    }
    if (c == '"') {
      std::string text;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\') ++i;
        text += source[i];
      }
      if (joining) {
        literals.back() += text;
      } else {
        literals.push_back(text);
      }
      joining = true;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) joining = false;
  }
  return literals;
}

// A statement written anywhere in the importers' sources is in the set that the checks above
// go through: a statement left out of it would go unchecked.
TEST(LayoutTest, EveryStatementOfTheImportersIsInTheCheckedSet) {
  std::set<std::string_view> checked;
  for (const import::NamedStatement& named : import::SystemStatements()) {
    EXPECT_TRUE(checked.insert(named.statement->text).second)
        << "listed twice: " << named.statement->text;
  }
  const std::regex statement(
      "^\\s*(update\\s+\\S+\\s+set|insert\\s+into|delete\\s+from|select\\s.*\\sfrom|merge\\s+into)"
      "\\s",
      std::regex::icase);
  std::size_t found = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(LADOMAT_SOURCE_DIR) + "/import")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream source;
    source << in.rdbuf();
    for (const std::string& literal : StringLiterals(source.str())) {
      if (!std::regex_search(literal, statement)) continue;
      ++found;
      EXPECT_TRUE(checked.count(literal)) << entry.path().filename() << ": " << literal;
    }
  }
  EXPECT_EQ(found, checked.size()) << "every statement of the set is written in the sources";
}

}  // namespace
