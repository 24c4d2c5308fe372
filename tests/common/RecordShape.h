// The records of the registered file types, as their layouts lay them out, and the records that
// the tests build of them from field values.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace testing_support {

// A field of a record: the column it goes to, its width and where it starts (from 0).
struct RecordField {
  std::string name;
  std::size_t width;
  bool longOnly = false;  // only in the long record of a type with two record lengths
  std::size_t position = 0;
};

// The record of a file type: the fields of its layout that go to a column, in file order (a
// field the layout names in brackets, the rest of the record, is none), and its length, which
// counts the line break in the last position. A type with two lengths adds fields at the end of its long
// record; the values given for a record tell which of the two it is: a value for every field
// of the short record or for every field of the long one.
struct RecordShape {
  std::string type;  // as the run logs it: "20P"
  std::vector<RecordField> fields;
  std::size_t length;          // the record length, the short one of a type with two
  std::size_t longLength = 0;  // the long record's length; 0 for a type with one length

  // The number of fields of the short record, or of the only one.
  std::size_t ShortFieldCount() const;

  // The values padded with blanks to the widths of their fields, each at its field's position
  // (blanks where the layout leaves positions between two fields). A value wider than its
  // field fails the test, and so does a count of values that fits neither record.
  std::string Body(const std::vector<std::string>& values) const;

  // A record with the line break in its last position. Between the fields and the line break
  // lie the positions that the import does not read: blanks, or unread, which then fills them
  // exactly. Where the fields reach into the last position, as those of the short FCD record
  // do, the line break takes the place of their trailing blank.
  std::string Line(const std::vector<std::string>& values, const std::string& unread = "") const;

  // A record of the full length without a line break: the fields, then blanks or unread.
  std::string FullRecord(const std::vector<std::string>& values,
                         const std::string& unread = "") const;
};

// The record of a registered file type, named as the run logs it: "20P", "FTG", "IDN", ...
const RecordShape& RecordShapeOf(const std::string& type);

// The value padded with blanks to width; a value wider than that fails the test, which names
// what the value is for.
std::string Padded(const std::string& value, std::size_t width,
                   const std::string& what = "its field");

}  // namespace testing_support
