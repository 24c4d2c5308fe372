#include "db/Translate.h"

#include <cctype>

namespace db {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The rewrites that MariaDB or SQLite needs to run the statements as the system writes
// them. Nothing here applies to Oracle or to an engine the system does not know.

// Statements recognised by their start (letter case ignored); "{}" in the replacement
// stands for the rest of the statement.
struct StatementRewrite {
  Engine engine;
  std::string_view start;
  std::string_view replacement;
};

constexpr StatementRewrite kStatementRewrites[] = {
    // The schema switch: SQLite's file is its one schema ("GZSYSTEM" turns into "main"
    // below); an unknown name fails with "unknown database".
    {Engine::kSqlite, "ALTER SESSION SET CURRENT_SCHEMA=", "PRAGMA {}.schema_version"},
    {Engine::kMariaDb, "ALTER SESSION SET CURRENT_SCHEMA=", "USE {}"},
};

// Words outside string literals (letter case ignored).
struct WordRewrite {
  Engine engine;
  std::string_view word;
  bool qualifierOnly;  // only where a "." follows: a schema qualifier
  std::string_view replacement;
};

constexpr WordRewrite kWordRewrites[] = {
    {Engine::kSqlite, "GZSYSTEM", true, "main"},
    {Engine::kSqlite, "SYSDATE", false, "SYSDATE()"},
    {Engine::kSqlite, "dual", false, "(SELECT 'X' AS DUMMY)"},
};

std::string ApplyStatementRewrites(std::string_view statement, Engine engine) {
  for (const StatementRewrite& rewrite : kStatementRewrites) {
    if (rewrite.engine != engine || statement.size() < rewrite.start.size()) continue;
    if (!EqualNoCase(statement.substr(0, rewrite.start.size()), rewrite.start)) continue;
    std::string text(rewrite.replacement);
    std::size_t at = text.find("{}");
    text.replace(at, 2, std::string(statement.substr(rewrite.start.size())));
    return text;
  }
  return std::string(statement);
}

const WordRewrite* FindWordRewrite(std::string_view word, bool qualifier, Engine engine) {
  for (const WordRewrite& rewrite : kWordRewrites) {
    if (rewrite.engine == engine && EqualNoCase(rewrite.word, word) &&
        (qualifier || !rewrite.qualifierOnly)) {
      return &rewrite;
    }
  }
  return nullptr;
}

// Reads ":b<digits>" at text[i]; on success sets host and the index after it.
bool ReadPlaceholder(const std::string& text, std::size_t i, int& host, std::size_t& next) {
  if (i + 2 >= text.size() || text[i] != ':' || (text[i + 1] != 'b' && text[i + 1] != 'B') ||
      !IsDigit(text[i + 2])) {
    return false;
  }
  std::size_t j = i + 2;
  long value = 0;
  while (j < text.size() && IsDigit(text[j])) {
    if (value < 100000) value = value * 10 + (text[j] - '0');
    ++j;
  }
  host = static_cast<int>(value);
  next = j;
  return true;
}

}  // namespace

bool CountsRows(std::string_view statement) {
  std::size_t i = 0;
  while (i < statement.size() && std::isspace(static_cast<unsigned char>(statement[i]))) ++i;
  std::size_t j = i;
  while (j < statement.size() && IsWordChar(statement[j])) ++j;
  const std::string_view word = statement.substr(i, j - i);
  return EqualNoCase(word, "UPDATE") || EqualNoCase(word, "DELETE") || EqualNoCase(word, "INSERT");
}

Translated Translate(std::string_view statement, Engine engine) {
  const std::string text = ApplyStatementRewrites(statement, engine);
  Translated out;
  out.text.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\'') {  // a literal, copied as it stands ('' is a quote inside it)
      std::size_t j = i + 1;
      while (j < text.size()) {
        if (text[j] == '\'') {
          if (j + 1 < text.size() && text[j + 1] == '\'') {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      out.text.append(text, i, j - i);
      i = j;
      continue;
    }
    int host = 0;
    std::size_t next = 0;
    if (ReadPlaceholder(text, i, host, next)) {
      int indicator = -1;
      std::size_t afterIndicator = 0;
      if (ReadPlaceholder(text, next, indicator, afterIndicator)) next = afterIndicator;
      out.params.push_back(Param{host, indicator});
      out.text.push_back('?');
      i = next;
      continue;
    }
    if (IsWordStart(c) && (i == 0 || !IsWordChar(text[i - 1]))) {
      std::size_t j = i;
      while (j < text.size() && IsWordChar(text[j])) ++j;
      std::string_view word(text.data() + i, j - i);
      // "into :bN" of a select: the output host, taken out of the text.
      if (EqualNoCase(word, "into")) {
        std::size_t k = j;
        while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
        int into = 0;
        std::size_t afterInto = 0;
        if (k > j && ReadPlaceholder(text, k, into, afterInto)) {
          out.into = into;
          i = afterInto;
          continue;
        }
      }
      bool qualifier = j < text.size() && text[j] == '.';
      if (const WordRewrite* rewrite = FindWordRewrite(word, qualifier, engine)) {
        out.text.append(rewrite->replacement);
      } else {
        out.text.append(word);
      }
      i = j;
      continue;
    }
    out.text.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace db
