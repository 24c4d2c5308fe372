#include "import/Cycle.h"

#include <algorithm>
#include <optional>

#include "db/SQLHlp.h"
#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

bool Succeeded(int code) { return code == 0 || code == db::kSqlNotFound; }

}  // namespace

long DeleteLimit::Allowed(long marked) const {
  if (kind == Kind::kRows) return value;
  // In 64 bits: a long of the Windows build holds 32, and marked * value would overflow
  // above some 21 million marked rows.
  if (kind == Kind::kPercent) {
    return marked > 0 ? static_cast<long>(static_cast<long long>(marked) * value / 100) : 0;
  }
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
  std::size_t quote = type.lengthQuote != 0 ? type.lengthQuote : line.size();
  for (const Field& field : type.layout) {
    if (!field.secret) continue;
    for (std::size_t length : type.lengths) {
      if (length == 0 || (field.longOnly && length != type.LongLength())) continue;
      const std::size_t missing = length > line.size() ? length - line.size() : 0;
      const std::size_t earliest = field.position > missing ? field.position - missing : 0;
      quote = std::min(quote, earliest);
    }
  }
  return line.substr(0, std::min(quote, line.size()));
}

std::string ImportError::Describe() const {
  switch (kind) {
    case Kind::kNone:
      return std::string();
    case Kind::kMark:
    case Kind::kSweep:
      return "Fehler in " + operation + ": " + std::to_string(code);
    case Kind::kWrite:
      return "Fehler in " + operation + " bei Zeile " + std::to_string(line) + ": " +
             std::to_string(code);
    case Kind::kWrongLength:
      return "Falsche Satzlaenge in Zeile " + std::to_string(line) + ": Laenge Soll/Ist (" +
             std::to_string(expected) + "/" + std::to_string(actual) + ")";
    case Kind::kEndMark:
      return "Strg-Z (Dateiende-Zeichen 0x1A) in Zeile " + std::to_string(line) +
             ", dahinter folgen weitere Daten";
    case Kind::kReadFailed:
      return "Lesefehler nach Zeile " + std::to_string(line > 0 ? line - 1 : 0) + ": " +
             support::SystemErrorText(systemError);
    case Kind::kDeleteLimit:
      return "der Abgleich wuerde " + std::to_string(actual) +
             " Zeilen loeschen, erlaubt sind hoechstens " + limit + " (/MAXDEL)";
  }
  return std::string();
}

void Cycle::StatementFailed(ImportError::Kind kind, std::string_view message, int code) {
  error.kind = kind;
  error.code = code;
  // The operation is the name the message gives: "Fehler in SQL_MGSST20P_Write: ...".
  const std::size_t at = message.find("SQL_");
  if (at != std::string_view::npos) {
    const std::size_t end = message.find_first_of("(: ", at);
    error.operation = std::string(message.substr(at, end == std::string_view::npos ? end : end - at));
  }
  if (code < 0) {
    error.engineText = db::DiagnosticLine(context.db.LastDiagnostic());
    support::WriteLog(error.engineText);
  }
}

RecordResult WriteRecord(Cycle& cycle, const Record& record, std::string_view line) {
  const FileType& type = cycle.type;
  NoteWrite(WriteOutcome::kNone);
  int code = type.write(cycle.context.db, record);
  if (code != 0) {
    std::string message;
    if (type.writeArgs == WriteMessageArgs::kCodeAndLine) {
      message = support::FormatTemplate(type.writeMessage, {code, line});
    } else if (type.writeArgs == WriteMessageArgs::kCodeAndField) {
      const std::string& field = record[static_cast<std::size_t>(type.writeMessageField)];
      message = support::FormatTemplate(type.writeMessage, {code, std::string_view(field)});
    } else {
      message = support::FormatTemplate(type.writeMessage, {code});
    }
    support::WriteLog(message);
    cycle.StatementFailed(ImportError::Kind::kWrite, type.writeMessage, code);
    return RecordResult::kDatabaseError;
  }
  ++cycle.counts.written;
  if (LastWriteOutcome() == WriteOutcome::kUpdated) ++cycle.counts.updated;
  if (LastWriteOutcome() == WriteOutcome::kInserted) ++cycle.counts.inserted;
  return RecordResult::kDone;
}

namespace {

// The steps of one import, in the order the cycle takes them; each returns false when the
// import stops there, with cycle.error saying why.
class CycleSteps {
 public:
  CycleSteps(Cycle& cycle, support::TextFile& file) : cycle_(cycle), file_(file) {}

  ImportStatus Run() {
    if (!Mark()) return ImportStatus::kDatabaseError;
    if (!ChooseLengths()) return ImportStatus::kReadFailed;
    if (const std::optional<ImportStatus> stopped = ReadRecords()) return *stopped;
    if (!Sweep()) {
      return cycle_.error.kind == ImportError::Kind::kDeleteLimit
                 ? ImportStatus::kDeleteLimitExceeded
                 : ImportStatus::kDatabaseError;
    }
    support::WriteLog(support::FormatTemplate(type().closingMessage,
                                              {cycle_.counts.written, cycle_.counts.read}));
    if (type().afterClosing != nullptr) type().afterClosing(cycle_);
    return ImportStatus::kImported;
  }

 private:
  const FileType& type() const { return cycle_.type; }
  const ImportContext& context() const { return cycle_.context; }

  bool Mark() {
    const bool skipped = context().updateMode && type().updateMode != UpdateModeEffect::kNone;
    if (type().mark == nullptr || skipped) return true;
    const int code = type().mark(context().db);
    if (!Succeeded(code)) {
      support::WriteLog(support::FormatTemplate(type().markMessage, {code}));
      cycle_.StatementFailed(ImportError::Kind::kMark, type().markMessage, code);
      return false;
    }
    cycle_.counts.marked = context().db.RowsProcessed();
    return true;
  }

  bool ChooseLengths() {
    if (ChooseRecordLengths(type(), file_, lengths_)) return true;
    ReadFailed(1);
    return false;
  }

  void ReadFailed(long line) {
    support::WriteLog("Fehler beim Lesen der Schnittstellendatei.");
    cycle_.error.kind = ImportError::Kind::kReadFailed;
    cycle_.error.line = line;
    cycle_.error.systemError = file_.Error();
  }

  // A Ctrl-Z with data behind it ends the reading inside the file: the records behind it
  // would never be read, and the sweep would delete their rows.
  bool EndMarkInsideFile() {
    if (!file_.DataAfterEndMark()) return false;
    support::WriteNote(support::FormatMessage(
        "Zeile %ld: Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei, "
        "dahinter folgen weitere Daten!",
        file_.EndMarkLine()));
    cycle_.error.kind = ImportError::Kind::kEndMark;
    cycle_.error.line = file_.EndMarkLine();
    return true;
  }

  // Reads and writes every record; the status with which the import stops, or none when the
  // file was read to its end.
  std::optional<ImportStatus> ReadRecords() {
    std::string line;
    Record record;
    // The import stops at a Ctrl-Z inside the file as at a line of a wrong length, whether a
    // line was read before it or the Ctrl-Z is the first character of its line.
    for (long lineNumber = file_.LineBreaks() + 1; file_.ReadLine(lengths_.readLimit, line);
         lineNumber = file_.LineBreaks() + 1) {
      // A read that failed may have cut the line short: it is no line of the file.
      if (file_.Failed()) break;
      if (EndMarkInsideFile()) return ImportStatus::kWrongLength;
      if (IsBareLineBreak(line)) continue;
      ++cycle_.counts.read;
      if (!lengths_.Accepts(line.size())) {
        WrongLength(line, lineNumber);
        return ImportStatus::kWrongLength;
      }
      CutRecord(type().layout, line, lengths_.IsLong(line.size()), record);
      if (type().prepare != nullptr) type().prepare(record, context());
      const RecordResult written = type().handleRecord != nullptr
                                       ? type().handleRecord(cycle_, record, line)
                                       : WriteRecord(cycle_, record, line);
      if (written == RecordResult::kDatabaseError) {
        cycle_.error.line = lineNumber;
        return ImportStatus::kDatabaseError;
      }
    }
    if (EndMarkInsideFile()) return ImportStatus::kWrongLength;
    if (file_.Failed()) {
      ReadFailed(file_.LineBreaks() + 1);
      return ImportStatus::kReadFailed;
    }
    return std::nullopt;
  }

  void WrongLength(std::string_view line, long lineNumber) {
    support::WriteLog(support::FormatTemplate(
        type().lengthMessage, {LengthQuote(type(), line), static_cast<long>(lengths_.readLimit),
                               static_cast<long>(line.size())}));
    cycle_.error.kind = ImportError::Kind::kWrongLength;
    cycle_.error.line = lineNumber;
    cycle_.error.expected = static_cast<long>(lengths_.readLimit);
    cycle_.error.actual = static_cast<long>(line.size());
  }

  // The sweep and the threshold on what it deleted. Its deletions stay in the open
  // transaction: past the threshold, the run rolls them back with everything else.
  bool Sweep() {
    const bool skipped =
        context().updateMode && type().updateMode == UpdateModeEffect::kNoMarkNoSweep;
    if (type().sweep == nullptr || skipped) return true;
    const int code = type().sweep(context().db);
    if (!Succeeded(code)) {
      support::WriteLog(support::FormatTemplate(type().sweepMessage, {code}));
      cycle_.StatementFailed(ImportError::Kind::kSweep, type().sweepMessage, code);
      return false;
    }
    ImportCounts& counts = cycle_.counts;
    counts.sweepRan = true;
    counts.swept = context().db.RowsProcessed();
    const DeleteLimit& limit = context().deleteLimit;
    if (!limit.Exceeded(counts.swept, counts.marked)) return true;
    support::WriteNote(support::FormatMessage(
        "Dateityp '%s': der Abgleich wuerde %ld Zeilen loeschen, erlaubt sind "
        "hoechstens %s (/MAXDEL). Import abgebrochen, nichts geaendert!",
        std::string(type().name).c_str(), counts.swept, limit.Describe(counts.marked).c_str()));
    cycle_.error.kind = ImportError::Kind::kDeleteLimit;
    cycle_.error.expected = limit.Allowed(counts.marked);
    cycle_.error.actual = counts.swept;
    cycle_.error.limit = limit.Describe(counts.marked);
    return false;
  }

  Cycle& cycle_;
  support::TextFile& file_;
  RecordLengths lengths_{};
};

}  // namespace

ImportStatus RunImportCycle(const FileType& type, support::TextFile& file,
                            const ImportContext& context) {
  Cycle cycle{type, context, {}, {}};
  const ImportStatus status = CycleSteps(cycle, file).Run();
  if (context.counts != nullptr) *context.counts = cycle.counts;
  if (context.error != nullptr) *context.error = cycle.error;
  return status;
}

}  // namespace import
