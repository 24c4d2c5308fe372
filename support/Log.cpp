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
  std::string label;           // "[<type> <pid>]" of the run, or empty
  bool tagLines = false;       // every line starts with the label
};

LogState& State() {
  static LogState state;
  return state;
}

std::string TimeStamp() {
  std::time_t now = CurrentEnv().Now();
  std::tm local{};
#if defined(_WIN32)
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
  return text.data();
}

// Text mode: "\n" becomes the platform's line break.
UniqueFile OpenForAppend(const std::string& path) {
  return UniqueFile(std::fopen(path.c_str(), "a"));
}

}  // namespace

void SetLogPaths(std::string logPath, std::string oldLogPath) {
  State().logPath = std::move(logPath);
  State().oldLogPath = std::move(oldLogPath);
  State().fallbackNoted = false;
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
  State().label = "[" + std::string(fileType) + " " + std::to_string(processId) + "]";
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
  line += text;
  return line;
}

void WriteNote(std::string_view text) { WriteLog(NoteLine(text)); }

std::string EscapedControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte != 127) {
      shown += c;
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    }
  }
  return shown;
}

void WriteLog(std::string_view rawMessage) {
  LogState& state = State();
  std::string tagged;
  if (state.tagLines && !state.label.empty()) {
    tagged = state.label + " ";
    tagged += rawMessage;
  }
  const std::string_view message = tagged.empty() ? rawMessage : std::string_view(tagged);
  if (state.debug) {
    std::ostream& out = state.console != nullptr ? *state.console : std::cout;
    out << message << '\n';
    out.flush();
    return;
  }
  UniqueFile file = OpenForAppend(state.logPath);
  const int openError = errno;
  std::string line = TimeStamp();
  line += ' ';
  line += message;
  if (line.size() > kLogLineLimit) line.resize(kLogLineLimit);
  line += '\n';
  if (!file) {
    // A run that cannot log (started in the wrong folder, or without the right to write the
    // log folder) still says why it ended: on standard error, once naming the log file.
    if (!state.fallbackNoted) {
      std::cerr << "Logdatei '" << state.logPath
                << "' kann nicht geoeffnet werden: " << std::strerror(openError)
                << "; Meldungen folgen auf der Standardfehlerausgabe\n";
      state.fallbackNoted = true;
    }
    std::cerr << line << std::flush;
    return;
  }
  std::fwrite(line.data(), 1, line.size(), file.get());
  std::fflush(file.get());
  long size = std::ftell(file.get());
  if (size > 0 && static_cast<std::uint64_t>(size) > kLogSizeLimit) {
    file.reset();
    std::remove(state.oldLogPath.c_str());
    std::rename(state.logPath.c_str(), state.oldLogPath.c_str());
    file = OpenForAppend(state.logPath);
  }
}

void LogMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string message = VFormatMessage(format, args);
  va_end(args);
  WriteLog(message);
}

}  // namespace support
