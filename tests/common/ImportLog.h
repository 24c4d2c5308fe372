// What an import run logs, as the end-to-end tests expect it.
#pragma once

#include <string>
#include <vector>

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

  WorkTree tree;
  SqliteDb db;
  std::string startTime;
};

}  // namespace testing_support
