// The one seam between the system and the clock and waits of the machine.
//
// The run waits 10 seconds between attempts and the database session 60 seconds after a
// failed reconnect; the log stamps every line with the local time. All of it goes through
// the current Env, which tests replace to run without real time.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace support {

class Env {
 public:
  virtual ~Env() = default;
  // Current wall-clock time.
  virtual std::time_t Now() = 0;
  // Blocks for the given number of seconds (already scaled).
  virtual void SleepSeconds(double seconds) = 0;
};

// The process's Env; the real clock and sleeps unless a test installed another.
Env& CurrentEnv();

// Installs env for the lifetime of the guard and restores the previous one afterwards.
class ScopedEnv {
 public:
  explicit ScopedEnv(Env& env);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  Env* previous_;
};

// The factor LADOMAT_WAIT_SCALE on every wait: a decimal number from 0 (no waiting) to
// kMaxWaitScale; unset or empty means 1.
inline constexpr const char* kWaitScaleVariable = "LADOMAT_WAIT_SCALE";
inline constexpr double kMaxWaitScale = 100;

// Reads LADOMAT_WAIT_SCALE into scale. False, with scale 1, for a value that is not a finite
// number from 0 to kMaxWaitScale (text after the number, "inf", "nan", negative, too large).
bool ReadWaitScale(double& scale);

// Waits the given number of seconds, multiplied by LADOMAT_WAIT_SCALE. A value that
// ReadWaitScale refuses counts as 1 here; the run refuses it before it connects.
void Wait(int seconds);

// The id of this process, as the system's process list shows it.
long ProcessId();

// Value of an environment variable, or nullopt-like empty result with found=false.
bool GetEnvVar(const char* name, std::string& value);

// Turns one of the system's fixed relative paths, written with backslashes, into a path of
// this platform (the separators of the platform in place of the backslashes).
std::string NativePath(std::string_view backslashPath);

}  // namespace support
