// Every code that the client layer can put into a failure line has a row in the deployment
// guide's table "Codes in the log", so that an operator who meets it finds its cause, what
// to do and the exit code. The codes are taken from the program: the rows of the error table
// (db/ErrorMap.cpp), each checked against db::OracleCode so that the rows read here are the
// table the program uses; the client layer's own codes (db/Client.h); and the ranges into
// which db::OracleCode moves an engine's error without an Oracle counterpart.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "db/Client.h"
#include "db/ErrorMap.h"
#include "tests/common/Testing.h"

namespace {

using db::ErrorNumbering;

// A code the log can show, as the guide writes it in the first cell of its row ("-1435",
// "-(100000 + n)"), and where the program makes it.
struct LogCode {
  std::string label;
  std::string origin;
};

std::string Source(const std::string& relative) {
  return testing_support::ReadFile(testing_support::SourceDir() + "/" + relative);
}

// The lines of the initializer of the array `name` in source, from "name[] = {" to "};".
std::vector<std::string> TableLines(const std::string& source, const std::string& name) {
  std::vector<std::string> lines;
  const std::size_t start = source.find(name + "[] = {");
  if (start == std::string::npos) return lines;
  const std::size_t end = source.find("\n};", start);
  std::istringstream in(source.substr(start, end - start));
  std::string line;
  std::getline(in, line);  // the declaration
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// A row of a table: a line whose first non-blank character opens a brace.
bool IsRow(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string::npos && line[first] == '{';
}

std::map<std::string, int> ClientConstants() {
  std::map<std::string, int> constants;
  const std::string header = Source("db/Client.h");
  const std::regex constant(R"(inline constexpr int (k\w+) = (-?\d+);)");
  for (std::sregex_iterator it(header.begin(), header.end(), constant), end; it != end; ++it) {
    constants[(*it)[1]] = std::stoi((*it)[2]);
  }
  return constants;
}

ErrorNumbering NumberingNamed(const std::string& name) {
  if (name == "kMariaDb") return ErrorNumbering::kMariaDb;
  if (name == "kSqlite") return ErrorNumbering::kSqlite;
  if (name == "kOtherOdbc") return ErrorNumbering::kOtherOdbc;
  EXPECT_EQ(name, "kOracle") << "an error numbering this test does not know";
  return ErrorNumbering::kOracle;
}

// The Oracle code of a row's last field: a number or a constant of db/Client.h.
int CodeValue(const std::string& field, const std::map<std::string, int>& constants) {
  if (field[0] != 'k') return std::stoi(field);
  const auto it = constants.find(field);
  EXPECT_NE(it, constants.end()) << field << " is no constant of db/Client.h";
  return it == constants.end() ? 0 : it->second;
}

// Every code of the error table, each row checked against the program's mapping. A row this
// test cannot read fails, so that a changed table is never passed over.
std::vector<LogCode> ErrorTableCodes() {
  const std::string source = Source("db/ErrorMap.cpp");
  const std::map<std::string, int> constants = ClientConstants();
  std::vector<LogCode> codes;
  auto check = [&](const std::string& table, const std::string& line, const db::EngineError& error,
                   int code) {
    EXPECT_EQ(db::OracleCode(error), code)
        << table << ": the row as read here is not what the program maps: " << line;
    codes.push_back({std::to_string(code), table + ": " + line.substr(line.find('{'))});
  };
  struct Table {
    std::string name;
    std::regex row;
  };
  const Table tables[] = {
      {"kNativeRows", std::regex(R"re(^\s*\{ErrorNumbering::(k\w+), (\d+), (-?\d+|k\w+)\},?)re")},
      {"kMessageRows", std::regex(R"re(^\s*\{ErrorNumbering::(k\w+), "([^"]*)", (-?\d+|k\w+)\},?)re")},
      {"kStateRows", std::regex(R"re(^\s*\{"(\w{5})", (-?\d+|k\w+)\},?)re")},
  };
  for (const Table& table : tables) {
    const std::vector<std::string> lines = TableLines(source, table.name);
    EXPECT_FALSE(lines.empty()) << "no table " << table.name << " in db/ErrorMap.cpp";
    for (const std::string& line : lines) {
      if (!IsRow(line)) continue;
      std::smatch m;
      if (!std::regex_search(line, m, table.row)) {
        ADD_FAILURE() << table.name << ": a row this test cannot read: " << line;
        continue;
      }
      if (table.name == "kNativeRows") {
        check(table.name, line, {NumberingNamed(m[1]), std::stol(m[2]), "", ""},
              CodeValue(m[3], constants));
      } else if (table.name == "kMessageRows") {
        const std::string message = m[2];
        check(table.name, line, {NumberingNamed(m[1]), 999999, "", message},
              CodeValue(m[3], constants));
      } else {
        const std::string state = m[1];
        check(table.name, line, {ErrorNumbering::kOtherOdbc, 0, state, ""},
              CodeValue(m[2], constants));
      }
    }
  }
  return codes;
}

// The client layer's own codes: every constant of db/Client.h but success.
std::vector<LogCode> ClientCodes() {
  std::vector<LogCode> codes;
  for (const auto& [name, value] : ClientConstants()) {
    if (value != db::kSqlOk) codes.push_back({std::to_string(value), "db/Client.h " + name});
  }
  return codes;
}

// The codes of errors without an Oracle counterpart: an offset plus the engine's number, and
// an ODBC failure without a number.
std::vector<LogCode> RangeCodes() {
  std::vector<LogCode> codes;
  constexpr long kNative = 4321;  // a number no table row holds
  const std::pair<ErrorNumbering, const char*> engines[] = {
      {ErrorNumbering::kMariaDb, "MariaDB"},
      {ErrorNumbering::kSqlite, "SQLite"},
      {ErrorNumbering::kOtherOdbc, "another ODBC engine"},
  };
  for (const auto& [numbering, name] : engines) {
    const int code = db::OracleCode({numbering, kNative, "", "an error"});
    const long offset = -static_cast<long>(code) - kNative;
    codes.push_back({"-(" + std::to_string(offset) + " + n)",
                     std::string("an error of ") + name + " without an Oracle counterpart"});
  }
  codes.push_back({std::to_string(db::OracleCode({ErrorNumbering::kOracle, 0, "", ""})),
                   "an ODBC failure without a native code"});
  return codes;
}

// The first cells of the rows of the guide's table "Codes in the log": each code in
// backquotes.
std::set<std::string> GuideRows() {
  const std::string guide = Source("docs/deployment.md");
  std::set<std::string> labels;
  const std::size_t start = guide.find("\n### Codes in the log\n");
  if (start == std::string::npos) return labels;
  const std::size_t end = guide.find("\n#", start + 1);
  std::istringstream in(guide.substr(start, end - start));
  const std::regex label("`([^`]+)`");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("| ", 0) != 0) continue;
    const std::string first = line.substr(2, line.find(" |", 2) - 2);
    for (std::sregex_iterator it(first.begin(), first.end(), label), stop; it != stop; ++it) {
      labels.insert((*it)[1]);
    }
  }
  return labels;
}

TEST(ErrorGuideTest, EveryCodeTheProgramWritesHasARowInTheGuide) {
  const std::set<std::string> rows = GuideRows();
  ASSERT_FALSE(rows.empty()) << "no table under \"### Codes in the log\" in docs/deployment.md";
  std::vector<LogCode> codes = ErrorTableCodes();
  for (std::vector<LogCode> more : {ClientCodes(), RangeCodes()}) {
    codes.insert(codes.end(), more.begin(), more.end());
  }
  for (const LogCode& code : codes) {
    EXPECT_TRUE(rows.count(code.label) == 1)
        << "docs/deployment.md, \"Codes in the log\": no row for the code `" << code.label
        << "` (" << code.origin << ")";
  }
}

}  // namespace
