// The sample interface files of samples/ and what an import of each into empty tables leaves,
// as samples/make_samples.py writes it into samples/expected/:
//
//   <sample>.<TABLE>.tsv         the rows of a table after the import
//   <sample>.<TABLE>.before.tsv  rows the table holds before the import
//   <sample>.log                 the messages the import logs, without time stamps
//
// An expected-rows file holds a header line with the table's columns and one line per row,
// fields separated by tabs. A field is a value as text with the escapes "\\" (a backslash),
// "\t", "\n" and "\r"; "\N" stands for NULL and "\T" for the time of the import.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class SqliteDb;

inline constexpr std::string_view kNullField = "\\N";
inline constexpr std::string_view kImportTimeField = "\\T";

// When an earlier import wrote a row that a test puts in place: long before any run of a test.
inline constexpr char kEarlier[] = "2020-01-01 00:00:00";

// The sample of a file type ("20P" -> "sample.20p"), and its path.
std::string SampleName(std::string_view typeCode);
std::string SamplePath(std::string_view typeCode);
// samples/expected of the source tree.
std::string ExpectedDir();

// One expected-rows file, its fields as the file writes them (escaped).
struct TableFile {
  std::string path;
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::size_t> lines;  // the line of each row in the file, from 1
};

// Reads an expected-rows file; a file that is missing or not well formed fails the current
// test.
TableFile ReadTableFile(const std::string& path, const std::string& table);

// What samples/expected holds for the sample of a type; a table's files are ordered by the
// table's name.
struct SampleExpectation {
  std::vector<TableFile> before;                // <sample>.<TABLE>.before.tsv
  std::vector<TableFile> after;                 // <sample>.<TABLE>.tsv
  std::optional<std::vector<std::string>> log;  // <sample>.log, if there is one
};
SampleExpectation ReadExpectation(std::string_view typeCode);

// The expected rows of one table after the import of a type's sample, or an empty TableFile
// (no path) when its files name no such table.
TableFile ExpectedTable(std::string_view typeCode, const std::string& table);

// A value as a field of the file: escaped, NULL as "\N".
std::string EncodeField(const std::optional<std::string>& value);
// A field of the file as its value; "\T" and an unknown escape fail the current test.
std::optional<std::string> DecodeField(const std::string& field);

// The inserts of a file's rows, for SQLite and MariaDB alike (a value with a backslash,
// which MariaDB reads as an escape, fails the current test).
std::string InsertSql(const TableFile& file);
// The inserts of the rows that the sample of a type needs before its import.
std::string SetupSql(std::string_view typeCode);

// From the start of a test's first import to the end of its last, as the database writes a
// time: "YYYY-MM-DD HH:MM:SS".
struct ImportTimes {
  std::string first;
  std::string last;

  bool Contain(const std::optional<std::string>& value) const {
    return value && value->size() == first.size() && *value >= first && *value <= last;
  }
};

// Compares a table of the embedded database with an expected-rows file, row for row in any
// order; returns what differs, empty when they agree. A value of a column that the file shows
// as the import time ("\T") is taken for it where it is one of times. The table's columns must
// be those of the file's header, in that order.
std::string CompareTable(const SqliteDb& db, const TableFile& expected, const ImportTimes& times);

// The columns of a table of the embedded database, in the order of the schema; none for a
// table it does not have.
std::vector<std::string> Columns(const SqliteDb& db, const std::string& table);

}  // namespace testing_support
