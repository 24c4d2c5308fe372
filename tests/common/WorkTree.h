// A working tree laid out as an installation has it, for running the program end to end:
//
//   <root>/Files/Quarvelin.Ini        configuration file, values encrypted under kKey
//   <root>/Quarvelin_php/log/         the run log
//   <root>/Ladomat/bin/               the working directory of the program
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/Process.h"
#include "tests/common/Testing.h"

namespace testing_support {

// How a working tree starts the program: the command that comes before the program's
// arguments, and environment settings that it needs.
struct Program {
  std::vector<std::string> command;
  std::map<std::string, std::string> env;
};

// The Linux build of this build directory.
Program NativeProgram();

class WorkTree {
 public:
  static constexpr const char* kKey = "QWERTYU";

  explicit WorkTree(Program program = NativeProgram());

  // Writes the configuration file with these plain values (an empty value leaves its
  // record out).
  void WriteConfig(const std::string& login, const std::string& password,
                   const std::string& dbSystem, const std::string& net);

  // Puts a file into the working directory; returns its path.
  std::string Put(const std::string& name, const std::string& content) const;
  std::string Path(const std::string& name) const;  // of a file in the working directory

  struct Result {
    int exitCode;
    std::string output;  // standard output and error
  };
  // Runs the program (build/Ladomat_Oracle unless the tree was given another) in the working
  // directory with LADOMAT_KEY=kKey, LADOMAT_WAIT_SCALE=0 and the given further environment
  // ("NAME" -> value), standard input empty. A run that does not end within five minutes is
  // killed and has the exit code -1, as one that a signal ended.
  Result Run(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}) const;
  // Starts the program as Run does and returns at once; its output goes to OutputPath().
  std::unique_ptr<Process> Start(const std::vector<std::string>& args,
                                 const std::map<std::string, std::string>& env = {}) const;
  std::string OutputPath() const { return root_ + "/program.out"; }

  std::string LogText() const;
  std::vector<std::string> LogMessages() const;  // without time stamps
  const std::string& root() const { return root_; }
  std::string LogPath() const { return log_; }

 private:
  Program program_;
  TempDir dir_;
  std::string root_;
  std::string bin_;
  std::string log_;
};

// An embedded database made from the stand-in schema.
class SqliteDb {
 public:
  SqliteDb();
  ~SqliteDb();
  SqliteDb(const SqliteDb&) = delete;
  SqliteDb& operator=(const SqliteDb&) = delete;

  const std::string& path() const { return path_; }
  std::string Setting() const { return "sqlite:" + path_; }  // for LADOMAT_DB

  // Runs SQL; fails the current test on an error.
  void Exec(const std::string& sql) const;
  // Rows of a query, each value as text, NULL as "<NULL>".
  std::vector<std::vector<std::string>> Rows(const std::string& sql) const;
  // Rows of a query, each value as text, NULL as no value.
  std::vector<std::vector<std::optional<std::string>>> Values(const std::string& sql) const;

 private:
  TempDir dir_;
  std::string path_;
};

// Quotes a text for a POSIX shell.
std::string ShellQuote(const std::string& text);

// count 20P records with the terminals TERM0, TERM1, ..., each of 271 characters and the line
// break.
std::string Records20P(int count, const std::string& lineBreak = "\n");

// The text with every LF made CR LF, as a Windows system writes its files.
std::string WithCrLf(const std::string& text);

}  // namespace testing_support
