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

// Copies the string literal that opens at text[i] as it stands ('' is a quote inside it, an
// unended one runs to the end); returns the index after it.
std::size_t CopyLiteral(const std::string& text, std::size_t i, std::string& out) {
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
  out.append(text, i, j - i);
  return j;
}

// A ":bN" or ":bN:bM" at text[i] becomes one "?", bound from host N with indicator M; returns
// the index after it, or i where no placeholder stands.
std::size_t TranslatePlaceholder(const std::string& text, std::size_t i, Translated& out) {
  int host = 0;
  std::size_t next = 0;
  if (!ReadPlaceholder(text, i, host, next)) return i;
  int indicator = -1;
  std::size_t afterIndicator = 0;
  if (ReadPlaceholder(text, next, indicator, afterIndicator)) next = afterIndicator;
  out.params.push_back(Param{host, indicator});
  out.text.push_back('?');
  return next;
}

// After the word "into" that ends at wordEnd, a ":bN" (blanks between) is the output host of a
// select: it is taken out of the text. Returns the index after it, or 0 where none stands.
std::size_t TakeInto(const std::string& text, std::size_t wordEnd, Translated& out) {
  std::size_t k = wordEnd;
  while (k < text.size() && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
  int into = 0;
  std::size_t afterInto = 0;
  if (k == wordEnd || !ReadPlaceholder(text, k, into, afterInto)) return 0;
  out.into = into;
  return afterInto;
}

// The word that starts at text[i]: "into :bN" taken out, a word of the engine's table
// rewritten, any other copied. Returns the index after what it took.
std::size_t TranslateWord(const std::string& text, std::size_t i, Engine engine, Translated& out) {
  std::size_t j = i;
  while (j < text.size() && IsWordChar(text[j])) ++j;
  const std::string_view word(text.data() + i, j - i);
  if (EqualNoCase(word, "into")) {
    if (const std::size_t next = TakeInto(text, j, out); next != 0) return next;
  }
  const bool qualifier = j < text.size() && text[j] == '.';
  const WordRewrite* rewrite = FindWordRewrite(word, qualifier, engine);
  out.text.append(rewrite != nullptr ? rewrite->replacement : word);
  return j;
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
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      i = CopyLiteral(text, i, out.text);
    } else if (const std::size_t next = TranslatePlaceholder(text, i, out); next != i) {
      i = next;
    } else if (IsWordStart(c) && (i == 0 || !IsWordChar(text[i - 1]))) {
      i = TranslateWord(text, i, engine, out);
    } else {
      out.text.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace db
