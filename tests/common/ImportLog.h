// What an import run logs, as the end-to-end tests expect it.
#pragma once

#include <string>
#include <vector>

#include "import/Cycle.h"
#include "tests/common/WorkTree.h"

namespace testing_support {

// The closing line of an import of type into table ("%ld von %ld Datensaetze in ...") and
// the run's line after it.
std::vector<std::string> ImportedLines(const std::string& type, const std::string& table,
                                       long written, long read);

// The run's line after an import that failed at its last attempt.
std::string NotImportedLine(const std::string& type);

// A note of a run of type as LogMessagesOf gives it: "Ladomat: [<type> <pid>] <text>".
std::string RunNote(const std::string& type, const std::string& text);

// The log of a run whose five attempts each logged failure; after a database error the run
// reconnects before attempts 2 to 5, after any other failure it rolls the attempt back. The
// run's notes in failure ("Ladomat: ...") get the run's label.
std::vector<std::string> FiveFailedAttempts(const std::string& type,
                                            const std::vector<std::string>& failure,
                                            bool reconnects);

// The lines of a record of a wrong length: the type's message (its lines as the log splits
// them) and the run's note after it, naming the line of the work file.
std::vector<std::string> WrongLength(std::vector<std::string> message, long lineNumber,
                                     const std::string& work = "in.wrk");

// The log lines of a failure as LogMessagesOf gives them: its notes with "Ladomat: " (a run's
// label left out), a message that holds a line break as two lines.
std::vector<std::string> LoggedLines(const import::ImportError& error);

// What one import of a file came to, run in the test's own process.
struct ImportAttempt {
  import::ImportStatus status = import::ImportStatus::kImported;
  import::ImportCounts counts;
  import::ImportError error;
  std::vector<std::string> messages;  // what it logged, as LogMessagesOf gives it
};

// The local time as the log and the embedded database write it: "YYYY-MM-DD HH:MM:SS".
std::string LocalTimeNow();

// text with the ASCII letters in lower case.
std::string Lower(std::string text);

// One working tree and one embedded database from the stand-in schema, for importing files
// end to end; the configuration names the database type ORACLE.
class EmbeddedImport {
 public:
  EmbeddedImport();

  // Imports content as a file of type (its letter case as the jobs write it: lower), with
  // the further arguments options; startTime is the local time just before.
  WorkTree::Result Import(const std::string& type, const std::string& content,
                          const std::vector<std::string>& options = {});
  void ClearLog() const;
  // Imports content as a file of type with its registered importer in this process, as one
  // attempt of a run imports it (in update mode and with the threshold given), on a connection
  // of its own to db, and takes it back after: the tables stay as they were.
  ImportAttempt Attempt(const std::string& type, const std::string& content,
                        bool updateMode = false, import::DeleteLimit deleteLimit = {}) const;

  WorkTree tree;
  SqliteDb db;
  std::string startTime;
};

}  // namespace testing_support
