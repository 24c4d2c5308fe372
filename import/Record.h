// Records of the interface files: fields cut at fixed positions, bound to statements as texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/Client.h"

namespace import {

// What the column of a field holds. The schema scripts give each kind its column type: a
// text a column of the field's width, a number a number column, a date a date column.
enum class FieldKind : std::uint8_t {
  kText,    // the text as cut
  kNumber,  // a number that the database reads from the text, or that the type converts
  kDate,    // a date that the statements convert from the text with to_date
};

// One field of a record layout. Positions are 0-based offsets in the line as read. A layout
// is written with named members, one field per row:
//   {.id = kIdnSto, .name = "AswSto", .position = 50, .width = 8},
//   {.id = kIdnGvo, .name = "AswGvo", .position = 58, .width = 8, .kind = FieldKind::kDate},
struct Field {
  int id;                 // the type's field enum value: the field's index in its layout
  std::string_view name;  // the target column, or a note in brackets where the field has none
  std::uint16_t position;
  std::uint16_t width;
  FieldKind kind = FieldKind::kText;
  bool trimmed = true;    // right-trimmed (TrimRight) right after it is cut
  bool longOnly = false;  // cut only from lines of the type's longer record length
  // Declared size of the field's buffer, terminator included; 0: one byte wider than the
  // field. Bound as the text's declared length.
  std::uint16_t bufferSize = 0;
  // A secret (the PIN of an identity): bound as a secret host, so that no part of its value
  // shows in what the database says of the statement; the check tool never shows it.
  bool secret = false;

  constexpr std::size_t BufferSize() const { return bufferSize != 0 ? bufferSize : width + 1u; }
};

// The fields of a record, in the order of the type's field enum.
using Layout = std::span<const Field>;

// Whether a layout holds a secret field.
constexpr bool HasSecret(const Layout& layout) {
  for (const Field& field : layout) {
    if (field.secret) return true;
  }
  return false;
}

// Integer members of a record that are not cut from the line (a status, a converted number,
// a NULL indicator); a type's prepare hook sets them by slot.
inline constexpr std::size_t kIntSlots = 4;

// A record as cut from one line: one text per field of the layout, in layout order, and the
// integer slots. Each text holds at most its field's width; bound as a text in a buffer of
// the field's buffer size.
struct Record {
  Layout layout;
  std::vector<std::string> fields;
  std::array<std::int32_t, kIntSlots> ints{};
  // The hosts of the statement that runs with the record; kept from statement to statement so
  // that a write allocates nothing.
  mutable db::HostVars hosts;

  const std::string& operator[](std::size_t i) const { return fields[i]; }
  std::string& operator[](std::size_t i) { return fields[i]; }
};

// Clears record and cuts line into it: every field copies exactly its width from its
// position (only lines of an accepted length are cut, so every field lies inside the line),
// up to its first NUL, if it holds one (a field is a NUL-terminated text; one that starts
// with NUL is empty and binds as NULL), and the trimmed ones lose their trailing blanks and
// tabs. longOnly fields stay empty unless isLong. The integer slots are cleared to 0. The
// record's storage is reused from line to line.
void CutRecord(const Layout& layout, std::string_view line, bool isLong, Record& record);

// What a placeholder binds: a text field of the record (by its index in the layout), or an
// integer slot of the record. A field index converts implicitly, so a bind list of text
// fields reads as a list of the type's field enum.
struct Bind {
  enum class Kind : std::uint8_t { kText, kInt };
  constexpr Bind(int field) : kind(Kind::kText), index(field) {}  // NOLINT: implicit on purpose
  constexpr Bind(Kind k, int i) : kind(k), index(i) {}
  Kind kind;
  int index;
};
constexpr Bind IntSlot(int slot) { return Bind(Bind::Kind::kInt, slot); }

// A statement text with, for each placeholder :b0, :b1, ... in turn, what it binds.
struct Statement {
  std::string_view text;
  std::vector<Bind> binds;
};

// Fills hosts with the text hosts of a statement, each bound with its field's buffer size.
void FillHosts(const Statement& statement, const Record& record, db::HostVars& hosts);

// Runs a statement without binds.
int Run(db::Connection& db, std::string_view text);

// Runs a statement with the record's fields.
int Run(db::Connection& db, const Statement& statement, const Record& record);

// What the last write of a record did with its row: the cycle counts updated and inserted
// rows by it. Every write operation runs its update and its insert through RunWrite, which
// notes it when the statement succeeds.
enum class WriteOutcome { kNone, kUpdated, kInserted };
void NoteWrite(WriteOutcome outcome);
WriteOutcome LastWriteOutcome();

// Runs the update or the insert of a record's write (Run) and notes outcome when it succeeds.
int RunWrite(db::Connection& db, const Statement& statement, const Record& record,
             WriteOutcome outcome);

// The write of most types: the update, and when it finds no row (1403) the insert. Returns
// the code of the last statement run.
int UpdateThenInsert(db::Connection& db, const Statement& update, const Statement& insert,
                     const Record& record);

}  // namespace import
