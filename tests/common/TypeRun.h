// The files of a registered file type as the tests that go through every type build them, and
// one working tree with an embedded database that imports them.
//
// A test's record is a record of the type's sample (samples/) in the shared record description
// (RecordShape): the long record where the type has two, with the first field (the first key
// column of every type) and one updated field set by the test. Which field the update sets,
// which fields its condition names and which operations run the type's statements come from
// the registered statements (import::SystemStatements()); the table and its import-time
// columns from samples/expected.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "import/Importers.h"
#include "import/LadomatSQL.h"
#include "tests/common/ImportLog.h"
#include "tests/common/RecordShape.h"
#include "tests/common/WorkTree.h"

namespace testing_support {

class TypeRecords {
 public:
  explicit TypeRecords(const std::string& code);

  const std::string code;  // as the run logs it: "20P"
  const import::FileType& type;
  const RecordShape& shape;
  const std::string table;  // as the closing line names it: "MGSST20P", "Gzs112Gzd"

  // The values of a test's record: the sample's record with key and value.
  std::vector<std::string> Values(const std::string& key, const std::string& value) const;
  // The short record with key and value (of a type with two lengths).
  std::vector<std::string> ShortValues(const std::string& key, const std::string& value) const;
  // A record with the line break in its last position.
  std::string Line(const std::string& key, const std::string& value) const {
    return shape.Line(Values(key, value));
  }
  // That record without its line break: one short of the record length.
  std::string Body(const std::string& key, const std::string& value) const;
  // A record of the full length without a line break.
  std::string FullRecord(const std::string& key, const std::string& value) const {
    return shape.FullRecord(Values(key, value));
  }
  // The length of a test's record, its line break included, and the read limit of the type.
  std::size_t Length() const;
  std::size_t ReadLimit() const { return type.LongLength(); }

  // A value for the updated field: distinct for each n < 260, and no wider than the field.
  std::string Value(int n) const;
  // The value as the table holds it: padded to the width of a field that is not trimmed.
  std::string Stored(const std::string& value) const;

  std::size_t valueField = 0;          // the first field that the update sets, not a key
  std::vector<std::size_t> keyFields;  // the fields that the update's condition names
  std::string KeyColumn() const { return shape.fields[0].name; }
  std::string ValueColumn() const { return shape.fields[valueField].name; }

  // The operations as the failure messages name them: "SQL_MGSST20P_Write"; empty where the
  // type has none.
  std::string markOperation;
  std::string writeOperation;
  std::string sweepOperation;
  // The table as the mark statement names it (the engine quotes it so).
  std::string markTable;
  // Columns of the table that hold the time of the write (samples/expected shows "\T").
  std::vector<std::string> timeColumns;
  // The lines the type logs between its closing line and the run's line (35P: the count of
  // its GZS401ZLS updates), as many as the log of its sample holds.
  std::size_t linesAfterClosing = 0;

  // The documented messages of a failed mark, write and sweep with the database's code: the
  // write message quotes the line as read, or a field of the record's values, as the type's
  // form of it says. A message that quotes a line with its line break runs over two log lines.
  std::vector<std::string> MarkFailed(int sqlCode) const;
  std::vector<std::string> WriteFailed(int sqlCode, const std::string& line,
                                       const std::vector<std::string>& values) const;
  std::vector<std::string> SweepFailed(int sqlCode) const;
  // The length message for a line as read (quoted as the type quotes it) with the expected
  // length (the read limit) and the line's length.
  std::vector<std::string> LengthMessage(const std::string& line, std::size_t expected) const;

 private:
  std::vector<std::string> base_;  // the values of the sample's record
};

// The codes of the registered types that pass filter.
std::vector<std::string> RegisteredTypesWhere(bool (*filter)(const import::FileType&));

// One working tree and one embedded database, importing files of one registered type.
class TypeRun : public EmbeddedImport {
 public:
  explicit TypeRun(const std::string& code) : records(code) {}

  WorkTree::Result Import(const std::string& content,
                          const std::vector<std::string>& options = {}) {
    return EmbeddedImport::Import(records.code, content, options);
  }

  // Rows with these keys and values, as an earlier import left them: imported and their time
  // of writing set back to kEarlier (ExpectedRows.h). The log starts empty after.
  void Seed(const std::vector<std::pair<std::string, std::string>>& rows);

  // Key and value of every row, ordered.
  std::vector<std::vector<std::string>> KeysAndValues() const;
  // Every column of every row, in the order of their storage.
  std::vector<std::vector<std::string>> Snapshot() const;
  // Fails the test unless the time of the write of key's row is a time of the last run.
  void ExpectWrittenByLastRun(const std::string& key) const;
  // Fails the test unless the log is that of an import that wrote written of read records.
  void ExpectImported(long written, long read) const;

  // Adds a check to the table under which a key of more than four characters is too large for
  // its column, as it is for a column narrower than its field.
  void NarrowKeyColumn() const;

  TypeRecords records;
};

}  // namespace testing_support
