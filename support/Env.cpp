#include "support/Env.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include "support/Text.h"
#include "support/TextFile.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace support {
namespace {

class SystemEnv final : public Env {
 public:
  std::time_t Now() override { return std::time(nullptr); }
  void SleepSeconds(double seconds) override {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
};

SystemEnv& SystemInstance() {
  static SystemEnv env;
  return env;
}

Env* g_env = nullptr;

#if defined(_WIN32)
// The reason for a failed move. The common ones read as their errno text does on Linux, so
// that both builds log the same words for them; any other one in the system's own words.
std::string WindowsErrorText(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return SystemErrorText(ENOENT);
    case ERROR_ACCESS_DENIED:
      return SystemErrorText(EACCES);
    default:
      break;
  }
  char* text = nullptr;
  const DWORD size = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string reason = size > 0 && text != nullptr ? std::string(text, size) : std::string();
  if (text != nullptr) LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == ' ' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "Windows-Fehler " + std::to_string(error) : reason;
}
#endif

}  // namespace

std::unique_ptr<ReadableFile> OpenSystemFile(const std::string& path, int& error) {
  error = 0;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = EISDIR;
    return nullptr;
  }
  errno = 0;
  UniqueFile file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = errno != 0 ? errno : ENOENT;
    return nullptr;
  }
  return ReadableStdioFile(std::move(file));
}

std::string RenameSystemFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  // Replaces the earlier file in the same step, and only when the move succeeds.
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0) return "";
  return WindowsErrorText(GetLastError());
#else
  // rename replaces an existing file in one step, and leaves it when it fails.
  if (std::rename(from.c_str(), to.c_str()) == 0) return "";
  return SystemErrorText(errno);
#endif
}

std::unique_ptr<ReadableFile> Env::OpenForReading(const std::string& path, int& error) {
  return OpenSystemFile(path, error);
}

std::string Env::RenameFile(const std::string& from, const std::string& to) {
  return RenameSystemFile(from, to);
}

long ProcessId() {
#if defined(_WIN32)
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(getpid());
#endif
}

bool ReadWaitScale(double& scale) {
  scale = 1.0;
  std::string text;
  if (!GetEnvVar(kWaitScaleVariable, text) || text.empty()) return true;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The comparisons are false for NaN; infinity and anything above the bound would
  // overflow the conversion of the wait into the clock's ticks.
  if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || !(value >= 0.0) ||
      !(value <= kMaxWaitScale)) {
    return false;
  }
  scale = value;
  return true;
}

Env& CurrentEnv() { return g_env != nullptr ? *g_env : SystemInstance(); }

ScopedEnv::ScopedEnv(Env& env) : previous_(g_env) { g_env = &env; }
ScopedEnv::~ScopedEnv() { g_env = previous_; }

void Wait(int seconds) {
  double scale = 1.0;
  ReadWaitScale(scale);
  CurrentEnv().SleepSeconds(seconds * scale);
}

bool GetEnvVar(const char* name, std::string& value) {
  const char* v = std::getenv(name);
  if (v == nullptr) return false;
  value = v;
  return true;
}

std::string NativePath(std::string_view backslashPath) {
  std::string path(backslashPath);
#if !defined(_WIN32)
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

}  // namespace support
