// A working tree laid out as an installation has it, for running the program end to end:
//
//   <root>/Files/Quarvelin.Ini        configuration file, values encrypted under kKey
//   <root>/Quarvelin_php/log/         the run log
//   <root>/Ladomat/bin/               the working directory of the program
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/common/Testing.h"

namespace testing_support {

class WorkTree {
 public:
  static constexpr const char* kKey = "QWERTYU";

  WorkTree();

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
  // Runs build/Ladomat_Oracle in the working directory with LADOMAT_KEY=kKey,
  // LADOMAT_WAIT_SCALE=0 and the given further environment ("NAME" -> value).
  Result Run(const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env = {}) const;

  std::string LogText() const;
  std::vector<std::string> LogMessages() const;  // without time stamps
  const std::string& root() const { return root_; }

 private:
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

 private:
  TempDir dir_;
  std::string path_;
};

// Quotes a text for a POSIX shell.
std::string ShellQuote(const std::string& text);

}  // namespace testing_support
