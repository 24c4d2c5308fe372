#include "support/Env.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#if defined(_WIN32)
#include <process.h>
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

}  // namespace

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
