#include "import/Cycle.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/SQLHlp.h"
#include "import/RowKeys.h"
#include "support/Log.h"
#include "support/Text.h"

namespace import {
namespace {

bool Succeeded(int code) { return code == 0 || code == db::kSqlNotFound; }

// The savepoint before the sweep of a run with a threshold, and the way back to it: the same
// statements on Oracle, MariaDB and SQLite.
constexpr std::string_view kSweepSavepoint = "SAVEPOINT LADOMAT_ABGLEICH";
constexpr std::string_view kBackToSweepSavepoint = "ROLLBACK TO SAVEPOINT LADOMAT_ABGLEICH";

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
  return HasSecret(type.layout) ? kHiddenLine : line;
}

bool ConnectionFailed(int code) {
  static constexpr int kConnectionCodes[] = {
      -3113,  -3114,  -3135,  -1012,  // lost, not connected, lost contact, not logged on
      -12537, -12570, -12571,         // the network layer: closed, read or write failed
      -28,    -31,    -2396,  -2399,  // session killed or marked for kill, idle or connect time
      -1033,  -1034,  -1089,  -1092,  // the database starting, down, shutting down, ended
  };
  static_assert(kConnectionCodes[1] == db::kSqlNotConnected);
  return std::find(std::begin(kConnectionCodes), std::end(kConnectionCodes), code) !=
         std::end(kConnectionCodes);
}

namespace {

// The reasons that the log's notes and the preview give, each worded here alone.

// "Falsche Satzlaenge in Zeile 3<where>: Laenge Soll/Ist (272/5)<end>"
std::string WrongLengthReason(const ImportError& error, std::string_view where,
                              std::string_view end) {
  return support::FormatMessage("Falsche Satzlaenge in Zeile %ld%s: Laenge Soll/Ist (%ld/%ld)%s",
                                error.line, std::string(where).c_str(), error.expected,
                                error.actual, std::string(end).c_str());
}

// "der Abgleich wuerde 8 Zeilen loeschen, erlaubt sind hoechstens 5 (/MAXDEL)"
std::string DeleteLimitReason(const ImportError& error) {
  return support::FormatMessage(
      "der Abgleich wuerde %ld Zeilen loeschen, erlaubt sind hoechstens %s (/MAXDEL)",
      error.actual, error.limit.c_str());
}

ImportError StatementError(ImportError::Kind kind, std::string_view operation, long line,
                           std::string message, int code, std::string engineText) {
  ImportError error;
  error.kind = kind;
  error.line = line;
  error.operation = std::string(operation);
  error.code = code;
  error.message = std::move(message);
  error.engineText = std::move(engineText);
  return error;
}

}  // namespace

ImportError ImportError::Mark(std::string_view operation, std::string message, int code,
                              std::string engineText) {
  return StatementError(Kind::kMark, operation, 0, std::move(message), code,
                        std::move(engineText));
}

ImportError ImportError::Sweep(std::string_view operation, std::string message, int code,
                               std::string engineText) {
  return StatementError(Kind::kSweep, operation, 0, std::move(message), code,
                        std::move(engineText));
}

ImportError ImportError::Write(std::string_view operation, long line, std::string message,
                               int code, std::string engineText) {
  return StatementError(Kind::kWrite, operation, line, std::move(message), code,
                        std::move(engineText));
}

ImportError ImportError::WrongLength(const FileType& type, long line, std::string_view lineRead,
                                     long expected) {
  ImportError error;
  error.kind = Kind::kWrongLength;
  error.line = line;
  error.expected = expected;
  error.actual = static_cast<long>(lineRead.size());
  error.message = support::FormatTemplate(
      type.lengthMessage, {LengthQuote(type, lineRead), error.expected, error.actual});
  return error;
}

ImportError ImportError::EndMark(long line) {
  ImportError error;
  error.kind = Kind::kEndMark;
  error.line = line;
  return error;
}

ImportError ImportError::ReadFailed(long line, int systemError) {
  ImportError error;
  error.kind = Kind::kReadFailed;
  error.line = line;
  error.systemError = systemError;
  return error;
}

ImportError ImportError::DeleteLimitExceeded(std::string_view fileType, long deleted,
                                             const DeleteLimit& limit, long marked) {
  ImportError error;
  error.kind = Kind::kDeleteLimit;
  error.expected = limit.Allowed(marked);
  error.actual = deleted;
  error.fileType = std::string(fileType);
  error.limit = limit.Describe(marked);
  return error;
}

std::vector<LogLine> ImportError::LogLines() const {
  switch (kind) {
    case Kind::kNone:
      break;
    case Kind::kMark:
    case Kind::kWrite:
    case Kind::kSweep:
      if (engineText.empty()) return {{false, message}};
      return {{false, message}, {false, engineText}};
    case Kind::kWrongLength:
      return {{false, message}};
    case Kind::kEndMark:
      return {{true, EndMarkFault("Zeile " + std::to_string(line)) + "!"}};
    case Kind::kReadFailed:
      return {{false, "Fehler beim Lesen der Schnittstellendatei."}};
    case Kind::kDeleteLimit:
      return {{true, support::FormatMessage("Dateityp '%s': %s. Import abgebrochen, nichts "
                                            "geaendert!",
                                            fileType.c_str(), DeleteLimitReason(*this).c_str())}};
  }
  return {};
}

void ImportError::Log() const {
  for (const LogLine& logLine : LogLines()) {
    if (logLine.note) {
      support::WriteNote(logLine.text);
    } else {
      support::WriteLog(logLine.text);
    }
  }
}

std::vector<std::string> ImportError::Notes(std::string_view workName) const {
  if (kind == Kind::kWrongLength) {
    return {WrongLengthReason(*this, " der Arbeitsdatei '" + std::string(workName) + "'", ".")};
  }
  if (kind == Kind::kReadFailed) {
    return {WorkFileFault(workName, "kann nicht gelesen werden", systemError)};
  }
  return {};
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
      return WrongLengthReason(*this, "", "");
    case Kind::kEndMark:
      return EndMarkFault("Zeile " + std::to_string(line));
    case Kind::kReadFailed:
      return "Lesefehler nach Zeile " + std::to_string(line > 0 ? line - 1 : 0) + ": " +
             support::SystemErrorText(systemError);
    case Kind::kDeleteLimit:
      return DeleteLimitReason(*this);
  }
  return std::string();
}

std::string EndMarkFault(std::string_view where) {
  return std::string(where) + ": " + std::string(kEndMarkInside) +
         ", dahinter folgen weitere Daten";
}

std::string WorkFileFault(std::string_view workName, std::string_view what, int systemError) {
  return "Die Arbeitsdatei '" + std::string(workName) + "' " + std::string(what) + ": " +
         support::SystemErrorText(systemError) + ".";
}

std::string Cycle::EngineText(int code) const {
  return code < 0 ? db::DiagnosticLine(context.db.LastDiagnostic()) : std::string();
}

void Cycle::Stop(ImportError failure) {
  error = std::move(failure);
  error.Log();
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
    cycle.Stop(ImportError::Write(cycle.operations.write, cycle.line, std::move(message), code,
                                  cycle.EngineText(code)));
    return RecordResult::kDatabaseError;
  }
  ++cycle.counts.written;
  if (LastWriteOutcome() == WriteOutcome::kUpdated) ++cycle.counts.updated;
  if (LastWriteOutcome() == WriteOutcome::kInserted) {
    ++cycle.counts.inserted;
    if (cycle.context.keys != nullptr && cycle.operations.key != nullptr) {
      cycle.context.keys->NoteInserted(*cycle.operations.key, record);
    }
  }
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
      cycle_.Stop(ImportError::Mark(cycle_.operations.mark,
                                    support::FormatTemplate(type().markMessage, {code}), code,
                                    cycle_.EngineText(code)));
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

  void ReadFailed(long line) { cycle_.Stop(ImportError::ReadFailed(line, file_.Error())); }

  // A Ctrl-Z with data behind it ends the reading inside the file: the records behind it
  // would never be read, and the sweep would delete their rows.
  bool EndMarkInsideFile() {
    if (!file_.DataAfterEndMark()) return false;
    cycle_.Stop(ImportError::EndMark(file_.EndMarkLine()));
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
        cycle_.Stop(ImportError::WrongLength(type(), lineNumber, line,
                                             static_cast<long>(lengths_.readLimit)));
        return ImportStatus::kWrongLength;
      }
      CutRecord(type().layout, line, lengths_.IsLong(line.size()), record);
      if (type().prepare != nullptr) type().prepare(record, context());
      cycle_.line = lineNumber;
      const RecordResult written = type().handleRecord != nullptr
                                       ? type().handleRecord(cycle_, record, line)
                                       : WriteRecord(cycle_, record, line);
      if (written == RecordResult::kDatabaseError) return ImportStatus::kDatabaseError;
    }
    if (EndMarkInsideFile()) return ImportStatus::kWrongLength;
    if (file_.Failed()) {
      ReadFailed(file_.LineBreaks() + 1);
      return ImportStatus::kReadFailed;
    }
    return std::nullopt;
  }

  // The sweep and the threshold on what it deleted. Its deletions stay in the open
  // transaction: past the threshold, the run rolls them back with everything else.
  bool Sweep() {
    const bool skipped =
        context().updateMode && type().updateMode == UpdateModeEffect::kNoMarkNoSweep;
    if (type().sweep == nullptr || skipped) return true;
    const RowKey* key = cycle_.operations.key;
    const bool listsKeys = key != nullptr && key->ListsSwept();
    if (context().keys != nullptr) ListSweptKeys(listsKeys ? key : nullptr);
    // A run with a threshold sets a savepoint before the sweep, so that a stop can take the
    // deletions back to it and name the rows they took; a run without one has nothing more
    // to do here.
    std::optional<int> savepoint;
    if (listsKeys && context().deleteLimit.kind != DeleteLimit::Kind::kNone) {
      savepoint = context().db.ExecuteImmediate(kSweepSavepoint);
    }
    const int code = type().sweep(context().db);
    if (!Succeeded(code)) {
      cycle_.Stop(ImportError::Sweep(cycle_.operations.sweep,
                                     support::FormatTemplate(type().sweepMessage, {code}), code,
                                     cycle_.EngineText(code)));
      return false;
    }
    ImportCounts& counts = cycle_.counts;
    counts.sweepRan = true;
    counts.swept = context().db.RowsProcessed();
    const DeleteLimit& limit = context().deleteLimit;
    if (!limit.Exceeded(counts.swept, counts.marked)) return true;
    cycle_.Stop(
        ImportError::DeleteLimitExceeded(type().name, counts.swept, limit, counts.marked));
    if (savepoint) NameSweptKeys(*key, *savepoint);
    return false;
  }

  // The rows that the sweep is about to delete, for a caller that asked for them; none
  // without a key.
  void ListSweptKeys(const RowKey* key) {
    KeyListing& listing = *context().keys;
    std::vector<KeyValues> keys;
    const int code =
        key != nullptr ? SelectSweptKeys(context().db, *key, listing.limit(), keys) : 0;
    listing.SetSwept(std::move(keys), code);
  }

  // Names the first rows that the sweep deleted past the threshold: back at the savepoint
  // they carry the mark again, and the sweep's condition finds them.
  void NameSweptKeys(const RowKey& key, int savepoint) {
    std::vector<KeyValues> keys;
    int code = savepoint;
    if (code == 0) code = context().db.ExecuteImmediate(kBackToSweepSavepoint);
    if (code == 0) code = SelectSweptKeys(context().db, key, kNamedSweptKeys, keys);
    for (const std::string& note :
         SweptKeysNotes(cycle_.counts.swept, key, keys, code, NoteRoom())) {
      support::WriteNote(note);
    }
  }

  Cycle& cycle_;
  support::TextFile& file_;
  RecordLengths lengths_{};
};

}  // namespace

ImportStatus RunImportCycle(const FileType& type, const Operations& operations,
                            support::TextFile& file, const ImportContext& context) {
  Cycle cycle{type, operations, context, {}, 0, {}};
  const ImportStatus status = CycleSteps(cycle, file).Run();
  if (context.counts != nullptr) *context.counts = cycle.counts;
  if (context.error != nullptr) *context.error = cycle.error;
  return status;
}

}  // namespace import
