#include "support/Log.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>

#include "support/Env.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace support {
namespace {

struct LogState {
  std::string logPath = NativePath(kLogPath);
  std::string oldLogPath = NativePath(kOldLogPath);
  bool debug = false;
  std::ostream* console = nullptr;
  bool fallbackNoted = false;  // the log file could not be opened; said so on stderr
  bool rotationFailureNoted = false;  // a rotation failed; said so in the log
  std::string label;           // "[<type> <pid>]" of the run, or empty
  bool tagLines = false;       // every line starts with the label
};

LogState& State() {
  static LogState state;
  return state;
}

std::string TimeStamp() { return LocalTimeText(CurrentEnv().Now()); }

// A run that cannot log (started in the wrong folder, without the right to write the log
// folder, a full disk) still says why it ended: on standard error, once naming the log file.
void WriteToStandardError(LogState& state, const char* what, int error, const std::string& line) {
  if (!state.fallbackNoted) {
    std::cerr << "Logdatei '" << state.logPath << "' kann nicht " << what
              << " werden: " << SystemErrorText(error)
              << "; Meldungen folgen auf der Standardfehlerausgabe\n";
    state.fallbackNoted = true;
  }
  std::cerr << line << std::flush;
}

// Above its limit the log becomes the old log, which it replaces in the same step, and a new
// empty log starts. When the rename fails the log goes on growing, and says so once.
void Rotate(LogState& state) {
  const std::string reason = CurrentEnv().RenameFile(state.logPath, state.oldLogPath);
  if (reason.empty()) {
    int error = 0;
    (void)CurrentEnv().OpenForAppending(state.logPath, error);
    return;
  }
  if (state.rotationFailureNoted) return;
  state.rotationFailureNoted = true;
  WriteNote("Die Logdatei '" + state.logPath + "' kann nicht in '" + state.oldLogPath +
            "' umbenannt werden: " + reason + "; sie waechst weiter.");
}

}  // namespace

std::string LocalTimeText(std::time_t time) {
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &time);
#else
  localtime_r(&time, &local);
#endif
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  return text.data();
}

void SetLogPaths(std::string logPath, std::string oldLogPath) {
  State().logPath = std::move(logPath);
  State().oldLogPath = std::move(oldLogPath);
  State().fallbackNoted = false;
  State().rotationFailureNoted = false;
}

void SetDebugMode(bool on) { State().debug = on; }
bool DebugMode() { return State().debug; }
void SetConsole(std::ostream* console) { State().console = console; }

bool ReadLogTag(bool& on) {
  on = false;
  std::string text;
  if (!GetEnvVar(kLogTagVariable, text) || text.empty() || text == "0") return true;
  if (text != "1") return false;
  on = true;
  return true;
}

void SetRunLabel(std::string_view fileType, long processId, bool tagLines) {
  State().label = "[" + ShownWord(fileType) + " " + std::to_string(processId) + "]";
  State().tagLines = tagLines;
}

void ClearRunLabel() {
  State().label.clear();
  State().tagLines = false;
}

std::string RunLabel() { return State().label; }

std::string NoteLine(std::string_view text) {
  const LogState& state = State();
  std::string line(kNotePrefix);
  if (!state.label.empty() && !state.tagLines) line += state.label + " ";
  line += EscapedControls(text);
  return line;
}

void WriteNote(std::string_view text) { WriteLog(NoteLine(text)); }

namespace {

// Appends c to shown as \r, \n, \t or \xNN.
void AppendEscaped(std::string& shown, char c) {
  if (c == '\r') {
    shown += "\\r";
  } else if (c == '\n') {
    shown += "\\n";
  } else if (c == '\t') {
    shown += "\\t";
  } else {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
  }
}

}  // namespace

std::string EscapedControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown += c;
    } else {
      AppendEscaped(shown, c);
    }
  }
  return shown;
}

std::string ShownWord(std::string_view text) {
  if (text.empty()) return "''";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 32 && byte < 127) {
      shown += c;
    } else {
      AppendEscaped(shown, c);
    }
  }
  return shown;
}

void WriteLog(std::string_view rawMessage) {
  LogState& state = State();
  // With the tag on, every line of the message carries it: a message that quotes a record
  // with its line break goes on over a second line, which a search for the tag finds too.
  std::string tagged;
  if (state.tagLines && !state.label.empty()) {
    const std::string tag = state.label + " ";
    tagged = tag;
    for (char c : rawMessage) {
      tagged += c;
      if (c == '\n') tagged += tag;
    }
  }
  const std::string_view message = tagged.empty() ? rawMessage : std::string_view(tagged);
  if (state.debug) {
    std::ostream& out = state.console != nullptr ? *state.console : std::cout;
    out << message << '\n';
    out.flush();
    return;
  }
  int error = 0;
  std::unique_ptr<AppendableFile> file = CurrentEnv().OpenForAppending(state.logPath, error);
  std::string line = TimeStamp();
  line += ' ';
  line += message;
  if (line.size() > kLogLineLimit) line.resize(kLogLineLimit);
  line += '\n';
  if (!file) {
    WriteToStandardError(state, "geoeffnet", error, line);
    return;
  }
  if (const int failed = file->Append(line); failed != 0) {
    WriteToStandardError(state, "geschrieben", failed, line);
    return;
  }
  const long long size = file->Size();
  file.reset();
  if (size > 0 && static_cast<std::uint64_t>(size) > kLogSizeLimit) Rotate(state);
}

void LogMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string message = VFormatMessage(format, args);
  va_end(args);
  WriteLog(message);
}

}  // namespace support
