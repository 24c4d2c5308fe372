// The source file taken out of the way: renamed to the work name, which the attempts read.
#pragma once

#include <string>

namespace driver {

// The work name: the source name cut at its last "." (directories included) plus ".wrk".
std::string WorkName(const std::string& sourceName);

// What became of the source and of an earlier work file.
struct SourceAside {
  bool renamed = false;          // the work name now holds the delivery to import
  std::string reason;            // the system's words when not renamed
  bool earlierWorkKept = false;  // not renamed, and a work file of an earlier run is still there
  bool unreadable = false;       // not renamed: the source is no regular file that reads
};

// Renames source to work. A work file of an earlier run (one that failed and left it for
// repair) is replaced only by a rename that succeeds: when the source is missing or cannot
// be renamed, the earlier work file stays as it was, since it may be the only copy of its
// delivery. Nor is a source renamed that is there but is no regular file that reads: a
// dangling link, a file the job's account may not read, a folder, a FIFO or a device (which
// would read as an empty file, or hold the run until a writer came), a file whose first read
// fails. It is opened without waiting and its first block read before the rename, whether or
// not an earlier work file is there, and it stays under its own name. A source that already
// is its own work file (an operator retrying a failed run with the file it left) counts as
// renamed, once it passed the same check, and is imported as it is.
SourceAside TakeSourceAside(const std::string& source, const std::string& work);

}  // namespace driver
