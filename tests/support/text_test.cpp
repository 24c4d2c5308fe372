// Text helpers and the line-reading rule of the system's text files.
#include "support/Text.h"

#include <gtest/gtest.h>

#include <cerrno>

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

// What the reader knows of the Ctrl-Z that ended it, once it read the whole file.
struct EndMark {
  bool dataAfter;
  long line;
  bool operator==(const EndMark& o) const { return dataAfter == o.dataAfter && line == o.line; }
};
void PrintTo(const EndMark& m, std::ostream* out) {
  *out << "{dataAfter " << m.dataAfter << ", line " << m.line << "}";
}

EndMark ReadToTheEndMark(const std::string& content, std::size_t limit) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "f", content);
  support::TextFile file(dir / "f");
  std::string line;
  while (file.ReadLine(limit, line)) {
  }
  EXPECT_FALSE(file.Failed());
  return {file.DataAfterEndMark(), file.EndMarkLine()};
}

// A Ctrl-Z followed by nothing but Ctrl-Z and line breaks is the end mark; any other byte
// behind it means that the file goes on. Its line as an editor counts it.
TEST(TextFileTest, TellsTheEndMarkFromACtrlZInsideTheFile) {
  using namespace std::string_literals;
  constexpr std::size_t kPiece = 64 * 1024;
  std::string manyLines;  // 3000 lines over more than one piece
  for (int i = 0; i < 3000; ++i) manyLines += std::string(29, 'x') + "\n";
  const struct {
    const char* what;
    std::string content;
    std::size_t limit;
    EndMark expected;
  } cases[] = {
      {"no Ctrl-Z", "ab\n", 4, {false, 0}},
      {"end mark after the last line", "ab\n\x1A", 4, {false, 2}},
      {"end mark, line breaks and end marks", "ab\r\n\x1A\r\n\x1A\n\r\x1A", 4, {false, 2}},
      {"end mark behind a record without line break", "abcd\x1A", 4, {false, 1}},
      {"two files joined, the first with its end mark", "ab\ncd\n\x1A"s + "ef\n", 4, {true, 3}},
      {"stray Ctrl-Z inside a record", "ab\ncd\x1A"s + "ef\n", 10, {true, 2}},
      {"Ctrl-Z in the rest of a line split by the limit", "abcdef\x1Ag", 4, {true, 1}},
      {"a blank behind it is data", "ab\n\x1A ", 4, {true, 2}},
      {"so is a NUL", "ab\n\x1A\0"s, 4, {true, 2}},
      {"empty lines count, CR LF is one break, a lone CR none", "\n\r\n\ra\n\x1A\nx", 4, {true, 4}},
      {"line breaks between the end mark and data", "ab\n\x1A\n\r\n\x1A"s + "cd", 4, {true, 2}},
      // The file is read in pieces of 64 KiB.
      {"Ctrl-Z last in a piece, data first in the next",
       std::string(kPiece - 1, 'x') + "\x1A" + "ab\n",
       3 * kPiece,
       {true, 1}},
      {"line breaks behind the end mark over a piece's end",
       "ab\n\x1A" + std::string(kPiece, '\n'),
       4,
       {false, 2}},
      {"data behind line breaks over a piece's end",
       "ab\n\x1A" + std::string(kPiece, '\n') + "cd\n",
       4,
       {true, 2}},
      {"lines counted over pieces", manyLines + "\x1A" + "ab\n", 30, {true, 3001}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadToTheEndMark(c.content, c.limit), c.expected) << c.what;
  }
}

// The line that the Ctrl-Z cuts off is still returned; nothing behind it is.
TEST(TextFileTest, ACtrlZInsideTheFileIsKnownWithTheLineItCutOff) {
  using namespace std::string_literals;
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "f", "ab\ncd\x1A"s + "ef\n");
  support::TextFile file(dir / "f");
  std::string line;
  ASSERT_TRUE(file.ReadLine(10, line));
  EXPECT_FALSE(file.DataAfterEndMark());
  ASSERT_TRUE(file.ReadLine(10, line));
  EXPECT_EQ(line, "cd");
  EXPECT_TRUE(file.DataAfterEndMark());
  EXPECT_EQ(file.EndMarkLine(), 2);
  EXPECT_FALSE(file.ReadLine(10, line));
}

TEST(TextFileTest, RewindStartsOver) {
  using namespace std::string_literals;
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
  // And after a Ctrl-Z inside the file, which it forgets along with the lines counted.
  testing_support::WriteFile(dir / "j", "a\n\x1A"s + "b\n");
  support::TextFile joined(dir / "j");
  while (joined.ReadLine(10, line)) {
  }
  ASSERT_TRUE(joined.DataAfterEndMark());
  joined.Rewind();
  EXPECT_FALSE(joined.DataAfterEndMark());
  EXPECT_EQ(joined.EndMarkLine(), 0);
  while (joined.ReadLine(10, line)) {
  }
  EXPECT_EQ(joined.EndMarkLine(), 2);
}

TEST(TextFileTest, AFileThatDoesNotOpenTellsWhy) {
  testing_support::TempDir dir;
  const support::TextFile missing(dir / "missing");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.Error(), ENOENT);
  const support::TextFile directory(dir.path().string());
  EXPECT_FALSE(directory.IsOpen());
  EXPECT_EQ(directory.Error(), EISDIR);
  testing_support::WriteFile(dir / "f", "a\n");
  EXPECT_EQ(support::TextFile(dir / "f").Error(), 0);
}

}  // namespace
