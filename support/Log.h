// The run log: one time-stamped line per message, rotated by size into one old-log file.
#pragma once

#include <cstdint>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

namespace support {

// Operators' tools read the log by these limits; keep them as they are.
inline constexpr std::uint64_t kLogSizeLimit = 10485760;  // 0xA00000: rotate above this
inline constexpr std::size_t kLogLineLimit = 503;         // time stamp, blank and message

// A time in the local time as the log stamps its lines: "2026-12-14 03:00:01".
std::string LocalTimeText(std::time_t time);

// The fixed log paths, relative to the working directory.
inline constexpr std::string_view kLogPath = "..\\..\\Quarvelin_php\\log\\ladomat.log";
inline constexpr std::string_view kOldLogPath = "..\\..\\Quarvelin_php\\log\\ladomat.old";

// Fixes the two paths (platform paths) that WriteLog uses.
void SetLogPaths(std::string logPath, std::string oldLogPath);

// Debug mode sends every message to the console instead of the log file.
void SetDebugMode(bool on);
bool DebugMode();

// Console of debug mode; standard output unless a test installs another stream.
void SetConsole(std::ostream* console);

// Records one message: in debug mode on the console followed by a line break; otherwise
// appended to the log file as "<local time> <message>" with the platform's line break,
// the file opened and closed for this one message. A line that would pass kLogLineLimit is
// cut there. Never reports a failure to its caller: when the log file cannot be opened, the
// line goes to standard error instead (the first time for a log path with a note naming it).
void WriteLog(std::string_view message);

// The prefix of the lines the system adds to the log beyond its standard messages.
inline constexpr std::string_view kNotePrefix = "Ladomat: ";

// LADOMAT_LOG_TAG: "1" puts the run's tag (see SetRunLabel) in front of every line it writes;
// unset, empty or "0" leaves the lines as they are.
inline constexpr const char* kLogTagVariable = "LADOMAT_LOG_TAG";
// Reads LADOMAT_LOG_TAG into on; false (with on false) for any other value.
bool ReadLogTag(bool& on);

// Names the run whose lines follow by its file type (shown as ShownWord shows it) and process
// id. With tagLines every line WriteLog writes gets "[<type> <pid>] " between its time stamp
// and its message (on the console too), and so does every further line of a message that
// holds a line break (a record quoted with its line break): each line of the run carries the
// tag. Without, only the notes of WriteNote name the run.
void SetRunLabel(std::string_view fileType, long processId, bool tagLines);
// Forgets the run's label: the lines that follow are no run's.
void ClearRunLabel();
// "[<type> <pid>]", or "" while no run is labelled.
std::string RunLabel();

// A note of the system's own: "Ladomat: [<type> <pid>] <text>", the label left out while no
// run is labelled or while every line carries the tag anyway. A note is one line: the control
// characters of text (a path or an argument it quotes) are escaped as EscapedControls escapes
// them; a text escaped before stays as it is.
std::string NoteLine(std::string_view text);
// Logs NoteLine(text).
void WriteNote(std::string_view text);

// Shows the control characters of text (below 32, and 127) as \r, \n, \t or \xNN, so that
// a text from outside (an argument, a path) stays on its log line and shows what it holds.
std::string EscapedControls(std::string_view text);

// Shows text as one word of a log line, where a pattern reads it as "\S+" (the file type in a
// run's tag, start and summary lines): printable ASCII other than the blank as it stands, the
// line break, CR and tab as \n, \r and \t, every other byte (the blank, control characters,
// bytes outside ASCII) as \xNN, and an empty text as ''. A text shown so is shown unchanged
// again.
std::string ShownWord(std::string_view text);

// Formats into the message buffer's limit and logs the result.
void LogMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace support
