// Shared test fixtures: temporary directories, files, environment variables, a fake clock.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/Env.h"

namespace testing_support {

// A fresh directory below the system's temp directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
bool FileExists(const std::string& path);

// Sets (or, with unset, removes) an environment variable for the lifetime of the guard.
class ScopedEnvVar {
 public:
  ScopedEnvVar(const char* name, const char* value);  // value nullptr: unset
  ~ScopedEnvVar();
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

 private:
  std::string name_;
  bool had_;
  std::string old_;
};

// A clock that stands still and sleeps that only get recorded; installed while it lives.
class FakeEnv : public support::Env {
 public:
  FakeEnv();
  std::time_t Now() override { return now; }
  void SleepSeconds(double seconds) override { sleeps.push_back(seconds); }

  std::time_t now;
  std::vector<double> sleeps;

 private:
  support::ScopedEnv scope_;
};

// The lines of a log without their time stamps (a continuation line has none) and without
// the CR of a CR LF line break.
std::vector<std::string> LogLinesOf(const std::string& logText);

// Splits a list of an SQL text (the columns or values of a statement, the items of a CREATE
// TABLE) at the commas outside parentheses and quotes, each part without the blanks around it.
std::vector<std::string> SplitTopLevel(std::string_view text);
// Whether a message is the start line or the summary line that frame every run.
bool IsRunFrameLine(const std::string& message);
// The messages of a log: its lines as LogLinesOf gives them, without the start and summary
// lines of the runs (tests of their own check those), the process id of each run's label in
// its notes replaced by "<pid>" ("Ladomat: [20P <pid>] ...").
std::vector<std::string> LogMessagesOf(const std::string& logText);
std::string WithoutProcessId(std::string message);

// Points the run log at a file in a temp directory and restores console and mode after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string Text() const;                   // the log file's content, "" if none
  std::vector<std::string> Messages() const;  // LogMessagesOf the log
  std::vector<std::string> Lines() const;     // LogLinesOf the log
  const std::string& logPath() const { return log_; }
  const std::string& oldLogPath() const { return old_; }

 private:
  TempDir dir_;
  std::string log_;
  std::string old_;
};

// A file type argument that no file type can take, whatever types are registered: a type code
// is three upper-case letters or digits (import::IsTypeCode), and "_" is neither.
inline constexpr const char* kNoFileType = "X_Z";

// Where the program and the project's files are.
std::string SourceDir();
std::string BinaryDir();

}  // namespace testing_support
