/*
 * Lays out an installation-shaped working tree, runs the program in it, and wraps a throwaway
 * SQLite database built from the schema. The WorkTree constructor creates the directories;
 * WriteConfig and Put fill them; Start and Run launch the program in the bin directory with a
 * merged environment, sending its output to one file in the root. Each SqliteDb call opens its own
 * connection and closes it on return, so no handle stays open between calls.
 */
#include "tests/common/WorkTree.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "support/Blowfish.h"
#include "tests/common/RecordShape.h"

namespace fs = std::filesystem;

namespace testing_support {

Program NativeProgram() { return Program{{BinaryDir() + "/Ladomat_Oracle"}, {}}; }

// Members initialize in declaration order, and dir_ comes before root_, so root_ can read the
// temporary directory's path here.
WorkTree::WorkTree(Program program)
    : program_(std::move(program)),
      root_(dir_.path().string()),
      bin_(root_ + "/Ladomat/bin"),
      log_(root_ + "/Quarvelin_php/log/ladomat.log") {
  fs::create_directories(root_ + "/Files");
  fs::create_directories(root_ + "/Quarvelin_php/log");
  fs::create_directories(bin_);
}

void WorkTree::WriteConfig(const std::string& login, const std::string& password,
                           const std::string& dbSystem, const std::string& net) {
  std::string content;
  // Only kept values are numbered, from 1 with no gaps. With an empty login and password "p", the
  // file starts with "1;Datenbank;" followed by "1;PASS;" and the encrypted value.
  int number = 1;
  const std::pair<const char*, const std::string*> values[] = {
      {"LOGIN", &login}, {"PASS", &password}, {"DB_SYSTEM", &dbSystem}, {"NET8", &net}};
  for (const auto& [key, value] : values) {
    if (value->empty()) continue;
    content += std::to_string(number) + ";Datenbank;\r\n";
    content += std::to_string(number) + ";" + key + ";" +
               support::EncryptConfigValue(*value, kKey) + "\r\n";
    ++number;
  }
  WriteFile(root_ + "/Files/Quarvelin.Ini", content);
}

std::string WorkTree::Put(const std::string& name, const std::string& content) const {
  WriteFile(Path(name), content);
  return Path(name);
}

std::string WorkTree::Path(const std::string& name) const { return bin_ + "/" + name; }

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Closes the quote, adds an escaped quote, and reopens it, so it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::unique_ptr<Process> WorkTree::Start(const std::vector<std::string>& args,
                                         const std::map<std::string, std::string>& env) const {
  Spawn spawn;
  spawn.argv = program_.command;
  spawn.argv.insert(spawn.argv.end(), args.begin(), args.end());
  spawn.workDir = bin_;
  // The defaults come first, program_.env may replace them, and the caller's env replaces both.
  spawn.env = {{"LADOMAT_KEY", kKey}, {"LADOMAT_WAIT_SCALE", "0"}};
  for (const auto& [name, value] : program_.env) spawn.env[name] = value;
  for (const auto& [name, value] : env) spawn.env[name] = value;
  spawn.outputPath = OutputPath();
  std::error_code ec;
  // Removes output from an earlier run so that Run reads only this run's text. The error code
  // absorbs the case where no file exists yet.
  fs::remove(spawn.outputPath, ec);
  return std::make_unique<Process>(spawn);
}

WorkTree::Result WorkTree::Run(const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env) const {
  std::unique_ptr<Process> process = Start(args, env);
  Ending ending = process->Wait();
  // A run that did not exit normally reports -1 instead of its code.
  return Result{ending.exited ? ending.code : -1, ReadFile(OutputPath())};
}

std::string Records20P(int count, const std::string& lineBreak) {
  std::string content;
  for (int i = 0; i < count; ++i) {
    content += RecordShapeOf("20P").Body(
                   {"TERM" + std::to_string(i), "01", "A", "12345", "0600", "0700"}) +
               lineBreak;
  }
  return content;
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  // Assumes about one line break per 64 characters; this only sizes the buffer ahead.
  out.reserve(text.size() + text.size() / 64);
  for (char c : text) {
    // Every LF gets a CR in front, so text that already has CR LF ends up with CR CR LF.
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string WorkTree::LogText() const { return ReadFile(log_); }

std::vector<std::string> WorkTree::LogMessages() const { return LogMessagesOf(LogText()); }

namespace {

struct Db {
  // Creates the file if it is missing. The handle is closed when this object goes out of scope.
  explicit Db(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~Db() { sqlite3_close_v2(db); }
  sqlite3* db = nullptr;
};

}  // namespace

// In one transaction: one write to the disk, not one for each table and index.
SqliteDb::SqliteDb() : path_(dir_ / "gzsystem.db") {
  Exec("BEGIN;\n" + ReadFile(SourceDir() + "/schema/sqlite.sql") + "\nCOMMIT;");
}

SqliteDb::~SqliteDb() = default;

void SqliteDb::Exec(const std::string& sql) const {
  Db db(path_);
  char* error = nullptr;
  if (sqlite3_exec(db.db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The failure is non-fatal, so the test goes on with its next steps.
    ADD_FAILURE() << "SQL failed: " << (error ? error : "?") << "\n" << sql;
  }
  sqlite3_free(error);
}

std::vector<std::vector<std::string>> SqliteDb::Rows(const std::string& sql) const {
  std::vector<std::vector<std::string>> rows;
  for (const auto& values : Values(sql)) {
    std::vector<std::string>& row = rows.emplace_back();
    // A NULL prints as "<NULL>", so it reads the same as a stored text "<NULL>".
    for (const std::optional<std::string>& value : values) row.push_back(value.value_or("<NULL>"));
  }
  return rows;
}

std::vector<std::vector<std::optional<std::string>>> SqliteDb::Values(
    const std::string& sql) const {
  Db db(path_);
  std::vector<std::vector<std::optional<std::string>>> rows;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "query failed: " << sqlite3_errmsg(db.db) << "\n" << sql;
    return rows;
  }
  // Reading stops at the first step result that is not a row, and any rows read up to then are
  // returned.
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::vector<std::optional<std::string>>& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      const unsigned char* text = sqlite3_column_text(stmt, i);
      // SQLite gives a null pointer for SQL NULL; any other value, numbers included, arrives as
      // text.
      if (text == nullptr) {
        row.emplace_back();
      } else {
        // The length comes from sqlite3_column_bytes, called after the text, so bytes past an
        // embedded NUL are kept.
        row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, i))));
      }
    }
  }
  sqlite3_finalize(stmt);
  return rows;
}

}  // namespace testing_support
