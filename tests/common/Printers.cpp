/*
 * Turns the program's result enumerations and import failures into readable text for GoogleTest's
 * failure messages. Each enumeration has a NameOf switch that gives the name of its enumerator, or
 * an empty view for a value that no case names. PrintName prints that name, or the underlying
 * number when the view is empty. Each PrintTo overload sits in its type's own namespace and joins
 * the two. The ImportError printer writes the kind, then only the fields that are set, through
 * PrintField.
 */
#include "tests/common/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace {

// The name, or the number where a value has none (a value cast from an integer).
template <typename Enum>
void PrintName(std::string_view name, Enum value, std::ostream* out) {
  // An empty name stands for a value outside the enumeration, so printing ImportStatus cast from 9
  // shows "9" instead of the raw bytes that GoogleTest would print.
  if (name.empty()) {
    *out << static_cast<std::underlying_type_t<Enum>>(value);
  } else {
    *out << name;
  }
}

// Each switch names every value: a value added to an enumeration without its name here draws
// the compiler's warning (-Wswitch).

std::string_view NameOf(import::ImportStatus status) {
  using import::ImportStatus;
  switch (status) {
    case ImportStatus::kImported:
      return "kImported";
    case ImportStatus::kDatabaseError:
      return "kDatabaseError";
    case ImportStatus::kWrongLength:
      return "kWrongLength";
    case ImportStatus::kReadFailed:
      return "kReadFailed";
    case ImportStatus::kDeleteLimitExceeded:
      return "kDeleteLimitExceeded";
  }
  // Reached only by a value that matches no case; the empty view sends PrintName to the number.
  return {};
}

std::string_view NameOf(import::RecordResult result) {
  using import::RecordResult;
  switch (result) {
    case RecordResult::kDone:
      return "kDone";
    case RecordResult::kDatabaseError:
      return "kDatabaseError";
  }
  return {};
}

std::string_view NameOf(db::ReconnectResult result) {
  using db::ReconnectResult;
  switch (result) {
    case ReconnectResult::kReconnected:
      return "kReconnected";
    case ReconnectResult::kGaveUp:
      return "kGaveUp";
  }
  return {};
}

std::string_view NameOf(db::CommitResult result) {
  using db::CommitResult;
  switch (result) {
    case CommitResult::kCommitted:
      return "kCommitted";
    case CommitResult::kFailed:
      return "kFailed";
  }
  return {};
}

std::string_view NameOf(import::ImportError::Kind kind) {
  using Kind = import::ImportError::Kind;
  switch (kind) {
    case Kind::kNone:
      return "kNone";
    case Kind::kMark:
      return "kMark";
    case Kind::kWrite:
      return "kWrite";
    case Kind::kSweep:
      return "kSweep";
    case Kind::kWrongLength:
      return "kWrongLength";
    case Kind::kEndMark:
      return "kEndMark";
    case Kind::kReadFailed:
      return "kReadFailed";
    case Kind::kDeleteLimit:
      return "kDeleteLimit";
  }
  return {};
}

std::string_view NameOf(import::DeleteLimit::Kind kind) {
  using Kind = import::DeleteLimit::Kind;
  switch (kind) {
    case Kind::kNone:
      return "kNone";
    case Kind::kRows:
      return "kRows";
    case Kind::kPercent:
      return "kPercent";
  }
  return {};
}

std::string_view NameOf(db::Engine engine) {
  using db::Engine;
  switch (engine) {
    case Engine::kOracle:
      return "kOracle";
    case Engine::kMariaDb:
      return "kMariaDb";
    case Engine::kSqlite:
      return "kSqlite";
    case Engine::kUnknown:
      return "kUnknown";
  }
  return {};
}

std::string_view NameOf(db::FoundRowsPlan::Action action) {
  using Action = db::FoundRowsPlan::Action;
  switch (action) {
    case Action::kCounted:
      return "kCounted";
    case Action::kReconnect:
      return "kReconnect";
    case Action::kNotEnsured:
      return "kNotEnsured";
  }
  return {};
}

// ", <name> <value>" for a field that is set; texts quoted with their control characters
// escaped, as GoogleTest prints a string.
void PrintField(std::string_view name, long value, std::ostream* out) {
  // Zero counts as unset, so a line or code of 0 is left out, and error.code = -1 prints ", code
  // -1".
  if (value != 0) *out << ", " << name << " " << value;
}
void PrintField(std::string_view name, const std::string& value, std::ostream* out) {
  // An empty text is left out, so a field set to "" looks the same as one never set.
  if (!value.empty()) *out << ", " << name << " " << testing::PrintToString(value);
}

}  // namespace

namespace import {
void PrintTo(ImportError::Kind kind, std::ostream* out) { PrintName(NameOf(kind), kind, out); }
void PrintTo(DeleteLimit::Kind kind, std::ostream* out) { PrintName(NameOf(kind), kind, out); }

void PrintTo(const ImportError& error, std::ostream* out) {
  *out << "{";
  // The kind opens every printed error without a field name, even kNone, giving "{kNone}" for an
  // error with no field set.
  PrintTo(error.kind, out);
  // Each field goes through the PrintField overload for its type, so the same zero-or-empty rule
  // decides whether it shows.
  PrintField("line", error.line, out);
  PrintField("operation", error.operation, out);
  PrintField("code", error.code, out);
  PrintField("message", error.message, out);
  PrintField("engineText", error.engineText, out);
  PrintField("expected", error.expected, out);
  PrintField("actual", error.actual, out);
  PrintField("systemError", error.systemError, out);
  PrintField("fileType", error.fileType, out);
  PrintField("limit", error.limit, out);
  *out << "}";
}

// A note line with the text ab prints as note "ab"; any other line prints just "ab".
void PrintTo(const LogLine& line, std::ostream* out) {
  *out << (line.note ? "note " : "") << testing::PrintToString(line.text);
}

void PrintTo(ImportStatus status, std::ostream* out) { PrintName(NameOf(status), status, out); }
void PrintTo(RecordResult result, std::ostream* out) { PrintName(NameOf(result), result, out); }
}  // namespace import

namespace db {
void PrintTo(ReconnectResult result, std::ostream* out) { PrintName(NameOf(result), result, out); }
void PrintTo(CommitResult result, std::ostream* out) { PrintName(NameOf(result), result, out); }
void PrintTo(Engine engine, std::ostream* out) { PrintName(NameOf(engine), engine, out); }
void PrintTo(FoundRowsPlan::Action action, std::ostream* out) {
  PrintName(NameOf(action), action, out);
}
}  // namespace db
