// Records of the interface files: fields cut at fixed positions, bound to statements as texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/Client.h"

namespace import {

// One field of a record layout. Positions are 0-based offsets in the line as read.
struct Field {
  std::string_view name;  // the target column, or a note where the field has none
  std::uint16_t position;
  std::uint16_t width;
  bool trimmed;           // right-trimmed (TrimRight) right after it is cut
  bool longOnly = false;  // cut only from lines of the type's longer record length
};

using Layout = std::vector<Field>;

// A record as cut from one line: one text per field of the layout, in layout order. Each
// text holds at most its field's width; bound as a text in a buffer one byte wider.
struct Record {
  const Layout* layout = nullptr;
  std::vector<std::string> fields;

  const std::string& operator[](std::size_t i) const { return fields[i]; }
  std::string& operator[](std::size_t i) { return fields[i]; }
};

// Cuts line into a fresh record: every field copies exactly its width from its position
// (only lines of an accepted length are cut, so every field lies inside the line), and the
// trimmed ones lose their trailing blanks and tabs. longOnly fields stay empty unless
// isLong.
Record CutRecord(const Layout& layout, std::string_view line, bool isLong);

// A statement text with, for each placeholder :b0, :b1, ... in turn, the record field that
// it binds.
struct Statement {
  std::string_view text;
  std::vector<int> binds;
};

// The text hosts of a statement, each bound with its field's buffer size.
db::HostVars Hosts(const Statement& statement, const Record& record);

// Runs a statement without binds.
int Run(db::Connection& db, std::string_view text);

// Runs a statement with the record's fields.
int Run(db::Connection& db, const Statement& statement, const Record& record);

// The write of most types: the update, and when it finds no row (1403) the insert. Returns
// the code of the last statement run.
int UpdateThenInsert(db::Connection& db, const Statement& update, const Statement& insert,
                     const Record& record);

}  // namespace import
