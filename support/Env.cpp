#include "support/Env.h"

#include <chrono>
#include <cstdlib>
#include <thread>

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

double WaitScale() {
  std::string text;
  if (!GetEnvVar("LADOMAT_WAIT_SCALE", text) || text.empty()) return 1.0;
  char* end = nullptr;
  double scale = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(scale >= 0.0)) return 1.0;
  return scale;
}

}  // namespace

Env& CurrentEnv() { return g_env != nullptr ? *g_env : SystemInstance(); }

ScopedEnv::ScopedEnv(Env& env) : previous_(g_env) { g_env = &env; }
ScopedEnv::~ScopedEnv() { g_env = previous_; }

void Wait(int seconds) { CurrentEnv().SleepSeconds(seconds * WaitScale()); }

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
