// Text helpers and the line-reading rule of the system's text files.
#include "support/Text.h"

#include <gtest/gtest.h>

#include "support/TextFile.h"
#include "tests/common/Testing.h"

namespace {

TEST(TextTest, TrimRightRemovesBlanksAndTabsOnly) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc  \t ", "abc"}, {" \t ", ""},     {"", ""},          {"ab\n", "ab\n"},
      {"ab \r", "ab \r"},  {"  ab", "  ab"}, {"a b \t", "a b"},
  };
  for (auto [in, expected] : cases) {
    std::string text = in;
    EXPECT_EQ(support::TrimRight(text), expected) << '"' << in << '"';
  }
}

TEST(TextTest, StrUpperChangesAsciiLettersOnly) {
  std::string text = "mnd 20p/d \xe4\xf6\xfc z{";
  EXPECT_EQ(support::StrUpper(text), "MND 20P/D \xe4\xf6\xfc Z{");
}

TEST(TextTest, FormatTemplateFillsCodesAndTexts) {
  EXPECT_EQ(support::FormatTemplate("Fehler in X: %d. Satz: '%s' ", {-904, "ab\n"}),
            "Fehler in X: -904. Satz: 'ab\n' ");
  EXPECT_EQ(support::FormatTemplate("%ld von %ld Datensaetze", {3L, 4L}), "3 von 4 Datensaetze");
  EXPECT_EQ(support::FormatTemplate("100%% %s %d", {"x"}), "100% x %d");  // missing argument
  EXPECT_EQ(support::FormatTemplate("%s", {std::string_view(std::string(600, 'y'))}).size(),
            support::kMessageBufferSize - 1);
}

TEST(TextTest, TextsEndAtTheirFirstNul) {
  using namespace std::string_view_literals;
  EXPECT_EQ(support::FormatTemplate("Satz: '%s' (%d)", {"T1\0xyz\n"sv, 6}), "Satz: 'T1' (6)");
  EXPECT_EQ(support::FormatTemplate("'%s'", {"\0xyz"sv}), "''");
  EXPECT_EQ(support::FormatMessage("'%s'", "T1\0xyz"), "'T1'");
}

TEST(TextTest, ParseDecimalReadsLikeAtoi) {
  const std::pair<const char*, long> cases[] = {
      {"42", 42},
      {"  -17x", -17},
      {"+5", 5},
      {"abc", 0},
      {"", 0},
      {"\t9 9", 9},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483648L},
  };
  for (auto [in, expected] : cases) EXPECT_EQ(support::ParseDecimal(in), expected) << in;
}

// Reads the whole file in lines with the given limit.
std::vector<std::string> Lines(const std::string& content, std::size_t limit) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "f", content);
  support::TextFile file(dir / "f");
  std::vector<std::string> lines;
  std::string line;
  while (file.ReadLine(limit, line)) lines.push_back(line);
  return lines;
}

TEST(TextFileTest, ReadsLinesUpToTheLimit) {
  using V = std::vector<std::string>;
  struct Case {
    const char* content;
    std::size_t limit;
    V lines;
  };
  const Case cases[] = {
      {"abcd\nef\n", 4, V{"abcd", "\n", "ef\n"}},  // a full record leaves its break behind
      {"abc\nef\n", 4, V{"abc\n", "ef\n"}},        // one short: the break counts
      {"abc\r\nef", 4, V{"abc\n", "ef"}},          // CR LF is one break; last line bare
      {"abcdefgh", 4, V{"abcd", "efgh"}},          // back to back
      {"ab\rc\n", 4, V{"ab\rc", "\n"}},            // a lone CR is a character
      {"abc\r\n", 3, V{"abc", "\n"}},              // the pair stays whole across reads
      {"", 4, V{}},
      {"ab\n\x1A", 4, V{"ab\n"}},    // Ctrl-Z ends the file
      {"ab\x1A\ncd\n", 4, V{"ab"}},  // and nothing after it is read
      {"ab\r\x1A", 4, V{"ab\r"}},    // a CR before it stays a character
      {"\x1A", 4, V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.content, c.limit), c.lines) << c.content;
}

// The file is read in pieces of 64 KiB; what a line is must not depend on where a piece
// ends. Compared with the lines of a reading one character at a time.
TEST(TextFileTest, LinesDoNotDependOnWhereTheFileIsReadInPieces) {
  constexpr std::size_t kPiece = 64 * 1024;
  using V = std::vector<std::string>;
  const struct {
    const char* what;
    std::string content;
    V lines;
  } cases[] = {
      {"CR LF split between two pieces", std::string(kPiece - 1, 'x') + "\r\nab\n",
       V{std::string(kPiece - 1, 'x') + "\n", "ab\n"}},
      {"CR at the end of a piece, no LF behind it", std::string(kPiece - 1, 'x') + "\rab\n",
       V{std::string(kPiece - 1, 'x') + "\rab\n"}},
      {"Ctrl-Z first in a piece", std::string(kPiece, 'x') + "\x1A" + "ab\n",
       V{std::string(kPiece, 'x')}},
  };
  for (const auto& c : cases) {
    V lines = Lines(c.content, 3 * kPiece);
    EXPECT_EQ(lines, c.lines) << c.what;
  }
  // Records of 272 characters back to back across many pieces.
  std::string records;
  V expected;
  for (int i = 0; i < 1000; ++i) {
    std::string record(271, static_cast<char>('a' + i % 26));
    records += record + "\r\n";
    expected.push_back(record + "\n");
  }
  EXPECT_EQ(Lines(records, 272), expected);
}

TEST(TextFileTest, RewindStartsOver) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "f", "a\nb\n");
  support::TextFile file(dir / "f");
  std::string line;
  ASSERT_TRUE(file.ReadLine(10, line));
  file.Rewind();
  ASSERT_TRUE(file.ReadLine(10, line));
  EXPECT_EQ(line, "a\n");
  // Also after the end-of-file mark.
  testing_support::WriteFile(dir / "z", "a\n\x1A");
  support::TextFile marked(dir / "z");
  while (marked.ReadLine(10, line)) {
  }
  marked.Rewind();
  ASSERT_TRUE(marked.ReadLine(10, line));
  EXPECT_EQ(line, "a\n");
  EXPECT_FALSE(support::TextFile(dir / "missing").IsOpen());
}

}  // namespace
