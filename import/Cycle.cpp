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

void LogReadFailed() { support::WriteLog("Fehler beim Lesen der Schnittstellendatei."); }

}  // namespace

bool ChooseRecordLengths(const FileType& type, support::TextFile& file, RecordLengths& lengths) {
  lengths = RecordLengths{type.readLimit, type.lengths, LongLength(type)};
  if (type.lengthChoice != LengthChoice::kPerFile) return true;
  // The first line, read with the longer length as limit, chooses the length of the file.
  std::size_t chosen = LongLength(type);
  std::string first;
  if (file.ReadLine(chosen, first) && first.size() != chosen) chosen = ShortLength(type);
  if (file.Failed()) return false;
  file.Rewind();
  lengths.readLimit = chosen;
  lengths.accepted = {chosen, 0};
  return true;
}

std::string_view LengthQuote(const FileType& type, std::string_view line) {
  return type.lengthQuote != 0 ? line.substr(0, type.lengthQuote) : line;
}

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

  RecordLengths lengths{};
  if (!ChooseRecordLengths(type, file, lengths)) {
    LogReadFailed();
    return kReadFailed;
  }

  std::string line;
  Record record;
  while (file.ReadLine(lengths.readLimit, line)) {
    if (IsBareLineBreak(line)) continue;
    ++cycle.read;
    if (!lengths.Accepts(line.size())) {
      support::WriteLog(support::FormatTemplate(
          type.lengthMessage, {LengthQuote(type, line), static_cast<long>(lengths.readLimit),
                               static_cast<long>(line.size())}));
      return kWrongLength;
    }
    CutRecord(type.layout, line, lengths.IsLong(line.size()), record);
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
