#include "tests/common/Printers.h"

#include <string_view>
#include <type_traits>

namespace {

// The name, or the number where a value has none (a value cast from an integer).
template <typename Enum>
void PrintName(std::string_view name, Enum value, std::ostream* out) {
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

}  // namespace

namespace import {
void PrintTo(ImportStatus status, std::ostream* out) { PrintName(NameOf(status), status, out); }
void PrintTo(RecordResult result, std::ostream* out) { PrintName(NameOf(result), result, out); }
}  // namespace import

namespace db {
void PrintTo(ReconnectResult result, std::ostream* out) { PrintName(NameOf(result), result, out); }
void PrintTo(CommitResult result, std::ostream* out) { PrintName(NameOf(result), result, out); }
}  // namespace db
