// The one seam between the system and the clock, the waits and the files of the machine.
//
// The run waits 10 seconds between attempts and the database session 60 seconds after a
// failed reconnect; the log stamps every line with the local time. Every file that the
// program and its tools open, read, write, rename, remove or examine (the source and the work
// file, the configuration and key files, the log and its rotation, the files of
// ladomat_check and ladomat_crypt) goes through the current Env, which tests replace to run
// without real time, or wrap to make a file call fail on demand (support/FileFaults.h).
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace support {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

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

// A file opened for appending text (the log).
class AppendableFile {
 public:
  virtual ~AppendableFile() = default;
  // Appends text at the end of the file, "\n" as the platform's line break, and flushes it;
  // 0 or the errno value of the failure.
  virtual int Append(std::string_view text) = 0;
  // The size of the file in bytes; -1 where it has none (a device, a pipe).
  virtual long long Size() = 0;
};

// What a path names, as the system sees it.
enum class FileKind {
  kNone,     // nothing there (or a link to nothing)
  kRegular,  // a regular file, after links are followed
  kFolder,
  kOther,    // a FIFO, a device, a socket
};

struct FileStatus {
  int error = 0;                 // the errno value of an examination that failed, else 0
  bool named = false;            // something has the name, a link to nothing included
  bool link = false;             // the name is a symbolic link
  FileKind kind = FileKind::kNone;  // what the name leads to, links followed
  std::filesystem::perms permissions = std::filesystem::perms::unknown;
};

class Env {
 public:
  virtual ~Env() = default;
  // Current wall-clock time.
  virtual std::time_t Now() = 0;
  // Blocks for the given number of seconds (already scaled).
  virtual void SleepSeconds(double seconds) = 0;
  // Opens path for reading, as binary bytes, without ever waiting for it: only a regular file
  // opens (after links are followed). nullptr, with error set, when it does not open: an
  // errno value, EISDIR for a folder, kNotRegularFile for a FIFO, a device or a socket. The
  // machine's files unless overridden.
  virtual std::unique_ptr<ReadableFile> OpenForReading(const std::string& path, int& error);
  // Renames from to to, replacing a file named to in the same step and leaving it as it was
  // when the rename fails; "" or the system's reason (the common Windows errors in the words
  // of their errno on Linux, so that both builds log them alike).
  virtual std::string RenameFile(const std::string& from, const std::string& to);
  // Opens path for appending text, created where it is missing, without ever waiting for it
  // (a FIFO without a reader does not open); nullptr, with error set, when it does not open.
  virtual std::unique_ptr<AppendableFile> OpenForAppending(const std::string& path, int& error);
  // What path names; error is set where the system cannot tell (ENOENT is no error: nothing
  // has the name).
  virtual FileStatus Examine(const std::string& path);
  // Whether both paths name the same file; false where either cannot be examined.
  virtual bool SameFile(const std::string& a, const std::string& b);
  // Writes content as the whole of the file at path, created with the given permissions before
  // anything is written (or emptied, when it is there), and flushed to the disk; "" or the
  // system's reason.
  virtual std::string WriteWholeFile(const std::string& path, std::string_view content,
                                     std::filesystem::perms permissions);
  // Removes the file at path; "" (also when nothing had the name) or the system's reason.
  virtual std::string RemoveFile(const std::string& path);
};

// The machine's own files: what Env's file calls do unless a test overrides them.
std::unique_ptr<ReadableFile> OpenSystemFile(const std::string& path, int& error);
std::string RenameSystemFile(const std::string& from, const std::string& to);
std::unique_ptr<AppendableFile> AppendSystemFile(const std::string& path, int& error);
FileStatus ExamineSystemFile(const std::string& path);

// A readable file over an open stdio stream (a file, or a stream over memory).
std::unique_ptr<ReadableFile> ReadableStdioFile(UniqueFile file);

// Reads the whole file at path through the current Env into content; 0, or the error value
// of the open or the read (as OpenForReading gives it).
int ReadWholeFile(const std::string& path, std::string& content);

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
