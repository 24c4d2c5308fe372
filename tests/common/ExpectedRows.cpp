/*
 * Reads the expected results of a sample import from samples/expected, where a file named
 * "sample.<type in lower case>.<rest>" holds either the log lines (rest "log"), rows to insert
 * before the import ("<table>.before.tsv") or the rows a table must hold afterwards
 * ("<table>.tsv"). Each table file is tab-separated with a header line of column names, and each
 * field is escaped by EncodeField and read back by DecodeField. SetupSql turns the before-files
 * into insert statements. CompareTable reads a table from the database, encodes each row the same
 * way and compares both sides as multisets. Faults in the files are reported with ADD_FAILURE, so
 * the test goes on and shows every one.
 */
#include "tests/common/ExpectedRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/common/ImportLog.h"
#include "tests/common/Testing.h"
#include "tests/common/WorkTree.h"

namespace testing_support {

namespace {

constexpr std::string_view kBeforeSuffix = ".before.tsv";
constexpr std::string_view kRowsSuffix = ".tsv";

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Always gives at least one part: "a\t\tb" gives "a", "" and "b"; an empty text gives one empty
// part, and a trailing separator gives an empty last part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The lines of a text file whose every line ends in LF; fails the test on anything else.
std::vector<std::string> Lines(const std::string& path) {
  const std::string content = ReadFile(path);
  // Refusing CR keeps a file saved with CR LF line breaks from leaving a CR at the end of each
  // line's last field.
  if (content.empty() || content.back() != '\n' || content.find('\r') != std::string::npos) {
    ADD_FAILURE() << path << ": missing, empty, or not lines ending in LF";
    return {};
  }
  std::vector<std::string> lines = Split(content, '\n');
  // Split gives "x\ny\n" as "x", "y" and an empty part, which is dropped here.
  lines.pop_back();  // after the last LF
  return lines;
}

}  // namespace

std::string SampleName(std::string_view typeCode) {
  return "sample." + Lower(std::string(typeCode));
}

std::string SamplePath(std::string_view typeCode) {
  return SourceDir() + "/samples/" + SampleName(typeCode);
}

std::string ExpectedDir() { return SourceDir() + "/samples/expected"; }

TableFile ReadTableFile(const std::string& path, const std::string& table) {
  // When Lines fails, the file comes back with no columns and no rows.
  TableFile file{path, table, {}, {}, {}};
  const std::vector<std::string> lines = Lines(path);
  if (lines.empty()) return file;
  file.columns = Split(lines[0], '\t');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields = Split(lines[i], '\t');
    if (fields.size() != file.columns.size()) {
      ADD_FAILURE() << path << " line " << i + 1 << ": " << fields.size() << " fields, the header "
                    << file.columns.size();
      continue;
    }
    file.rows.push_back(std::move(fields));
    file.lines.push_back(i + 1);
  }
  return file;
}

SampleExpectation ReadExpectation(std::string_view typeCode) {
  const std::string prefix = SampleName(typeCode) + ".";
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overload does not throw; on failure the loop sees no entries and the error is
  // reported below.
  for (const auto& entry : std::filesystem::directory_iterator(ExpectedDir(), error)) {
    const std::string name = entry.path().filename().string();
    // The prefix ends in its dot, so the files of type "ab" never take those of type "abc".
    if (name.starts_with(prefix)) names.push_back(name);
  }
  if (error) ADD_FAILURE() << ExpectedDir() << ": " << error.message();
  // Sorting fixes the order of the before-tables, and with it the order of SetupSql's inserts,
  // whatever order the directory lists them in.
  std::sort(names.begin(), names.end());

  SampleExpectation expectation;
  for (const std::string& name : names) {
    const std::string path = ExpectedDir() + "/" + name;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    if (rest == "log") {
      expectation.log = Lines(path);
    } else if (EndsWith(rest, kBeforeSuffix)) {
      const std::string table(rest.substr(0, rest.size() - kBeforeSuffix.size()));
      expectation.before.push_back(ReadTableFile(path, table));
    } else if (EndsWith(rest, kRowsSuffix)) {
      const std::string table(rest.substr(0, rest.size() - kRowsSuffix.size()));
      expectation.after.push_back(ReadTableFile(path, table));
    } else {
      ADD_FAILURE() << path << ": neither rows (" << kRowsSuffix << ", " << kBeforeSuffix
                    << ") nor the log (.log)";
    }
  }
  return expectation;
}

TableFile ExpectedTable(std::string_view typeCode, const std::string& table) {
  // Returns a copy of the first after-table with that name, or an empty TableFile when there is
  // none.
  for (TableFile& file : ReadExpectation(typeCode).after) {
    if (file.table == table) return file;
  }
  return {};
}

std::string EncodeField(const std::optional<std::string>& value) {
  if (!value) return std::string(kNullField);
  std::string field;
  // Escaping the backslash itself keeps the encoding reversible: a value holding a backslash, a
  // tab and an "n" encodes as "\\\tn" with each part apart.
  for (char c : *value) {
    switch (c) {
      case '\\':
        field += "\\\\";
        break;
      case '\t':
        field += "\\t";
        break;
      case '\n':
        field += "\\n";
        break;
      case '\r':
        field += "\\r";
        break;
      default:
        field += c;
    }
  }
  return field;
}

std::optional<std::string> DecodeField(const std::string& field) {
  if (field == kNullField) return std::nullopt;
  // The import-time marker is only put in by CompareTable for values it recognises, so it has no
  // value to insert.
  if (field == kImportTimeField) {
    ADD_FAILURE() << "the import time " << kImportTimeField << " stands for no value";
    return std::nullopt;
  }
  std::string value;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      value += field[i];
      continue;
    }
    // A backslash as the last character reads as NUL and falls to the default case.
    const char escaped = i + 1 < field.size() ? field[++i] : '\0';
    switch (escaped) {
      case '\\':
        value += '\\';
        break;
      case 't':
        value += '\t';
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      default:
        // The unknown escape adds nothing to the value and decoding goes on after it.
        ADD_FAILURE() << "unknown escape in the field " << field;
    }
  }
  return value;
}

std::string InsertSql(const TableFile& file) {
  // A header-only file adds no statement to SetupSql's text.
  if (file.rows.empty()) return "";
  std::string sql = "insert into " + file.table + " (";
  for (std::size_t i = 0; i < file.columns.size(); ++i) {
    sql += (i == 0 ? "" : ",") + file.columns[i];
  }
  sql += ") values ";
  for (std::size_t row = 0; row < file.rows.size(); ++row) {
    sql += row == 0 ? "(" : ",(";
    for (std::size_t i = 0; i < file.rows[row].size(); ++i) {
      if (i != 0) sql += ",";
      const std::optional<std::string> value = DecodeField(file.rows[row][i]);
      if (!value) {
        sql += "NULL";
        continue;
      }
      // A backslash in a quoted literal is an escape character on MariaDB, so the row would be
      // stored differently from the file's value; the test fails instead.
      if (value->find('\\') != std::string::npos) {
        ADD_FAILURE() << file.path << ": a backslash reads differently on MariaDB: " << *value;
      }
      sql += "'";
      // A quote is doubled: it's becomes 'it''s'.
      for (char c : *value) sql += c == '\'' ? std::string("''") : std::string(1, c);
      sql += "'";
    }
    sql += ")";
  }
  return sql + ";";
}

std::string SetupSql(std::string_view typeCode) {
  std::string sql;
  for (const TableFile& file : ReadExpectation(typeCode).before) sql += InsertSql(file);
  return sql;
}

namespace {

using Row = std::vector<std::string>;

// A row or a list of names for a failure message.
std::string Shown(const Row& row) {
  std::string text;
  for (std::size_t i = 0; i < row.size(); ++i) text += (i == 0 ? "" : " | ") + row[i];
  return text;
}

}  // namespace

std::vector<std::string> Columns(const SqliteDb& db, const std::string& table) {
  std::vector<std::string> columns;
  for (const Row& row :
       db.Rows("select name from pragma_table_info('" + table + "') order by cid")) {
    columns.push_back(row[0]);
  }
  return columns;
}

std::string CompareTable(const SqliteDb& db, const TableFile& expected, const ImportTimes& times) {
  const std::vector<std::string> columns = Columns(db, expected.table);
  // With other columns the rows cannot be lined up, so the header difference is the whole answer.
  if (columns != expected.columns) {
    return "\n  the table's columns: " + Shown(columns) +
           "\n  the file's header:   " + Shown(expected.columns);
  }
  // A column counts as a time column when any expected row has the marker in it; only there are
  // table values replaced by the marker, and only when times holds them.
  std::vector<bool> timeColumn(columns.size(), false);
  for (const Row& row : expected.rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (row[i] == kImportTimeField) timeColumn[i] = true;
    }
  }
  std::string query = "select " + columns[0];
  for (std::size_t i = 1; i < columns.size(); ++i) query += "," + columns[i];
  // A multiset ignores row order and keeps duplicates, so two equal rows in the file need two
  // equal rows in the table.
  std::multiset<Row> actual;
  for (const auto& values : db.Values(query + " from " + expected.table)) {
    Row row;
    for (std::size_t i = 0; i < values.size(); ++i) {
      row.push_back(timeColumn[i] && times.Contain(values[i]) ? std::string(kImportTimeField)
                                                              : EncodeField(values[i]));
    }
    actual.insert(row);
  }

  std::string differences;
  std::multiset<Row> unmatched = actual;
  for (std::size_t i = 0; i < expected.rows.size(); ++i) {
    // Each expected row takes at most one matching table row; what is left over is in the table
    // but not in the file.
    const auto found = unmatched.find(expected.rows[i]);
    if (found != unmatched.end()) {
      unmatched.erase(found);
    } else {
      // Rows read by ReadTableFile each have a line number; a row without one is named by its
      // position.
      const std::string where = i < expected.lines.size()
                                    ? "line " + std::to_string(expected.lines[i]) + " of the file"
                                    : "row " + std::to_string(i + 1) + " expected";
      differences += "\n  " + where + ", not in the table: " + Shown(expected.rows[i]);
    }
  }
  for (const Row& row : unmatched)
    differences += "\n  in the table, not in the file: " + Shown(row);
  // An empty result means the table matches the file.
  if (differences.empty()) return "";
  differences +=
      "\n  the table's " + std::to_string(actual.size()) + " rows, " + Shown(columns) + ":";
  // The whole table follows the differences, so a failure shows what the import really wrote.
  for (const Row& row : actual) differences += "\n    " + Shown(row);
  return differences;
}

}  // namespace testing_support
