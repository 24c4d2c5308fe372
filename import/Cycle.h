// The mark-and-sweep import that every file type follows: mark every row of the type's
// table, write each record of the file (update, or insert when no row was found), delete the
// rows still marked, log the counts.
#pragma once

#include <array>
#include <string>
#include <string_view>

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

// The prefix of the option, in any letter case.
inline constexpr std::string_view kMaxDelOption = "/MAXDEL:";
inline constexpr std::string_view kMaxDelName = "MAXDEL";
// Whether arg is meant as a /MAXDEL option, well-formed or not: it holds "MAXDEL" in any
// letter case. A misspelled threshold ("/MAXDEL=10", "-maxdel:10", "/MAXDEL" with its value
// in the next argument) is a bad one, never an argument to ignore: ignoring it would let the
// sweep delete without limit.
bool IsMaxDelOption(std::string_view arg);
// Reads "/MAXDEL:<n>" or "/MAXDEL:<p>%" (n from 0 to 999999999, p from 0 to 100, digits
// only); false for any other text.
bool ParseMaxDel(std::string_view arg, DeleteLimit& limit);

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

// Why an import stopped: one value, made where it stopped. The run writes its notes from it,
// the preview its reason, and tests compare it.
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
  std::string operation;  // the statement operation that failed ("SQL_MGSST20P_Write")
  int code = 0;           // the client's code of that statement
  std::string engineText;  // what the engine said of it, as its log line; secrets masked
  long expected = 0;       // kWrongLength: the expected length; kDeleteLimit: rows allowed
  long actual = 0;         // kWrongLength: the line's length; kDeleteLimit: rows deleted
  int systemError = 0;     // kReadFailed: the errno of the failed read
  std::string limit;       // kDeleteLimit: the threshold as the log names it

  bool Failed() const { return kind != Kind::kNone; }
  // A record of the file could not be imported (its write failed, or its length is wrong).
  bool OnRecord() const { return kind == Kind::kWrite || kind == Kind::kWrongLength; }
  // The reason on one line, without the engine's text: "Falsche Satzlaenge in Zeile 3:
  // Laenge Soll/Ist (272/5)", "Fehler in SQL_MGSST20P_Write bei Zeile 2: -1".
  std::string Describe() const;
};

// What the run hands an importer.
struct ImportContext {
  db::Connection& db;
  bool updateMode = false;
  std::string databaseDate;        // the server's date as YYYYMMDD, or empty
  std::string databaseType;        // the configuration's DB_SYSTEM
  DeleteLimit deleteLimit;         // /MAXDEL of the command line
  ImportCounts* counts = nullptr;  // receives the counts of the import when set
  ImportError* error = nullptr;    // receives why the import stopped when set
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

struct FileType;

// The state of one import, handed to the hooks of a type.
struct Cycle {
  const FileType& type;
  const ImportContext& context;
  // read: lines that were not a bare line break; written: records whose write returned 0;
  // the rows updated, inserted, marked and swept, as the cycle saw them.
  ImportCounts counts;
  ImportError error;  // why the import stopped, set by the step that stopped it

  // A statement of the import failed: its operation (the first "SQL_..." name of message),
  // its code and what the engine said of it go into error.
  void StatementFailed(ImportError::Kind kind, std::string_view message, int code);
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
  // The message for a line of a length the type does not accept: "%s" the line as read,
  // "%ld" the expected length (read limit, or the length chosen for the file), "%ld" the
  // line's length.
  std::string_view lengthMessage = "Falsche Satzlaenge! '%s' Laenge Soll/Ist (%ld/%ld)";
  // Quote at most this many characters of the line in the length message (0: the whole
  // line). A secret field is never quoted whatever this says (LengthQuote).
  std::size_t lengthQuote = 0;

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

// What the length message quotes of a line: all of it, or its first FileType::lengthQuote
// characters, and never a character where a secret field (the PIN) could stand. A line of a
// wrong length may have lost or gained characters anywhere before the secret, so the quote
// ends before the earliest position the secret could take in a line of that length: its
// position in each accepted length, moved forward by the characters the line lacks.
std::string_view LengthQuote(const FileType& type, std::string_view line);

// Reads the file and imports it as type says; returns the importer status.
ImportStatus RunImportCycle(const FileType& type, support::TextFile& file,
                            const ImportContext& context);

// The cycle's write step: writes the record with the type's write; logs the write message
// and returns kDatabaseError when that fails, else counts the record.
RecordResult WriteRecord(Cycle& cycle, const Record& record, std::string_view line);

}  // namespace import
