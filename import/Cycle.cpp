#include "import/Cycle.h"

#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

bool Succeeded(int code) { return code == 0 || code == db::kSqlNotFound; }

std::size_t LongLength(const FileType& type) {
  return type.lengths[1] > type.lengths[0] ? type.lengths[1] : type.lengths[0];
}

std::size_t ShortLength(const FileType& type) {
  return type.lengths[1] != 0 && type.lengths[1] < type.lengths[0] ? type.lengths[1]
                                                                   : type.lengths[0];
}

// The record lengths that one import accepts, and the most characters one read takes.
struct Lengths {
  std::size_t readLimit;
  std::array<std::size_t, 2> accepted;

  bool Accepts(std::size_t length) const {
    return length == accepted[0] || (accepted[1] != 0 && length == accepted[1]);
  }
};

// Reads the first line with the longer length as limit and chooses the length of the file
// from it; leaves the file at its start. False when the read failed.
bool ProbeLength(const FileType& type, support::TextFile& file, Lengths& lengths) {
  std::size_t chosen = LongLength(type);
  std::string first;
  if (file.ReadLine(chosen, first) && first.size() != chosen) chosen = ShortLength(type);
  if (file.Failed()) return false;
  file.Rewind();
  lengths = Lengths{chosen, {chosen, 0}};
  return true;
}

void LogReadFailed() { support::WriteLog("Fehler beim Lesen der Schnittstellendatei."); }

}  // namespace

int WriteRecord(Cycle& cycle, const Record& record, std::string_view line) {
  const FileType& type = cycle.type;
  int code = type.write(cycle.context.db, record);
  if (code != 0) {
    if (type.writeArgs == WriteMessageArgs::kCodeAndLine) {
      support::WriteLog(support::FormatTemplate(type.writeMessage, {code, line}));
    } else if (type.writeArgs == WriteMessageArgs::kCodeAndField) {
      const std::string& field = record[static_cast<std::size_t>(type.writeMessageField)];
      support::WriteLog(
          support::FormatTemplate(type.writeMessage, {code, std::string_view(field)}));
    } else {
      support::WriteLog(support::FormatTemplate(type.writeMessage, {code}));
    }
    return kDatabaseError;
  }
  ++cycle.written;
  return 0;
}

int RunImportCycle(const FileType& type, support::TextFile& file, const ImportContext& context) {
  Cycle cycle{type, context};
  const bool markSkipped = context.updateMode && type.updateMode != UpdateModeEffect::kNone;
  const bool sweepSkipped =
      context.updateMode && type.updateMode == UpdateModeEffect::kNoMarkNoSweep;

  if (type.mark != nullptr && !markSkipped) {
    int code = type.mark(context.db);
    if (!Succeeded(code)) {
      support::WriteLog(support::FormatTemplate(type.markMessage, {code}));
      return kDatabaseError;
    }
  }

  Lengths lengths{type.readLimit, type.lengths};
  if (type.lengthChoice == LengthChoice::kPerFile && !ProbeLength(type, file, lengths)) {
    LogReadFailed();
    return kReadFailed;
  }

  const std::size_t longLength = LongLength(type);
  std::string line;
  Record record;
  while (file.ReadLine(lengths.readLimit, line)) {
    if (line == "\n") continue;
    ++cycle.read;
    if (!lengths.Accepts(line.size())) {
      std::string_view quoted(line);
      if (type.lengthQuote != 0) quoted = quoted.substr(0, type.lengthQuote);
      support::WriteLog(support::FormatTemplate(
          type.lengthMessage,
          {quoted, static_cast<long>(lengths.readLimit), static_cast<long>(line.size())}));
      return kWrongLength;
    }
    CutRecord(type.layout, line, line.size() == longLength, record);
    if (type.prepare != nullptr) type.prepare(record, context);
    int status = type.handleRecord != nullptr ? type.handleRecord(cycle, record, line)
                                              : WriteRecord(cycle, record, line);
    if (status != 0) return status;
  }
  if (file.Failed()) {
    LogReadFailed();
    return kReadFailed;
  }

  if (type.sweep != nullptr && !sweepSkipped) {
    int code = type.sweep(context.db);
    if (!Succeeded(code)) {
      support::WriteLog(support::FormatTemplate(type.sweepMessage, {code}));
      return kDatabaseError;
    }
  }
  support::WriteLog(support::FormatTemplate(type.closingMessage, {cycle.written, cycle.read}));
  if (type.afterClosing != nullptr) type.afterClosing(cycle);
  return kImported;
}

}  // namespace import
