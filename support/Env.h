// The one seam between the system and the clock, the waits and the files of the machine.
//
// The run waits 10 seconds between attempts and the database session 60 seconds after a
// failed reconnect; the log stamps every line with the local time; the work file is renamed
// and read. All of it goes through the current Env, which tests replace to run without real
// time, or wrap to make a read, an open or a rename fail on demand.
#pragma once

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace support {

// A file opened for reading, read in pieces from its start.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to size bytes into buffer; the count read, 0 at the end of the file. A read
  // that fails returns what it read before the failure and sets error (an errno value).
  virtual std::size_t Read(char* buffer, std::size_t size, int& error) = 0;
  // Back to the start of the file; false, with error set, when that fails.
  virtual bool Rewind(int& error) = 0;
};

class Env {
 public:
  virtual ~Env() = default;
  // Current wall-clock time.
  virtual std::time_t Now() = 0;
  // Blocks for the given number of seconds (already scaled).
  virtual void SleepSeconds(double seconds) = 0;
  // Opens path for reading, as binary bytes; nullptr, with error set (an errno value, EISDIR
  // for a folder), when it does not open. The machine's files unless overridden.
  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& path, int& error);
  // Renames from to to, replacing a file named to in the same step and leaving it as it was
  // when the rename fails; "" or the system's reason (the common Windows errors in the words
  // of their errno on Linux, so that both builds log them alike).
  virtual std::string RenameFile(const std::string& from, const std::string& to);
};

// The machine's own files: what Env's file calls do unless a test overrides them.
std::unique_ptr<ReadableFile> OpenSystemFile(const std::string& path, int& error);
std::string RenameSystemFile(const std::string& from, const std::string& to);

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
