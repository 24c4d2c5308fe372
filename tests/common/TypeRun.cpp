/*
 * Builds the records, expected values and expected log messages that tests of every registered
 * file type share, and drives imports of one type into an embedded database. The TypeRecords
 * constructor reads the type's registered statements. From these it takes the mark and sweep
 * operations and the first update of the import table, and uses that update's placeholders and
 * binds to choose keyFields and valueField. It then takes timeColumns from the expected table,
 * linesAfterClosing from the expected log, and base_ from a record of the sample. Values, Line and
 * Body all start from base_, so that step must come last. TypeRun::Seed imports rows, sets their
 * time columns back and clears the log, so that each test's own run is what the later checks see.
 */
#include "tests/common/TypeRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/Text.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/RegisteredTypes.h"

namespace testing_support {

namespace {

std::string Upper(std::string_view text) { return support::Uppercased(text); }

// The numbers of the placeholders ":b<n>" in a statement's text, in their order.
std::vector<int> Placeholders(std::string_view text) {
  // Example: "set a=:b0, c=:b12 where k=:b5" gives 0, 12 and 5. A ":b" that is not followed by a
  // digit adds nothing, because number stays -1.
  std::vector<int> numbers;
  for (std::size_t at = text.find(":b"); at != std::string_view::npos; at = text.find(":b", at)) {
    at += 2;
    int number = -1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      number = (number < 0 ? 0 : number * 10) + (text[at] - '0');
    }
    if (number >= 0) numbers.push_back(number);
  }
  return numbers;
}

// Unlike std::getline, a text that ends in '\n' gives a trailing empty element: "x\n" gives "x"
// and "". This is how a quoted line break becomes a second log line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines(1);
  for (char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The values of the first record of the sample whose length (line break included) is length,
// cut at the widths of the shape's fields, trailing blanks dropped.
std::vector<std::string> SampleValues(const RecordShape& shape, const std::string& code,
                                      std::size_t length) {
  // Each line is taken with its '\n', so length counts the break. A last line without one is
  // compared at its bare length.
  const std::string content = ReadFile(SamplePath(code));
  for (std::size_t start = 0; start < content.size();) {
    std::size_t end = content.find('\n', start);
    end = end == std::string::npos ? content.size() : end + 1;
    const std::string line = content.substr(start, end - start);
    start = end;
    if (line.size() != length) continue;
    std::vector<std::string> values;
    std::size_t position = 0;
    const std::size_t count =
        length == shape.length ? shape.ShortFieldCount() : shape.fields.size();
    for (std::size_t i = 0; i < count; ++i) {
      std::string value = line.substr(position, shape.fields[i].width);
      position += shape.fields[i].width;
      value.erase(value.find_last_not_of(" \t\n") + 1);
      values.push_back(value);
    }
    return values;
  }
  // After the failure, a vector of empty values as long as the field list is returned, so callers
  // that index it by field do not run past its end.
  ADD_FAILURE() << SamplePath(code) << " holds no record of " << length << " characters";
  return std::vector<std::string>(shape.fields.size());
}

}  // namespace

TypeRecords::TypeRecords(const std::string& typeCode)
    : code(typeCode),
      type(RegisteredFileType(typeCode)),
      shape(RecordShapeOf(typeCode)),
      table(ImportTable(typeCode)) {
  for (const import::NamedStatement& named : import::SystemStatements()) {
    if (named.fileType != code) continue;
    const std::string_view text = named.statement->text;
    const std::string upper = Upper(text);
    // The mark statement's table name comes from the original text after "GZSYSTEM." (nine
    // characters) up to the next blank, so it keeps the statement's own case.
    if (named.role == "mark") {
      markOperation = named.operation;
      // "update GzSystem.Gzs112Gzd  set ...": the table as the statement spells it.
      const std::size_t at = upper.find("GZSYSTEM.");
      if (at != std::string::npos) {
        const std::string_view rest = text.substr(at + 9);
        markTable = std::string(rest.substr(0, rest.find(' ')));
      }
    }
    if (named.role == "sweep") sweepOperation = named.operation;
    // Only the first statement with an "update" role that names ".TABLE " in upper case is taken.
    // Once writeOperation is set, later updates are skipped.
    if (!named.role.starts_with("update") || !writeOperation.empty() ||
        upper.find("." + Upper(table) + " ") == std::string::npos) {
      continue;
    }
    // update T set c=:b0,... where (k=:b5 and ...): the fields set and the fields compared.
    writeOperation = named.operation;
    // Without " WHERE ", every placeholder counts as set and none as compared.
    const std::size_t where = std::min(upper.find(" WHERE "), text.size());
    const std::vector<int> set = Placeholders(text.substr(0, where));
    const std::vector<int> compared = Placeholders(text.substr(where));
    // A placeholder number indexes the statement's binds, and a bind's index is a field of the
    // record. Text binds become key fields, each one only once.
    for (int host : compared) {
      const import::Bind& bind = named.statement->binds[static_cast<std::size_t>(host)];
      const auto field = static_cast<std::size_t>(bind.index);
      if (bind.kind == import::Bind::Kind::kText &&
          std::find(keyFields.begin(), keyFields.end(), field) == keyFields.end()) {
        keyFields.push_back(field);
      }
    }
    // The field whose value the tests change: a text (a number or a date field would refuse
    // the tests' values) that the update sets and its condition does not name.
    const auto value = std::find_if(set.begin(), set.end(), [&](int host) {
      const import::Bind& bind = named.statement->binds[static_cast<std::size_t>(host)];
      return bind.kind == import::Bind::Kind::kText &&
             type.layout[static_cast<std::size_t>(bind.index)].kind == import::FieldKind::kText &&
             std::find(compared.begin(), compared.end(), host) == compared.end();
    });
    EXPECT_NE(value, set.end()) << code << ": the update sets no text field that its condition "
                                << "does not name: " << text;
    if (value != set.end()) {
      valueField =
          static_cast<std::size_t>(named.statement->binds[static_cast<std::size_t>(*value)].index);
    }
  }
  EXPECT_FALSE(writeOperation.empty()) << code << ": no update statement of the table " << table;

  const TableFile expected = ExpectedTable(code, Upper(table));
  // A column counts as a time column if any expected row holds kImportTimeField in it.
  for (std::size_t i = 0; i < expected.columns.size(); ++i) {
    const bool time = std::any_of(expected.rows.begin(), expected.rows.end(),
                                  [&](const auto& row) { return row[i] == kImportTimeField; });
    if (time) timeColumns.push_back(expected.columns[i]);
  }
  const std::optional<std::vector<std::string>> log = ReadExpectation(code).log;
  // The expected log's closing line and run line are not counted. A log of 3 lines leaves 1 line
  // after closing; a log of fewer than 2 leaves 0.
  if (log && log->size() >= 2) linesAfterClosing = log->size() - 2;
  base_ = SampleValues(shape, code, Length());
}

std::vector<std::string> TypeRecords::Values(const std::string& key,
                                             const std::string& value) const {
  // The key always goes into field 0, which is the first key column of every type.
  std::vector<std::string> values = base_;
  values[0] = key;
  values[valueField] = value;
  return values;
}

std::vector<std::string> TypeRecords::ShortValues(const std::string& key,
                                                  const std::string& value) const {
  std::vector<std::string> values = Values(key, value);
  values.resize(shape.ShortFieldCount());
  return values;
}

std::string TypeRecords::Body(const std::string& key, const std::string& value) const {
  std::string line = Line(key, value);
  // Removing the last character, the line break, leaves Length() - 1 characters.
  line.pop_back();
  return line;
}

std::size_t TypeRecords::Length() const {
  // A longLength of 0 means the type has one record length.
  return shape.longLength != 0 ? shape.longLength : shape.length;
}

// Example: n = 123 and width 6 gives 'A' + 12 = 'M' and the digit '3'. The result "M3" is padded
// with '0' to "M300" (at most four characters). With width 2 it stays "M3"; with width 1, n = 27
// gives "B".
std::string TypeRecords::Value(int n) const {
  const std::size_t width = shape.fields[valueField].width;
  if (width == 1) return std::string(1, static_cast<char>('A' + n % 26));
  std::string value{static_cast<char>('A' + n / 10 % 26), static_cast<char>('0' + n % 10)};
  value.resize(std::min<std::size_t>(width, 4), '0');
  return value;
}

std::string TypeRecords::Stored(const std::string& value) const {
  // A trimmed field keeps the value as given. Any other is padded with blanks to its width, so
  // "M3" in a 6-wide field becomes "M3    ".
  if (type.layout[valueField].trimmed) return value;
  std::string padded = value;
  padded.resize(shape.fields[valueField].width, ' ');
  return padded;
}

std::vector<std::string> TypeRecords::MarkFailed(int sqlCode) const {
  return {"Fehler in " + markOperation + "(): " + std::to_string(sqlCode)};
}

std::vector<std::string> TypeRecords::SweepFailed(int sqlCode) const {
  return {"Fehler in " + sweepOperation + "(): " + std::to_string(sqlCode)};
}

std::vector<std::string> TypeRecords::WriteFailed(int sqlCode, const std::string& line,
                                                  const std::vector<std::string>& values) const {
  const std::string failed = "Fehler in " + writeOperation;
  switch (type.writeArgs) {
    case import::WriteMessageArgs::kCodeAndLine:
      // The line is quoted with its line break, so SplitLines returns two messages: the text up to
      // the break, and "' " after it.
      return SplitLines(failed + ": " + std::to_string(sqlCode) + ". Satz: '" + line + "' ");
    case import::WriteMessageArgs::kCodeAndField:
      // IDN: the identity's number, AWN.
      return {failed + "(): " + std::to_string(sqlCode) +
              " - AWN: " + values[static_cast<std::size_t>(type.writeMessageField)]};
    case import::WriteMessageArgs::kCode:
      // kCode uses the plain form below, the same form as mark and sweep.
      break;
  }
  return {failed + "(): " + std::to_string(sqlCode)};
}

std::vector<std::string> TypeRecords::LengthMessage(const std::string& line,
                                                    std::size_t expected) const {
  // Only what follows the "(%ld/%ld)" counts in the registered message is kept. The text in front
  // of it is rebuilt here.
  const std::string_view registered = type.lengthMessage;
  const std::string_view counts = "(%ld/%ld)";
  const std::string end(registered.substr(registered.find(counts) + counts.size()));
  // A type with a secret field quotes none of a misaligned line; any other the line as read.
  const std::string quoted = import::HasSecret(type.layout) ? "***" : line;
  // Example: a 12-character line with expected 80 gives "(80/12)", followed by the registered
  // ending.
  return SplitLines("Falsche Satzlaenge! '" + quoted + "' Laenge Soll/Ist (" +
                    std::to_string(expected) + "/" + std::to_string(line.size()) + ")" + end);
}

// Codes come in the order that import::FileTypes() lists them.
std::vector<std::string> RegisteredTypesWhere(bool (*filter)(const import::FileType&)) {
  std::vector<std::string> codes;
  for (const import::RegisteredType& entry : import::FileTypes()) {
    if (filter(entry.type)) codes.emplace_back(entry.code());
  }
  return codes;
}

// All rows go into one import file. Setting the time columns to kEarlier afterwards lets
// ExpectWrittenByLastRun tell rows rewritten by the test's run from seeded ones.
void TypeRun::Seed(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string content;
  for (const auto& [key, value] : rows) content += records.Line(key, value);
  const WorkTree::Result result = Import(content);
  ASSERT_EQ(result.exitCode, 0) << "the import of the rows before the test: " << result.output
                                << tree.LogText();
  for (const std::string& column : records.timeColumns) {
    db.Exec("update " + records.table + " set " + column + "='" + kEarlier + "';");
  }
  // Clearing the log means later log checks see only the test's own run.
  ClearLog();
}

std::vector<std::vector<std::string>> TypeRun::KeysAndValues() const {
  // Ordering by key, then value, makes the result independent of storage order.
  return db.Rows("select " + records.KeyColumn() + "," + records.ValueColumn() + " from " +
                 records.table + " order by 1,2");
}

std::vector<std::vector<std::string>> TypeRun::Snapshot() const {
  return db.Rows("select * from " + records.table + " order by rowid");
}

void TypeRun::ExpectWrittenByLastRun(const std::string& key) const {
  // The column's text is compared with startTime and LocalTimeNow() as strings, and each key must
  // match exactly one row.
  for (const std::string& column : records.timeColumns) {
    const auto rows = db.Rows("select " + column + " from " + records.table + " where " +
                              records.KeyColumn() + "='" + key + "'");
    ASSERT_EQ(rows.size(), 1u) << key;
    EXPECT_GE(rows[0][0], startTime) << key << " " << column;
    EXPECT_LE(rows[0][0], LocalTimeNow()) << key << " " << column;
  }
}

void TypeRun::ExpectImported(long written, long read) const {
  const std::vector<std::string> imported =
      ImportedLines(records.code, records.table, written, read);
  // The log must hold exactly the closing line, then linesAfterClosing lines of any content, then
  // the run's line: 2 + linesAfterClosing messages in all.
  std::vector<::testing::Matcher<const std::string&>> lines{::testing::Eq(imported.front())};
  // What the type logs after its closing line is its own tests' business.
  for (std::size_t i = 0; i < records.linesAfterClosing; ++i) lines.push_back(::testing::_);
  lines.push_back(::testing::Eq(imported.back()));
  EXPECT_THAT(tree.LogMessages(), ::testing::ElementsAreArray(lines));
}

void TypeRun::NarrowKeyColumn() const {
  // collate nocase matches the stored name whatever its case, since records.table may be spelled
  // differently.
  const auto create = db.Rows("select sql from sqlite_master where type='table' and name='" +
                              records.table + "' collate nocase");
  ASSERT_EQ(create.size(), 1u);
  std::string sql = create[0][0];
  // The check goes in before the last ')' of the stored CREATE TABLE. Dropping and recreating the
  // table loses any rows already in it.
  sql.insert(sql.rfind(')'),
             ",\n  CONSTRAINT narrow CHECK (length(" + records.KeyColumn() + ") <= 4)");
  db.Exec("drop table " + records.table + ";\n" + sql + ";");
}

}  // namespace testing_support
