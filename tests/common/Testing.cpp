/*
 * Test helpers for files, environment and logs. TempDir makes a uniquely named directory under the
 * system temp directory and removes it with its contents when it is destroyed. ScopedEnvVar
 * restores a variable's earlier state when it goes out of scope. LogCapture points the log at a
 * TempDir and then reads it back. Messages passes the file's text through LogLinesOf, which drops
 * time stamps; then through a filter that removes the start and end lines of each run; then
 * through WithoutProcessId.
 */
#include "tests/common/Testing.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "support/Log.h"

namespace fs = std::filesystem;

namespace testing_support {

// create_directory reports false for a name that already exists, so a taken name just leads to
// another candidate. The counter keeps candidates from one process apart even when the random
// numbers repeat.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  for (;;) {
    fs::path candidate = fs::temp_directory_path() /
                         ("ladomat-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

// A file that cannot be opened gives an empty string, because the copy then inserts no characters.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

// The old value is copied into old_ before setenv runs, since the pointer from getenv may not
// survive a change to the variable.
ScopedEnvVar::ScopedEnvVar(const char* name, const char* value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  if (had_) old_ = old;
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnvVar::~ScopedEnvVar() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

FakeEnv::FakeEnv() : now(1765700000), scope_(*this) {}

// dir_ is declared before log_ and old_, so the directory exists before their paths are built from
// it.
LogCapture::LogCapture() : log_(dir_ / "ladomat.log"), old_(dir_ / "ladomat.old") {
  support::SetLogPaths(log_, old_);
  support::SetDebugMode(false);
}

LogCapture::~LogCapture() {
  support::SetDebugMode(false);
  support::SetConsole(nullptr);
  support::SetLogPaths(support::NativePath(support::kLogPath),
                       support::NativePath(support::kOldLogPath));
}

std::string LogCapture::Text() const { return ReadFile(log_); }

std::vector<std::string> LogCapture::Messages() const { return LogMessagesOf(Text()); }
std::vector<std::string> LogCapture::Lines() const { return LogLinesOf(Text()); }

std::vector<std::string> LogLinesOf(const std::string& logText) {
  std::vector<std::string> messages;
  std::istringstream in(logText);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a log written on Windows
    // "YYYY-MM-DD HH:MM:SS " is 20 characters; a continuation line has no stamp.
    bool stamped = line.size() >= 20 && line[4] == '-' && line[10] == ' ' && line[19] == ' ';
    // Only a line with the stamp's separators at positions 4, 10 and 19 loses its first 20
    // characters. Any other line is kept whole.
    messages.push_back(stamped ? line.substr(20) : line);
  }
  return messages;
}

// Example: "a, f(b,c), 'x,y'" gives "a", "f(b,c)" and "'x,y'". Quotes switch off the tracking of
// parentheses and commas. Empty text gives one empty part.
std::vector<std::string> SplitTopLevel(std::string_view text) {
  std::vector<std::string> parts(1);
  int depth = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '\'') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    if (!quoted && c == ')') --depth;
    if (!quoted && depth == 0 && c == ',') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  for (std::string& part : parts) {
    // A part of blanks only is emptied by the first erase; the second then erases from 0, which
    // leaves it empty.
    part.erase(0, part.find_first_not_of(" \t\r\n"));
    part.erase(part.find_last_not_of(" \t\r\n") + 1);
  }
  return parts;
}

bool IsRunFrameLine(const std::string& message) {
  // rfind with position 0 only tests for a prefix.
  return message.rfind("Ladomat: Start ", 0) == 0 || message.rfind("Ladomat: Ende ", 0) == 0;
}

std::string WithoutProcessId(std::string message) {
  // "Ladomat: [20P 4711] ..." -> "Ladomat: [20P <pid>] ..."
  static const std::regex label(R"(^Ladomat: \[(\S+) [0-9]+\] )");
  // The pattern is anchored at the start and only the first match is replaced, so a later
  // bracketed number in the message stays as it is.
  return std::regex_replace(message, label, "Ladomat: [$1 <pid>] ",
                            std::regex_constants::format_first_only);
}

std::vector<std::string> LogMessagesOf(const std::string& logText) {
  std::vector<std::string> messages = LogLinesOf(logText);
  messages.erase(std::remove_if(messages.begin(), messages.end(), IsRunFrameLine),
                 messages.end());
  for (std::string& message : messages) message = WithoutProcessId(std::move(message));
  return messages;
}

// Both macros are defined by the build.
std::string SourceDir() { return LADOMAT_SOURCE_DIR; }
std::string BinaryDir() { return LADOMAT_BINARY_DIR; }

}  // namespace testing_support
