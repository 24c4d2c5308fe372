#include "tools/LogReport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

#include "support/Log.h"

namespace logreport {
namespace {

constexpr std::string_view kNotePrefix = "Ladomat: ";
constexpr std::string_view kStart = "Start Dateityp=";
constexpr std::string_view kEnd = "Ende Dateityp=";
constexpr std::string_view kRefusal = "Ungueltige Loeschgrenze '";
constexpr std::string_view kSource = "Quelldatei='";
constexpr std::string_view kWorkAfterSource = "' Arbeitsdatei='";
constexpr std::size_t kStampSize = 19;  // "YYYY-MM-DD HH:MM:SS"

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The number of two digits at text[at], or -1.
int TwoDigits(std::string_view text, std::size_t at) {
  if (!IsDigit(text[at]) || !IsDigit(text[at + 1])) return -1;
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// Whether text starts with a time as the log writes it: "YYYY-MM-DD HH:MM:SS".
bool IsTime(std::string_view text) {
  if (text.size() < kStampSize) return false;
  if (!AllDigits(text.substr(0, 4)) || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  const int month = TwoDigits(text, 5);
  const int day = TwoDigits(text, 8);
  const int hour = TwoDigits(text, 11);
  const int minute = TwoDigits(text, 14);
  const int second = TwoDigits(text, 17);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
         minute >= 0 && minute <= 59 && second >= 0 && second <= 60;
}

// Whether text starts with a log line's time stamp and the blank after it.
bool IsStamp(std::string_view text) {
  return text.size() > kStampSize && IsTime(text) && text[kStampSize] == ' ';
}

// Where in line, after its start, another log line begins: a half-written line and the
// message that was appended to it. npos when none does.
std::size_t NextStamp(std::string_view line) {
  for (std::size_t at = 1; at + kStampSize < line.size(); ++at) {
    if (line[at + 4] == '-' && line[at + 10] == ' ' && IsStamp(line.substr(at))) return at;
  }
  return std::string_view::npos;
}

struct Tag {
  std::string type;
  std::string pid;
  std::size_t size = 0;  // characters of "[<T> <pid>] "; 0 when text starts with none
};

// The run's tag "[<T> <pid>] " at the start of text.
Tag ReadTag(std::string_view text) {
  constexpr std::size_t kLongest = 32;
  if (text.empty() || text.front() != '[') return {};
  const std::size_t close = text.substr(0, kLongest).find("] ");
  if (close == std::string_view::npos) return {};
  const std::string_view inside = text.substr(1, close - 1);
  const std::size_t blank = inside.rfind(' ');
  if (blank == std::string_view::npos) return {};
  const std::string_view pid = inside.substr(blank + 1);
  if (!AllDigits(pid)) return {};
  return {std::string(inside.substr(0, blank)), std::string(pid), close + 2};
}

// The text from "from" to the first occurrence of stop, or to its end when stop is not in it.
std::string_view Until(std::string_view text, std::size_t from, std::string_view stop) {
  if (from > text.size()) return {};
  const std::size_t end = text.find(stop, from);
  return text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
}

// What follows "Quelldatei='" in a start line or a refusal; npos when it is not there.
std::size_t SourceAt(std::string_view note) {
  const std::size_t at = note.find(kSource);
  return at == std::string_view::npos ? at : at + kSource.size();
}

// Control characters made visible; a text longer than a log line can be (a block of NUL
// bytes that a power loss left) is cut.
std::string Visible(std::string_view text) {
  const bool cut = text.size() > support::kLogLineLimit;
  const std::string shown = support::EscapedControls(text.substr(0, support::kLogLineLimit));
  return cut ? shown + "..." : shown;
}

}  // namespace

std::string Run::Field(const std::string& name) const {
  const auto found = fields.find(name);
  return found == fields.end() ? "-" : found->second;
}

bool Run::Clean() const { return end == End::kSummary && Field("Exitcode") == "0"; }

// One line of the log: a message with its time stamp, or a line without one that continues
// the line before.
struct LogReader::Entry {
  std::string time;       // "" for a continuation
  std::string_view text;  // as it stands in the log
  Tag tag;                // of the run that wrote it, where the line names it
  bool note = false;      // a "Ladomat: " line
  std::string_view body;  // of a note: its text after the prefix and the tag
  bool complete = true;   // ended by its line break
};

void LogReader::Read(std::string_view content) {
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Physical(line, end != std::string_view::npos);
  }
  // A continuation never reaches into the next file.
  previous_ = -1;
}

void LogReader::Physical(std::string_view line, bool complete) {
  // A line cut off by a killed run is followed on the same line of the file by the next
  // message from its time stamp on.
  for (std::size_t next = NextStamp(line); next != std::string_view::npos; next = NextStamp(line)) {
    Physical(line.substr(0, next), false);
    line.remove_prefix(next);
  }
  Entry entry;
  entry.text = line;
  entry.complete = complete;
  if (!IsStamp(line)) {
    Logical(entry);
    return;
  }
  entry.time = std::string(line.substr(0, kStampSize));
  std::string_view message = line.substr(kStampSize + 1);
  entry.tag = ReadTag(message);
  message.remove_prefix(entry.tag.size);
  if (message.starts_with(kNotePrefix)) {
    entry.note = true;
    entry.body = message.substr(kNotePrefix.size());
    if (entry.tag.size == 0) {
      entry.tag = ReadTag(entry.body);
      entry.body.remove_prefix(entry.tag.size);
    }
  }
  Logical(entry);
}

void LogReader::Logical(const Entry& entry) {
  if (entry.time.empty()) {
    Attribute(entry, previous_);
    return;
  }
  previousTime_ = entry.time;
  const std::string_view body = entry.body;
  if (entry.note && entry.complete && body.starts_with(kStart)) {
    const std::string_view type = Until(body, kStart.size(), " Prozess=");
    const std::string_view pid = Until(body, kStart.size() + type.size() + 9, " ");
    if (AllDigits(pid)) return Start(entry, std::string(type), std::string(pid));
  }
  if (entry.note && entry.complete && body.starts_with(kEnd)) {
    const std::size_t last = body.rfind(" Prozess=");
    const std::string_view pid =
        last == std::string_view::npos ? std::string_view() : body.substr(last + 9);
    const std::size_t afterType = body.find(" Ergebnis=", kEnd.size());
    const std::string_view type = afterType == std::string_view::npos
                                      ? Until(body, kEnd.size(), " ")
                                      : body.substr(kEnd.size(), afterType - kEnd.size());
    if (AllDigits(pid)) return Summary(entry, std::string(type), std::string(pid));
  }
  if (entry.note && body.starts_with(kRefusal)) {
    return Refusal(entry, entry.tag.size > 0 ? entry.tag.type : "-",
                   entry.tag.size > 0 ? entry.tag.pid : "-");
  }
  Attribute(entry, Target(entry));
}

void LogReader::Attribute(const Entry& entry, long run) {
  if (run >= 0) {
    log_.runs[static_cast<std::size_t>(run)].lines.emplace_back(entry.text);
  } else {
    log_.unattributed.push_back({previousTime_, std::string(entry.text)});
  }
  previous_ = run;
}

// The run of a line that is neither a start nor a summary line.
long LogReader::Target(const Entry& entry) {
  if (entry.tag.size == 0) return Lone();
  long run = Find(entry.tag.pid);
  if (run < 0) {
    // A run whose start line is not in the log read (in the rotated old log).
    run = NewRun(entry, entry.tag.type, entry.tag.pid);
    open_[entry.tag.pid] = run;
    Count(run);
  }
  return run;
}

long LogReader::Find(const std::string& pid) const {
  const auto found = open_.find(pid);
  return found == open_.end() ? -1 : found->second;
}

long LogReader::NewRun(const Entry& entry, const std::string& type, const std::string& pid) {
  Run run;
  run.begin = entry.time;
  run.type = type.empty() ? "-" : type;
  run.pid = pid;
  log_.runs.push_back(std::move(run));
  return static_cast<long>(log_.runs.size()) - 1;
}

void LogReader::Start(const Entry& entry, const std::string& type, const std::string& pid) {
  long run = Find(pid);
  if (run < 0 || log_.runs[static_cast<std::size_t>(run)].started) {
    // A process id recurs only after its run ended: an open run of it was stopped.
    if (run >= 0) Uncount(run);
    run = NewRun(entry, type, pid);
    open_[pid] = run;
    Count(run);
  }
  // The task of a file type runs once at a time: a run of the type still open was stopped.
  const auto ofType = countedOfType_.find(log_.runs[static_cast<std::size_t>(run)].type);
  if (ofType != countedOfType_.end()) {
    const bool counted = ofType->second.contains(run);
    for (const long other : ofType->second) {
      if (other != run) counted_.erase(other);
    }
    ofType->second.clear();
    if (counted) ofType->second.insert(run);
  }
  Run& started = log_.runs[static_cast<std::size_t>(run)];
  started.started = true;
  // "Quelldatei='<path>' Arbeitsdatei='<path>'": a line cut inside the first path lacks the
  // second.
  const std::size_t from = SourceAt(entry.body);
  if (from != std::string_view::npos) {
    const std::size_t end = entry.body.find(kWorkAfterSource, from);
    started.sourceCut = end == std::string_view::npos;
    started.source = entry.body.substr(from, started.sourceCut ? end : end - from);
  }
  Attribute(entry, run);
}

void LogReader::Summary(const Entry& entry, const std::string& type, const std::string& pid) {
  long run = Find(pid);
  if (run < 0) {
    run = NewRun(entry, type, pid);  // its start line is not in the log read
  } else {
    open_.erase(pid);
    Uncount(run);
  }
  Run& ended = log_.runs[static_cast<std::size_t>(run)];
  ended.end = Run::End::kSummary;
  std::string_view fields = entry.body.substr(kEnd.size());
  const std::size_t afterType = fields.find(" Ergebnis=");
  fields.remove_prefix(afterType == std::string_view::npos ? fields.size() : afterType + 1);
  while (!fields.empty()) {
    const std::string_view field = Until(fields, 0, " ");
    fields.remove_prefix(std::min(fields.size(), field.size() + 1));
    const std::size_t equals = field.find('=');
    if (equals == std::string_view::npos) continue;
    ended.fields[std::string(field.substr(0, equals))] = std::string(field.substr(equals + 1));
  }
  Attribute(entry, run);
}

void LogReader::Refusal(const Entry& entry, const std::string& type, const std::string& pid) {
  const long stale = Find(pid);
  if (stale >= 0) {
    open_.erase(pid);
    Uncount(stale);
  }
  const long run = NewRun(entry, type, pid);
  Run& refused = log_.runs[static_cast<std::size_t>(run)];
  refused.end = Run::End::kRefused;
  // "... Quelldatei='<path>'" at its end: a line cut inside the path lacks the closing quote.
  const std::size_t from = SourceAt(entry.body);
  if (from != std::string_view::npos) {
    std::string_view source = entry.body.substr(from);
    refused.sourceCut = !entry.complete || !source.ends_with('\'');
    if (!refused.sourceCut) source.remove_suffix(1);
    refused.source = source;
  }
  Attribute(entry, run);
}

// The one open run that untagged lines go to; -1 when none or more than one is open.
long LogReader::Lone() const { return counted_.size() == 1 ? *counted_.begin() : -1; }

// An open run that untagged lines may go to.
void LogReader::Count(long run) {
  counted_.insert(run);
  countedOfType_[log_.runs[static_cast<std::size_t>(run)].type].insert(run);
}

// A run that ended, was stopped or whose process id started again: no untagged line is its.
void LogReader::Uncount(long run) {
  if (counted_.erase(run) == 0) return;
  const auto ofType = countedOfType_.find(log_.runs[static_cast<std::size_t>(run)].type);
  if (ofType != countedOfType_.end()) ofType->second.erase(run);
}

std::string SinceStamp(std::string_view given) {
  std::string stamp(given);
  if (stamp.size() == 10) stamp += " 00:00";
  if (stamp.size() == 16) stamp += ":00";
  return stamp.size() == kStampSize && IsTime(stamp) ? stamp : "";
}

namespace {

// The report's columns: title, width, right-aligned.
struct Column {
  const char* title;
  std::size_t width;
  bool right;
};
constexpr Column kColumns[] = {
    {"Beginn", 19, false},      {"Typ", 3, false},        {"Prozess", 7, true},
    {"Ergebnis", 14, false},    {"Exit", 4, true},        {"gelesen", 8, true},
    {"aktualisiert", 12, true}, {"eingefuegt", 10, true}, {"geloescht", 9, true},
    {"zko", 6, true},           {"fehlerhaft", 10, true}, {"Sekunden", 8, true},
    {"Quelldatei", 0, false},
};
constexpr const char* kCounts[] = {"aktualisiert", "eingefuegt", "geloescht", "zko"};

std::string Cells(const std::vector<std::string>& values) {
  std::string line;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Column& column = kColumns[i];
    const std::string pad(values[i].size() < column.width ? column.width - values[i].size() : 0,
                          ' ');
    if (i > 0) line += ' ';
    line += column.right ? pad + values[i] : values[i] + (i + 1 < values.size() ? pad : "");
  }
  return line;
}

std::string Result(const Run& run) {
  switch (run.end) {
    case Run::End::kSummary: {
      const std::string result = run.Field("Ergebnis");
      return result.empty() ? "-" : result;
    }
    case Run::End::kRefused:
      return "abgewiesen";
    case Run::End::kNone:
      break;
  }
  return "OHNE ENDE";
}

}  // namespace

std::string HeaderLine() {
  std::vector<std::string> titles;
  for (const Column& column : kColumns) titles.emplace_back(column.title);
  return Cells(titles);
}

std::string RunLine(const Run& run) {
  std::map<std::string, std::string> values;
  if (run.end == Run::End::kSummary) {
    values = run.fields;
    // An older version's summary line gave the counts of the last attempt whatever became of
    // them: unless it says "importiert", they were rolled back.
    if (!run.fields.contains("verworfen_aktualisiert") && run.Field("Ergebnis") != "importiert") {
      for (const char* name : kCounts) {
        if (!run.fields.contains(name)) continue;
        values[std::string("verworfen_") + name] = values[name];
        values[name] = "0";
      }
    }
  } else if (run.end == Run::End::kRefused) {
    values["Exitcode"] = "90";
  }
  auto value = [&](const std::string& name) {
    const auto found = values.find(name);
    return found == values.end() || found->second.empty() ? "-" : Visible(found->second);
  };
  std::string source = run.source.empty() ? "-" : Visible(run.source);
  if (run.sourceCut) source += "...";
  std::string line =
      Cells({run.begin, Visible(run.type), run.pid, Visible(Result(run)), value("Exitcode"),
             value("gelesen"), value("aktualisiert"), value("eingefuegt"), value("geloescht"),
             value("zko"), value("fehlerhaft"), value("Sekunden"), source});
  std::string discarded;
  for (const char* name : kCounts) {
    const std::string field = std::string("verworfen_") + name;
    const auto found = values.find(field);
    if (found == values.end() || found->second == "0") continue;
    discarded += (discarded.empty() ? "  " : " ") + field + "=" + Visible(found->second);
  }
  return line + discarded;
}

Report MakeReport(const Log& log, const ReportOptions& options) {
  Report report;
  std::string& text = report.text;
  long shown = 0;
  long clean = 0;
  long unended = 0;
  for (const Run& run : log.runs) {
    if (run.begin < options.since) continue;
    if (shown++ == 0) text += HeaderLine() + "\n";
    text += RunLine(run) + "\n";
    if (run.Clean()) ++clean;
    if (run.end == Run::End::kNone) ++unended;
    if (!options.messages) continue;
    for (const std::string& line : run.lines) text += "    " + Visible(line) + "\n";
  }
  const std::string since = options.since.empty() ? "" : " seit " + options.since;
  if (shown == 0) {
    text += "Keine Laeufe im Protokoll" + since + ".\n";
  } else {
    text += "Laeufe" + since + ": " + std::to_string(shown) +
            ", mit Exitcode 0: " + std::to_string(clean) +
            ", fehlgeschlagen: " + std::to_string(shown - clean - unended) +
            ", OHNE ENDE: " + std::to_string(unended) + "\n";
  }
  report.exitCode = clean == shown ? 0 : 1;
  if (!options.messages) return report;
  std::string lines;
  for (const Line& line : log.unattributed) {
    if (line.time < options.since) continue;
    lines += "    " + Visible(line.text) + "\n";
  }
  if (!lines.empty()) text += "Zeilen ohne Lauf:\n" + lines;
  return report;
}

namespace {

// A text from the log as a status line may hold it: printable ASCII, every other byte and the
// '|' that opens the performance data as \xNN.
std::string Ascii(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '|') {
      plain += c;
      continue;
    }
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned>(byte));
    plain += hex.data();
  }
  return plain;
}

// What a run that began in the window says for the status.
enum class Verdict { kClean, kWaits, kFailed, kUnended };

Verdict VerdictOf(const Run& run) {
  switch (run.end) {
    case Run::End::kNone:
      return Verdict::kUnended;
    case Run::End::kRefused:
      return Verdict::kWaits;
    case Run::End::kSummary:
      break;
  }
  const std::string code = run.Field("Exitcode");
  if (code == "0") return Verdict::kClean;
  return code == "90" || code == "95" ? Verdict::kWaits : Verdict::kFailed;
}

// The sum of a count of the summary lines; a value that is no count is left out, a sum beyond
// the largest number stays there.
class Sum {
 public:
  void Add(const std::string& value) {
    unsigned long long number = 0;
    const char* end = value.data() + value.size();
    const auto [at, error] = std::from_chars(value.data(), end, number);
    if (error != std::errc() || at != end) return;
    constexpr unsigned long long kMost = std::numeric_limits<unsigned long long>::max();
    total_ = number > kMost - total_ ? kMost : total_ + number;
  }
  std::string Text() const { return std::to_string(total_); }

 private:
  unsigned long long total_ = 0;
};

// Distinct items in the order of their first appearance, for the status line: the first
// kShown of them, and how many more there are, so that the line stays short whatever a log
// holds.
class Distinct {
 public:
  static constexpr std::size_t kShown = 10;
  void Add(std::string item) {
    if (seen_.insert(item).second) items_.push_back(std::move(item));
  }
  bool Has(const std::string& item) const { return seen_.contains(item); }
  bool empty() const { return items_.empty(); }
  std::string Text() const {
    std::string text;
    for (std::size_t i = 0; i < items_.size() && i < kShown; ++i) {
      text += (i == 0 ? "" : ", ") + items_[i];
    }
    if (items_.size() > kShown) text += " und " + std::to_string(items_.size() - kShown) + " weitere";
    return text;
  }

 private:
  std::vector<std::string> items_;
  std::set<std::string> seen_;
};

constexpr const char* kStatusWords[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

}  // namespace

Status MakeStatus(const Log& log, const MonitorOptions& options) {
  long runs = 0;
  long failed = 0;
  long unended = 0;
  long running = 0;
  Distinct failures;   // "<T> <exit code>"
  Distinct unendedOf;  // file types
  Distinct runningOf;  // file types
  Distinct seen;       // file types with a run in the window
  Sum deleted;
  Sum seconds;
  int code = kStatusOk;
  for (const Run& run : log.runs) {
    if (run.begin < options.since) continue;
    ++runs;
    seen.Add(run.type);
    deleted.Add(run.Field("geloescht"));
    seconds.Add(run.Field("Sekunden"));
    const Verdict verdict = VerdictOf(run);
    if (verdict == Verdict::kUnended && !options.running.empty() &&
        run.begin >= options.running) {
      ++running;
      runningOf.Add(Ascii(run.type));
    } else if (verdict == Verdict::kUnended) {
      ++unended;
      unendedOf.Add(Ascii(run.type));
      code = kStatusCritical;
    } else if (verdict != Verdict::kClean) {
      ++failed;
      const std::string exitCode = run.end == Run::End::kRefused ? "90" : run.Field("Exitcode");
      failures.Add(Ascii(run.type) + " " + Ascii(exitCode.empty() ? "-" : exitCode));
      code = std::max(code, verdict == Verdict::kWaits ? int{kStatusWarning} : int{kStatusCritical});
    }
  }
  Distinct missing;
  for (const std::string& type : options.expected) {
    if (!seen.Has(type)) missing.Add(Ascii(type));
  }
  if (!missing.empty()) code = kStatusCritical;

  std::string text = std::to_string(runs) + (runs == 1 ? " Lauf, " : " Laeufe, ") +
                     std::to_string(failed) + " fehlgeschlagen";
  if (!failures.empty()) text += " (" + failures.Text() + ")";
  text += ", " + std::to_string(unended) + " ohne Ende";
  if (!unendedOf.empty()) text += " (" + unendedOf.Text() + ")";
  if (running > 0) {
    text += ", " + std::to_string(running) + (running == 1 ? " laeuft (" : " laufen (") +
            runningOf.Text() + ")";
  }
  if (!missing.empty()) text += ", erwartet ohne Lauf: " + missing.Text();
  const std::string performance =
      "laeufe=" + std::to_string(runs) + " fehlgeschlagen=" + std::to_string(failed) +
      " ohne_ende=" + std::to_string(unended) + " geloescht=" + deleted.Text() +
      " sekunden=" + seconds.Text();
  return {std::string("LADOMAT ") + kStatusWords[code] + " - " + text + " | " + performance,
          code};
}

Status UnknownStatus(std::string_view reason) {
  return {"LADOMAT UNKNOWN - " + Ascii(reason), kStatusUnknown};
}

std::string StampBefore(std::time_t now, long seconds) {
  return support::LocalTimeText(now - static_cast<std::time_t>(seconds));
}

}  // namespace logreport
