#include "import/Cycle.h"

#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

constexpr std::string_view kLengthMessage = "Falsche Satzlaenge! '%s' Laenge Soll/Ist (%ld/%ld)";

bool Succeeded(int code) { return code == 0 || code == db::kSqlNotFound; }

bool Accepts(const FileType& type, std::size_t length) {
  return length == type.lengths[0] || (type.lengths[1] != 0 && length == type.lengths[1]);
}

std::size_t LongLength(const FileType& type) {
  return type.lengths[1] > type.lengths[0] ? type.lengths[1] : type.lengths[0];
}

}  // namespace

int WriteRecord(Cycle& cycle, const Record& record, std::string_view line) {
  const FileType& type = cycle.type;
  int code = type.write(cycle.context.db, record);
  if (code != 0) {
    if (type.writeArgs == WriteMessageArgs::kCodeAndLine) {
      support::WriteLog(support::FormatTemplate(type.writeMessage, {code, line}));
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

  std::string line;
  while (file.ReadLine(type.readLimit, line)) {
    if (line == "\n") continue;
    ++cycle.read;
    if (!Accepts(type, line.size())) {
      support::WriteLog(support::FormatTemplate(
          kLengthMessage, {std::string_view(line), static_cast<long>(type.readLimit),
                           static_cast<long>(line.size())}));
      return kWrongLength;
    }
    Record record = CutRecord(type.layout, line, line.size() == LongLength(type));
    if (type.prepare != nullptr) type.prepare(record, context);
    int status = type.handleRecord != nullptr ? type.handleRecord(cycle, record, line)
                                              : WriteRecord(cycle, record, line);
    if (status != 0) return status;
  }
  if (file.Failed()) {
    support::WriteLog("Fehler beim Lesen der Schnittstellendatei.");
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
