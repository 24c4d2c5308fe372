#include "support/Log.h"

#include <array>
#include <cstdarg>
#include <cstdio>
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
}

void SetDebugMode(bool on) { State().debug = on; }
bool DebugMode() { return State().debug; }
void SetConsole(std::ostream* console) { State().console = console; }

void WriteLog(std::string_view message) {
  LogState& state = State();
  if (state.debug) {
    std::ostream& out = state.console != nullptr ? *state.console : std::cout;
    out << message << '\n';
    out.flush();
    return;
  }
  UniqueFile file = OpenForAppend(state.logPath);
  if (!file) return;
  std::string line = TimeStamp();
  line += ' ';
  line += message;
  if (line.size() > kLogLineLimit) line.resize(kLogLineLimit);
  line += '\n';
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
