// The morning report of ladomat_check --log: the runs of a log, one line each, read from the
// start and summary lines that every run writes, with the log's other lines given to the run
// that wrote them.
//
// A log line is "YYYY-MM-DD HH:MM:SS", a blank and the message; with LADOMAT_LOG_TAG=1 the
// tag "[<T> <pid>] " stands between the two. The program's own notes start with "Ladomat: "
// and, untagged, name their run right after it ("Ladomat: [20P 4711] ..."). A run is framed
// by "Ladomat: Start Dateityp=<T> Prozess=<pid> ..." and "Ladomat: Ende Dateityp=<T> ...
// Prozess=<pid>"; a run that refused its /MAXDEL writes neither, only its refusal
// ("Ladomat: [<T> <pid>] Ungueltige Loeschgrenze '...' (...). Quelldatei='<path>'"), and is a
// run of its own.
//
// Which run a line belongs to: a tagged line and a note that names its run belong to that
// run; any other line to the one run open at its time, and to none while two are open. A run
// without a summary line (killed, power loss, the scheduler's time limit) counts as open until
// a run of its file type starts or its process id starts again; its summary line, should it
// come later, still ends it. A line without a time stamp continues the line before it (a
// message that quotes a record with its line break).
//
// The reader tolerates what a log can hold besides whole lines: CR LF line ends, lines cut at
// the log's line limit, a line that a killed run left half written (the next message then
// stands on the same line of the file, from its time stamp on), a last line without its line
// break, NUL bytes. A half-written line never counts as a start or summary line. Logs of
// older versions, whose summary line lacks fields and whose notes name no run, are read too:
// a field the summary line does not hold is shown as "-".
#pragma once

#include <ctime>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace logreport {

// One run as the log shows it.
struct Run {
  enum class End {
    kNone,     // no summary line in the log read
    kSummary,  // its summary line
    kRefused,  // refused its arguments before its start line (a bad /MAXDEL), exit 90
  };

  std::string begin;       // time stamp of its first line in the log read
  std::string type;        // file type; "-" where no line names it
  std::string pid;         // process id; "-" likewise
  std::string source;      // source file as its start line (or refusal) names it; "" unknown
  bool sourceCut = false;  // the log line ended inside the source file's path
  bool started = false;    // its start line is in the log read
  End end = End::kNone;
  std::map<std::string, std::string> fields;  // of its summary line, by name
  std::vector<std::string> lines;             // its lines of the log, as they stand there

  // The field of the summary line, or "-".
  std::string Field(const std::string& name) const;
  // Whether it ended with exit code 0.
  bool Clean() const;
};

struct Line {
  std::string time;  // of the line, or of the line it continues; "" before any
  std::string text;  // as it stands in the log
};

struct Log {
  std::vector<Run> runs;           // in the order of their first lines
  std::vector<Line> unattributed;  // lines of no run, or of one of two open runs
};

// Reads one log file after another (the rotated old log before the log) into runs.
class LogReader {
 public:
  // The content of one file; its last line ends with the file.
  void Read(std::string_view content);
  const Log& log() const { return log_; }

 private:
  struct Entry;
  void Physical(std::string_view line, bool complete);
  void Logical(const Entry& entry);
  void Attribute(const Entry& entry, long run);
  long Target(const Entry& entry);
  long Find(const std::string& pid) const;
  long NewRun(const Entry& entry, const std::string& type, const std::string& pid);
  void Start(const Entry& entry, const std::string& type, const std::string& pid);
  void Summary(const Entry& entry, const std::string& type, const std::string& pid);
  void Refusal(const Entry& entry, const std::string& type, const std::string& pid);
  long Lone() const;
  void Count(long run);
  void Uncount(long run);

  Log log_;
  // Process id to its run, for runs without an end. A run stays here until its summary line,
  // a refusal of its process id or a start line of its process id, however many runs started
  // since: a log of runs killed night after night keeps them all.
  std::map<std::string, long> open_;
  // The open runs that untagged lines may still go to, all of them and by file type; a run
  // that a start line of its type stopped is in neither. Each run enters them once and leaves
  // them once, so that no line looks at more than the runs it concerns.
  std::set<long> counted_;
  std::map<std::string, std::set<long>> countedOfType_;
  long previous_ = -1;  // run of the line before; -1 none
  std::string previousTime_;
};

// A time given as "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", as a log's time
// stamp ("YYYY-MM-DD HH:MM:SS"); "" when it is none of these.
std::string SinceStamp(std::string_view given);

// What the report shows.
struct ReportOptions {
  std::string since;      // time stamp: runs that began then or later; "" all
  bool messages = false;  // each run's lines below it, the lines of no run at the end
};

struct Report {
  std::string text;
  int exitCode = 0;  // 0 every run shown ended with exit 0, else 1
};

// The report of the runs of log.
Report MakeReport(const Log& log, const ReportOptions& options);

// The report's column header and the line of one run.
std::string HeaderLine();
std::string RunLine(const Run& run);

// ---- One status for monitoring (ladomat_check --log --monitor) ----
//
// The runs of a window as a monitoring system (Nagios, Icinga, Naemon, Checkmk, Zabbix) takes
// a check's result: one line of ASCII, "LADOMAT <STATUS> - <text> | <performance data>", and
// the exit code of its status:
//   0 OK        every run ended with exit code 0 (or there was none);
//   1 WARNING   a run ended with 95 (its /MAXDEL stopped it) or 90 (refused, no delivery):
//               nothing changed, the delivery waits;
//   2 CRITICAL  a run ended with 99 (or with no or another exit code), a run has no summary
//               line (OHNE ENDE) though it began before the time a run may take, or an
//               expected file type has no run in the window: its job did not run;
//   3 UNKNOWN   the check could not be made (a wrong call, a log that cannot be read).

enum StatusCode : int { kStatusOk = 0, kStatusWarning = 1, kStatusCritical = 2, kStatusUnknown = 3 };

struct MonitorOptions {
  std::string since;                  // time stamp: runs that began then or later; "" all
  std::vector<std::string> expected;  // type codes as the log writes them (upper case)
  // Time stamp: a run without a summary line that began then or later may still be running,
  // and is named as such ("laeuft"), no finding of its own; "" none.
  std::string running;
};

struct Status {
  std::string line;  // without a line break
  int exitCode = kStatusOk;
};

// The status of the runs of log that began in the window.
Status MakeStatus(const Log& log, const MonitorOptions& options);

// The status of a check that could not be made, for the reason given.
Status UnknownStatus(std::string_view reason);

// The local time the given number of seconds before now, as a log's time stamp.
std::string StampBefore(std::time_t now, long seconds);

}  // namespace logreport
