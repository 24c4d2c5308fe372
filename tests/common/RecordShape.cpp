#include "tests/common/RecordShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "import/Importers.h"

namespace testing_support {

namespace {

// The record of a type as its layout lays it out. A field named in brackets goes to no column
// (the rest of a 20P record): its positions are among those a record leaves unread.
RecordShape ShapeOf(const import::FileType& type) {
  RecordShape shape{.type = std::string(type.name),
                    .fields = {},
                    .length = type.ShortLength(),
                    .longLength = type.lengths[1] != 0 ? type.LongLength() : 0};
  for (const import::Field& field : type.layout) {
    if (field.name.starts_with("(")) continue;
    shape.fields.push_back({.name = std::string(field.name),
                            .width = field.width,
                            .longOnly = field.longOnly,
                            .position = field.position});
  }
  return shape;
}

// The body brought to end: the positions behind the fields filled with unread, or with blanks
// where unread is empty; where the fields reach beyond end, only their trailing blanks give way.
std::string Fitted(std::string body, std::size_t end, const std::string& unread,
                   const std::string& type) {
  if (body.size() > end) {
    EXPECT_EQ(unread, "") << "the " << type << " record leaves no position unread";
    EXPECT_EQ(body.find_first_not_of(' ', end), std::string::npos)
        << "'" << body.substr(end) << "' lies beyond the end of the " << type << " record";
    body.resize(end);
  } else if (unread.empty()) {
    body.resize(end, ' ');
  } else {
    EXPECT_EQ(unread.size(), end - body.size())
        << "'" << unread << "' for the positions that the " << type << " record leaves unread";
    body += unread;
  }
  return body;
}

// The length of the record that values are for: the long one where they go beyond the short.
std::size_t RecordLength(const RecordShape& shape, const std::vector<std::string>& values) {
  return shape.longLength != 0 && values.size() > shape.ShortFieldCount() ? shape.longLength
                                                                          : shape.length;
}

}  // namespace

std::size_t RecordShape::ShortFieldCount() const {
  std::size_t count = 0;
  while (count < fields.size() && !fields[count].longOnly) ++count;
  return count;
}

std::string RecordShape::Body(const std::vector<std::string>& values) const {
  EXPECT_TRUE(values.size() == ShortFieldCount() || values.size() == fields.size())
      << values.size() << " values for the " << ShortFieldCount() << " fields of the " << type
      << " record"
      << (longLength != 0 ? " or the " + std::to_string(fields.size()) + " of its long one" : "");
  std::string body;
  for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i) {
    body.resize(std::max(body.size(), fields[i].position), ' ');
    body += Padded(values[i], fields[i].width, type + " field " + fields[i].name);
  }
  return body;
}

std::string RecordShape::Line(const std::vector<std::string>& values,
                              const std::string& unread) const {
  return Fitted(Body(values), RecordLength(*this, values) - 1, unread, type) + "\n";
}

std::string RecordShape::FullRecord(const std::vector<std::string>& values,
                                    const std::string& unread) const {
  return Fitted(Body(values), RecordLength(*this, values), unread, type);
}

const RecordShape& RecordShapeOf(const std::string& type) {
  static const std::vector<RecordShape> shapes = [] {
    std::vector<RecordShape> all;
    for (const import::RegisteredType& entry : import::FileTypes())
      all.push_back(ShapeOf(entry.type));
    return all;
  }();
  for (const RecordShape& shape : shapes) {
    if (shape.type == type) return shape;
  }
  throw std::invalid_argument("no record of the type " + type);
}

std::string Padded(const std::string& value, std::size_t width, const std::string& what) {
  EXPECT_LE(value.size(), width) << "'" << value << "' is wider than the " << width
                                 << " positions of " << what;
  std::string padded = value;
  padded.resize(width, ' ');
  return padded;
}

}  // namespace testing_support
