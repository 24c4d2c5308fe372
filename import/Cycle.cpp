#include "import/Cycle.h"

#include "db/SQLHlp.h"
#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

bool Succeeded(int code) { return code == 0 || code == db::kSqlNotFound; }

}  // namespace

void LogEngineMessage(const db::Connection& connection, int code) {
  if (code < 0) db::LogDiagnostic(connection.LastDiagnostic());
}

namespace {

void LogReadFailed() { support::WriteLog("Fehler beim Lesen der Schnittstellendatei."); }

// A Ctrl-Z with data behind it ends the reading inside the file: the records behind it would
// never be read, and the sweep would delete their rows. Logs the line on which it stands.
bool EndMarkInsideFile(const support::TextFile& file) {
  if (!file.DataAfterEndMark()) return false;
  support::WriteLog(support::FormatMessage(
      "Ladomat: Zeile %ld: Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei, "
      "dahinter folgen weitere Daten!",
      file.EndMarkLine()));
  return true;
}

}  // namespace

long DeleteLimit::Allowed(long marked) const {
  if (kind == Kind::kRows) return value;
  if (kind == Kind::kPercent) return marked > 0 ? marked * value / 100 : 0;
  return marked;
}

std::string DeleteLimit::Describe(long marked) const {
  if (kind != Kind::kPercent) return std::to_string(value);
  return std::to_string(value) + "% von " + std::to_string(marked) +
         " markierten Zeilen = " + std::to_string(Allowed(marked));
}

bool IsMaxDelOption(std::string_view arg) {
  return support::Uppercased(arg).find(kMaxDelName) != std::string::npos;
}

bool ParseMaxDel(std::string_view arg, DeleteLimit& limit) {
  if (arg.size() < kMaxDelOption.size() ||
      support::Uppercased(arg.substr(0, kMaxDelOption.size())) != kMaxDelOption) {
    return false;
  }
  std::string_view value = arg.substr(kMaxDelOption.size());
  DeleteLimit parsed;
  parsed.kind = DeleteLimit::Kind::kRows;
  if (!value.empty() && value.back() == '%') {
    parsed.kind = DeleteLimit::Kind::kPercent;
    value.remove_suffix(1);
  }
  if (value.empty() || value.size() > 9) return false;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    parsed.value = parsed.value * 10 + (c - '0');
  }
  if (parsed.kind == DeleteLimit::Kind::kPercent && parsed.value > 100) return false;
  limit = parsed;
  return true;
}

bool ChooseRecordLengths(const FileType& type, support::TextFile& file, RecordLengths& lengths) {
  lengths = RecordLengths{type.LongLength(), type.lengths, type.LongLength()};
  if (type.lengthChoice != LengthChoice::kPerFile) return true;
  // The first line, read with the longer length as limit, chooses the length of the file.
  std::size_t chosen = type.LongLength();
  std::string first;
  if (file.ReadLine(chosen, first) && first.size() != chosen) chosen = type.ShortLength();
  if (file.Failed()) return false;
  file.Rewind();
  lengths.readLimit = chosen;
  lengths.accepted = {chosen, 0};
  return true;
}

std::string_view LengthQuote(const FileType& type, std::string_view line) {
  return type.lengthQuote != 0 ? line.substr(0, type.lengthQuote) : line;
}

RecordResult WriteRecord(Cycle& cycle, const Record& record, std::string_view line) {
  const FileType& type = cycle.type;
  NoteWrite(WriteOutcome::kNone);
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
    LogEngineMessage(cycle.context.db, code);
    return RecordResult::kDatabaseError;
  }
  ++cycle.counts.written;
  if (LastWriteOutcome() == WriteOutcome::kUpdated) ++cycle.counts.updated;
  if (LastWriteOutcome() == WriteOutcome::kInserted) ++cycle.counts.inserted;
  return RecordResult::kDone;
}

namespace {

ImportStatus RunCycle(Cycle& cycle, support::TextFile& file) {
  const FileType& type = cycle.type;
  const ImportContext& context = cycle.context;
  const bool markSkipped = context.updateMode && type.updateMode != UpdateModeEffect::kNone;
  const bool sweepSkipped =
      context.updateMode && type.updateMode == UpdateModeEffect::kNoMarkNoSweep;

  if (type.mark != nullptr && !markSkipped) {
    int code = type.mark(context.db);
    if (!Succeeded(code)) {
      support::WriteLog(support::FormatTemplate(type.markMessage, {code}));
      LogEngineMessage(context.db, code);
      return ImportStatus::kDatabaseError;
    }
    cycle.counts.marked = context.db.RowsProcessed();
  }

  RecordLengths lengths{};
  if (!ChooseRecordLengths(type, file, lengths)) {
    LogReadFailed();
    return ImportStatus::kReadFailed;
  }

  std::string line;
  Record record;
  // The import stops at a Ctrl-Z inside the file as at a line of a wrong length, whether a
  // line was read before it or the Ctrl-Z is the first character of its line.
  for (long lineNumber = file.LineBreaks() + 1; file.ReadLine(lengths.readLimit, line);
       lineNumber = file.LineBreaks() + 1) {
    // A read that failed may have cut the line short: it is no line of the file.
    if (file.Failed()) break;
    if (EndMarkInsideFile(file)) return ImportStatus::kWrongLength;
    if (IsBareLineBreak(line)) continue;
    ++cycle.counts.read;
    if (!lengths.Accepts(line.size())) {
      support::WriteLog(support::FormatTemplate(
          type.lengthMessage, {LengthQuote(type, line), static_cast<long>(lengths.readLimit),
                               static_cast<long>(line.size())}));
      cycle.counts.failedLine = lineNumber;
      cycle.counts.lengthFault = "Laenge Soll/Ist (" + std::to_string(lengths.readLimit) + "/" +
                                 std::to_string(line.size()) + ")";
      return ImportStatus::kWrongLength;
    }
    CutRecord(type.layout, line, lengths.IsLong(line.size()), record);
    if (type.prepare != nullptr) type.prepare(record, context);
    const RecordResult written = type.handleRecord != nullptr
                                     ? type.handleRecord(cycle, record, line)
                                     : WriteRecord(cycle, record, line);
    if (written == RecordResult::kDatabaseError) {
      cycle.counts.failedLine = lineNumber;
      return ImportStatus::kDatabaseError;
    }
  }
  if (EndMarkInsideFile(file)) return ImportStatus::kWrongLength;
  if (file.Failed()) {
    LogReadFailed();
    return ImportStatus::kReadFailed;
  }

  if (type.sweep != nullptr && !sweepSkipped) {
    int code = type.sweep(context.db);
    if (!Succeeded(code)) {
      support::WriteLog(support::FormatTemplate(type.sweepMessage, {code}));
      LogEngineMessage(context.db, code);
      return ImportStatus::kDatabaseError;
    }
    cycle.counts.sweepRan = true;
    cycle.counts.swept = context.db.RowsProcessed();
    // The sweep's deletions stay in the open transaction: past the threshold, the run rolls
    // them back with everything else.
    if (context.deleteLimit.Exceeded(cycle.counts.swept, cycle.counts.marked)) {
      support::WriteLog(support::FormatMessage(
          "Ladomat: Dateityp '%s': der Abgleich wuerde %ld Zeilen loeschen, erlaubt sind "
          "hoechstens %s (/MAXDEL). Import abgebrochen, nichts geaendert!",
          std::string(type.name).c_str(), cycle.counts.swept,
          context.deleteLimit.Describe(cycle.counts.marked).c_str()));
      return ImportStatus::kDeleteLimitExceeded;
    }
  }
  support::WriteLog(
      support::FormatTemplate(type.closingMessage, {cycle.counts.written, cycle.counts.read}));
  if (type.afterClosing != nullptr) type.afterClosing(cycle);
  return ImportStatus::kImported;
}

}  // namespace

ImportStatus RunImportCycle(const FileType& type, support::TextFile& file,
                            const ImportContext& context) {
  Cycle cycle{type, context, {}, 0};
  const ImportStatus status = RunCycle(cycle, file);
  if (context.counts != nullptr) *context.counts = cycle.counts;
  return status;
}

}  // namespace import
