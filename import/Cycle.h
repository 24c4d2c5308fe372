// The mark-and-sweep import that every file type follows: mark every row of the type's
// table, write each record of the file (update, or insert when no row was found), delete the
// rows still marked, log the counts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "db/Client.h"
#include "import/Record.h"
#include "support/TextFile.h"

namespace import {

// What an import of a file came to.
enum class [[nodiscard]] ImportStatus {
  // Every record written, the sweep (where the type sweeps) within its threshold.
  kImported,
  // A statement failed (logged with the database's words); the run reconnects and tries
  // again.
  kDatabaseError,
  // A line of a wrong length, or a Ctrl-Z inside the file; the run tries again.
  kWrongLength,
  // The file could not be read to its end; like a file that cannot be opened, the run tries
  // again. Without it a read error would pass for the end of the file, and the sweep would
  // delete the rows of every record not yet read.
  kReadFailed,
  // The sweep deleted more rows than the deletion threshold allows (/MAXDEL): the run stops
  // without further attempts and rolls back; another attempt would delete the same rows.
  kDeleteLimitExceeded,
};

// What the write of one record came to.
enum class [[nodiscard]] RecordResult {
  kDone,           // written, or (a rule of the type) skipped after its message
  kDatabaseError,  // its statement failed; the import stops
};

// The deletion threshold of a run: at most `value` rows, or at most `value` percent of the
// rows that the mark marked. A percentage of a run that marked nothing (BKL in update mode)
// has no base: it allows no deletion at all.
struct DeleteLimit {
  enum class Kind { kNone, kRows, kPercent };
  Kind kind = Kind::kNone;
  long value = 0;

  // The rows that may be deleted after marked rows were marked.
  long Allowed(long marked) const;
  bool Exceeded(long deleted, long marked) const {
    return kind != Kind::kNone && deleted > Allowed(marked);
  }
  // "5", or "50% von 10 markierten Zeilen = 5", as the log names it.
  std::string Describe(long marked) const;
};

// What one import did, for a caller that wants to know (the run's summary, the preview).
struct ImportCounts {
  long read = 0;          // records read (not bare line breaks)
  long written = 0;       // records written
  long updated = 0;       // of them, rows found and updated
  long inserted = 0;      // of them, rows inserted
  long marked = 0;        // rows the mark marked
  long swept = 0;         // rows the sweep deleted
  long zko = 0;           // 35P: ZKO records whose GZS401ZLS update changed a row
  bool sweepRan = false;  // whether the sweep ran
};

// Whether a client's code (db/Client.h) says that the connection failed, not the statement:
// the connection is lost or not there (-3113, -3114, -3135, -1012, and the network layer's
// -12537, -12570, -12571), the session was ended from outside (-28, -31, -2396, -2399), or the
// database went down under it (-1033, -1034, -1089, -1092). Any other failure of a statement
// is the statement's own, its values' included.
bool ConnectionFailed(int code);

struct FileType;

// One line that an import writes to the log: one of the system's messages, or a note of its
// own (support::WriteNote: "Ladomat: ...", the run's label added as the log's form says).
struct LogLine {
  bool note = false;
  std::string text;

  bool operator==(const LogLine&) const = default;
};

// A Ctrl-Z with data behind it, as every text of the system names it: the log's note, the
// preview's reason and the checker's report.
inline constexpr std::string_view kEndMarkInside =
    "Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei";
// The fault of such a Ctrl-Z at where ("Zeile 7"): "Zeile 7: Strg-Z (Dateiende-Zeichen 0x1A)
// innerhalb der Schnittstellendatei, dahinter folgen weitere Daten".
std::string EndMarkFault(std::string_view where);

// Why an import stopped: one value, made by the constructor of its kind where the import
// stopped. It gives the lines the import logs (LogLines, Log), the notes the run adds
// (Notes), the preview's reason (Describe) and the summary's count of a refused record
// (OnRecord); tests compare it.
struct ImportError {
  enum class Kind {
    kNone,
    kMark,         // the mark statement failed
    kWrite,        // the write of a record failed
    kSweep,        // the sweep failed
    kWrongLength,  // a line of a length that the type does not accept
    kEndMark,      // a Ctrl-Z inside the file, with data behind it
    kReadFailed,   // the file could not be read to its end
    kDeleteLimit,  // the sweep deleted more rows than /MAXDEL allows
  };
  Kind kind = Kind::kNone;
  // The file's line on which the import stopped (a record, a wrong length, a Ctrl-Z; the
  // line after the last one read for a read error); 0 for the mark and the sweep.
  long line = 0;
  // The statement operation that failed, as the type's registration names it
  // ("SQL_MGSST20P_Write").
  std::string operation;
  int code = 0;  // the client's code of that statement
  // kMark, kWrite, kSweep, kWrongLength: the type's message as the log writes it, filled.
  std::string message;
  // What the engine said of the statement, as its log line ("Datenbankmeldung: ..."),
  // secrets masked; empty for a code that is no error of the engine (1403).
  std::string engineText;
  long expected = 0;     // kWrongLength: the expected length; kDeleteLimit: rows allowed
  long actual = 0;       // kWrongLength: the line's length; kDeleteLimit: rows deleted
  int systemError = 0;   // kReadFailed: the errno of the failed read
  std::string fileType;  // kDeleteLimit: the type, as its note names it
  std::string limit;     // kDeleteLimit: the threshold as the log names it

  // The mark or the sweep failed with code; message is the type's message of it, filled.
  static ImportError Mark(std::string_view operation, std::string message, int code,
                          std::string engineText);
  static ImportError Sweep(std::string_view operation, std::string message, int code,
                           std::string engineText);
  // The write of the record on the file's line failed with code; message is the type's
  // message of it, filled with what the record holds.
  static ImportError Write(std::string_view operation, long line, std::string message, int code,
                           std::string engineText);
  // The line as read (lineRead) on the file's line has a length that the type does not
  // accept; expected is the read limit. The message quotes it as LengthQuote says.
  static ImportError WrongLength(const FileType& type, long line, std::string_view lineRead,
                                 long expected);
  // A Ctrl-Z with data behind it on the file's line.
  static ImportError EndMark(long line);
  // The read of the file failed with systemError before line (the line after the last one
  // read).
  static ImportError ReadFailed(long line, int systemError);
  // The sweep of fileType deleted rows past limit, after the mark had marked marked rows.
  static ImportError DeleteLimitExceeded(std::string_view fileType, long deleted,
                                         const DeleteLimit& limit, long marked);

  bool Failed() const { return kind != Kind::kNone; }
  // A record of the file was refused: its length is wrong, or the database refused its write.
  // A write that failed because the connection failed (ConnectionFailed) says nothing of the
  // record.
  bool OnRecord() const {
    return kind == Kind::kWrongLength || (kind == Kind::kWrite && !ConnectionFailed(code));
  }
  // The lines the import logs where it stops: the type's message and the engine's line of a
  // statement or a wrong length, the message of a read error, the note of a Ctrl-Z or of the
  // threshold.
  std::vector<LogLine> LogLines() const;
  // Writes LogLines to the log.
  void Log() const;
  // The run's notes after the import's lines, where those do not name the work file and the
  // line (a wrong length, a read error): "Falsche Satzlaenge in Zeile 3 der Arbeitsdatei
  // 'in.wrk': Laenge Soll/Ist (272/5)."
  std::vector<std::string> Notes(std::string_view workName) const;
  // The reason on one line, without the engine's text: "Falsche Satzlaenge in Zeile 3:
  // Laenge Soll/Ist (272/5)", "Fehler in SQL_MGSST20P_Write bei Zeile 2: -1".
  std::string Describe() const;

  bool operator==(const ImportError&) const = default;
};

// The run's note on a work file that it cannot use: "Die Arbeitsdatei 'in.wrk' kann nicht
// gelesen werden: Input/output error." (what: "kann nicht gelesen werden").
std::string WorkFileFault(std::string_view workName, std::string_view what, int systemError);

class KeyListing;

// What the run hands an importer.
struct ImportContext {
  db::Connection& db;
  bool updateMode = false;
  std::string databaseDate;        // the server's date as YYYYMMDD, or empty
  std::string databaseType;        // the configuration's DB_SYSTEM
  DeleteLimit deleteLimit;         // /MAXDEL of the command line
  ImportCounts* counts = nullptr;  // receives the counts of the import when set
  ImportError* error = nullptr;    // receives why the import stopped when set
  // Receives the keys of the rows the sweep deletes and of the records inserted when set
  // (import/RowKeys.h); nothing is collected otherwise.
  KeyListing* keys = nullptr;
};

// An importer: takes the work file, open at its start, and returns its status.
using Importer = ImportStatus (*)(support::TextFile& file, const ImportContext& context);

// What update mode does to a type.
enum class UpdateModeEffect {
  kNone,           // marks and sweeps in every run
  kNoMarkNoSweep,  // update mode neither marks nor sweeps
  kNoMark,         // update mode does not mark; the sweep runs
};

// How the write message of a type is filled.
enum class WriteMessageArgs {
  kCodeAndLine,   // the code and the line as read
  kCode,          // the code alone
  kCodeAndField,  // the code and one field of the record (FileType::writeMessageField)
};

// How a type chooses the record length of a line.
enum class LengthChoice {
  kPerLine,  // each line's own length, one of the accepted lengths, chooses its layout
  kPerFile,  // the first line chooses one length for the whole file: the longer one when it
             // has exactly that length (or the file is empty), else the shorter one; the file
             // is then read again from its start
};

struct RowKey;

// The names of a type's mark, write and sweep operations, as its registration lists its
// statements (import/Importers.h: OperationsOf); empty where it has none.
struct Operations {
  std::string_view mark;
  std::string_view write;  // of its update and insert
  std::string_view sweep;
  // The type's key (import/RowKeys.h), by which a /MAXDEL stop names the rows its sweep would
  // delete and an import lists what it inserted; nullptr where the type lists no keys.
  const RowKey* key = nullptr;
};

// The state of one import, handed to the hooks of a type.
struct Cycle {
  const FileType& type;
  const Operations& operations;
  const ImportContext& context;
  // read: lines that were not a bare line break; written: records whose write returned 0;
  // the rows updated, inserted, marked and swept, as the cycle saw them.
  ImportCounts counts;
  long line = 0;      // the file's line of the record being written
  ImportError error;  // why the import stopped, set by the step that stopped it

  // What the engine said of the last statement, which failed with code: its log line, or
  // nothing for a code that is no error of the engine (1403).
  std::string EngineText(int code) const;
  // Stops the import with failure: error takes it, and its lines go to the log.
  void Stop(ImportError failure);
};

// One file type: its record lengths, layout, statement operations and messages, and hooks
// where the type has rules of its own. Written with named members; a member left out takes
// the default below, and a hook left empty takes the cycle's own step.
struct FileType {
  std::string_view name;               // as the run compares it (upper case) and logs it: "20P"
  std::array<std::size_t, 2> lengths;  // accepted record lengths; the second 0 if one only
  LengthChoice lengthChoice = LengthChoice::kPerLine;
  Layout layout;
  // What each integer slot of the record feeds (by slot): the column, or the column and
  // " indicator" for a NULL indicator. Empty for a slot the type does not use.
  std::array<std::string_view, kIntSlots> intSlots{};

  int (*mark)(db::Connection&) = nullptr;  // nullptr: the type does not mark
  int (*write)(db::Connection&, const Record&) = nullptr;
  int (*sweep)(db::Connection&) = nullptr;  // nullptr: the type does not sweep
  UpdateModeEffect updateMode = UpdateModeEffect::kNone;

  // Changes a record after it was cut and before it is written.
  void (*prepare)(Record&, const ImportContext&) = nullptr;
  // Handles a record in place of the cycle's write; returns 0 to go on with the next line,
  // or the status with which the import stops.
  RecordResult (*handleRecord)(Cycle&, const Record&, std::string_view line) = nullptr;
  // Logs what the type reports after the closing message.
  void (*afterClosing)(const Cycle&) = nullptr;

  std::string_view markMessage{};  // "%ld": the code
  std::string_view writeMessage;   // filled as writeArgs says
  WriteMessageArgs writeArgs = WriteMessageArgs::kCode;
  int writeMessageField = -1;       // for WriteMessageArgs::kCodeAndField
  std::string_view sweepMessage{};  // "%ld": the code
  std::string_view closingMessage;  // "%ld von %ld ...": written and read count
  // The message for a line of a length the type does not accept: "%s" the line as read
  // (LengthQuote), "%ld" the expected length (read limit, or the length chosen for the file),
  // "%ld" the line's length.
  std::string_view lengthMessage = "Falsche Satzlaenge! '%s' Laenge Soll/Ist (%ld/%ld)";

  // The longer accepted length; one read takes at most this many characters.
  constexpr std::size_t LongLength() const {
    return lengths[0] > lengths[1] ? lengths[0] : lengths[1];
  }
  // The shorter accepted length (the only one where there is one).
  constexpr std::size_t ShortLength() const {
    return lengths[1] == 0 || lengths[0] < lengths[1] ? lengths[0] : lengths[1];
  }
};

// The record lengths that one import of a file accepts: the type's length choice applied to
// that file. The cycle and the operators' checker both take them from here.
struct RecordLengths {
  std::size_t readLimit;                // most characters one read takes
  std::array<std::size_t, 2> accepted;  // the second 0 if one only
  std::size_t longLength;               // a line of this length is cut with the long layout

  bool Accepts(std::size_t length) const {
    return length == accepted[0] || (accepted[1] != 0 && length == accepted[1]);
  }
  bool IsLong(std::size_t length) const { return length == longLength; }
};

// Chooses the record lengths of file as the type's LengthChoice says; for kPerFile reads the
// first line and leaves the file at its start again. False when that read failed.
bool ChooseRecordLengths(const FileType& type, support::TextFile& file, RecordLengths& lengths);

// A line that is exactly one line break: skipped, neither counted nor checked.
inline bool IsBareLineBreak(std::string_view line) { return line == "\n"; }

// What the length message quotes of a line of a type whose layout holds a secret field.
inline constexpr std::string_view kHiddenLine = "***";

// What the length message quotes of a line: the line as read, or kHiddenLine where the type's
// layout holds a secret field (the PIN). A line of a wrong length is misaligned: characters
// lost or gained anywhere, before the secret and after it, may have moved the secret to any
// place in the line, or into the rest of an over-long line that is read as a line of its own.
// No part of such a line is known to be free of it.
std::string_view LengthQuote(const FileType& type, std::string_view line);

// Reads the file and imports it as type says, its failures naming its operations; returns
// the importer status.
ImportStatus RunImportCycle(const FileType& type, const Operations& operations,
                            support::TextFile& file, const ImportContext& context);

// The cycle's write step: writes the record with the type's write; stops the import with the
// write's failure (its message filled as the type's writeArgs say) and returns kDatabaseError
// when that fails, else counts the record.
RecordResult WriteRecord(Cycle& cycle, const Record& record, std::string_view line);

}  // namespace import
