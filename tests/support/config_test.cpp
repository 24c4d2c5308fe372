/*
 * Tests ReadConfigValue on files written into a temporary directory. Rows are written in plain
 * text: Expand replaces each bracketed value by its stored form under kKey. That applies to the
 * file and to the lookup's and the expected section and key, while the expected value stays plain
 * because the reader returns it decrypted. The table covers how records of a section line and an
 * entry line are split into fields, which record a lookup returns, and the line-length limits. Two
 * further tests cover a missing file and a read under another key.
 */
#include "support/Config.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Blowfish.h"
#include "tests/common/Testing.h"

namespace {

using support::ConfigEntry;
using support::ReadConfigValue;
using testing_support::TempDir;
using testing_support::WriteFile;

// Every stored value is made under this key, and every lookup reads with it except the one under a
// wrong key.
constexpr const char* kKey = "QWERTYU";

// Replaces every <plain> by the stored form of plain, so that cases read as plain text.
std::string Expand(const std::string& text) {
  // Text before each '<' is copied unchanged, the part up to the next '>' is replaced by its
  // stored form, and the scan resumes after the '>'; a case therefore cannot hold a literal '<'.
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t open = text.find('<', pos);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('>', open);
    out += text.substr(pos, open - pos);
    out += support::EncryptConfigValue(text.substr(open + 1, close - open - 1), kKey);
    pos = close + 1;
  }
  return out + text.substr(pos);
}

struct Case {
  const char* name;
  std::string file;     // <plain> stands for the stored form of plain
  std::string section;  // the lookup; <plain> expanded here too
  std::string key;
  // Matched against each record's number like section and key: in the "number 0" row a lookup by
  // PASS with number 0 returns the earlier record numbered 0.
  std::int32_t number;
  ConfigEntry expected;  // <plain> in section and key expanded too
};

// Two records, each a section line "number;section;" followed by an entry line "number;key;stored
// value".
const std::string kTwoRecords =
    "1;Datenbank;\n1;LOGIN;<scott>\n"
    "2;Datenbank;\n2;PASS;<tiger>\n";
const ConfigEntry kPass{2, "Datenbank", "PASS", "tiger"};
const ConfigEntry kNothing{};

std::vector<Case> Cases() {
  // A second record that a lookup by PASS would find; rows put it after the record under test, so
  // getting it back shows that the first record did not match.
  const std::string tail = "2;Datenbank;\n2;PASS;<tiger>\n";
  // 7 + 16 characters before the blanks once <tiger> is expanded.
  const std::string fullEntry = "2;PASS;<tiger>" + std::string(375, ' ') + "\n";  // 399
  // One blank more than fullEntry makes 400 characters: the first 399 are the entry line and its
  // line break is read as a line of its own, so the lines of netRecord no longer pair up and NET8
  // is not found.
  const std::string longEntry = "2;PASS;<tiger>" + std::string(376, ' ') + "\n";  // 400
  const std::string netRecord = "3;Datenbank;\n3;NET8;<orcl>\n";
  // The first record whose section, key or number equals the lookup's is returned, and a last line
  // without a partner forms no record. In "records out of step", the 200-character section line
  // yields 199 characters and then a line holding only its line break. So "1;LOGIN;<scott>"
  // becomes a section line and "2;Datenbank;" its entry line, giving number 2, key Datenbank and
  // an empty value.
  return {
      {"lookup by key", kTwoRecords, "", "PASS", 0, kPass},
      {"lookup by number", kTwoRecords, "-", "NONE", 2, kPass},
      {"lookup by section",
       "1;Datenbank;\n1;LOGIN;<scott>\n2;Other;\n2;PASS;<tiger>\n",
       "Other",
       "NONE",
       9,
       {2, "Other", "PASS", "tiger"}},
      {"no record matches", kTwoRecords, "", "NET8", 0, kNothing},
      {"empty file", "", "", "LOGIN", 0, kNothing},
      {"single line", "1;LOGIN;<scott>\n", "", "LOGIN", 0, kNothing},
      {"line left over at the end", kTwoRecords + "3;NET8;<orcl>\n", "NET8", "NET8", 3, kNothing},
      {"first of two same keys",
       "1;A;\n1;LOGIN;<first>\n2;B;\n2;LOGIN;<second>\n",
       "",
       "LOGIN",
       0,
       {1, "A", "LOGIN", "first"}},
      {"key in other letter case", "1;Datenbank;\n1;login;<scott>\n" + tail, "", "LOGIN", 0,
       kNothing},

      // Section line.
      {"adjacent separators: section is not empty", "1;;x\n1;LOGIN;<scott>\n" + tail, "", "PASS", 0,
       kPass},
      {"adjacent separators: section is the rest of the line",
       "1;;x\n1;LOGIN;<scott>\n" + tail,
       ";x\n",
       "NONE",
       9,
       {1, ";x\n", "LOGIN", "scott"}},
      {"one separator: empty section",
       "1;Datenbank\n1;LOGIN;<scott>\n" + tail,
       "",
       "PASS",
       0,
       {1, "", "LOGIN", "scott"}},
      {"no separator: empty section",
       "[Datenbank]\n1;LOGIN;<scott>\n" + tail,
       "",
       "PASS",
       0,
       {1, "", "LOGIN", "scott"}},

      // Number.
      {"number 0",
       "1;Datenbank;\n0;LOGIN;<scott>\n" + tail,
       "",
       "PASS",
       0,
       {0, "Datenbank", "LOGIN", "scott"}},
      {"number without digits",
       "1;Datenbank;\nabc;LOGIN;<scott>\n" + tail,
       "",
       "PASS",
       0,
       {0, "Datenbank", "LOGIN", "scott"}},
      {"entry line begins with separator",
       "1;Datenbank;\n;LOGIN;<scott>\n" + tail,
       "",
       "PASS",
       0,
       {0, "Datenbank", "LOGIN", "scott"}},
      {"number with blanks and sign", "1;Datenbank;\n \t+2x;PASS;<tiger>\n", "-", "NONE", 2, kPass},
      {"negative number",
       "1;Datenbank;\n-7;PASS;<tiger>\n",
       "-",
       "NONE",
       -7,
       {-7, "Datenbank", "PASS", "tiger"}},
      {"number of 11 characters", "1;Datenbank;\n00000000002;PASS;<tiger>\n", "-", "NONE", 2,
       kPass},
      {"number cut to 11 characters",
       "1;Datenbank;\n000000000002;PASS;<tiger>\n",
       "-",
       "NONE",
       0,
       {0, "Datenbank", "PASS", "tiger"}},

      // Key and value.
      {"adjacent separators: key is the rest of the line",
       "1;Datenbank;\n1;;<scott>\n",
       "-",
       ";<scott>\n",
       9,
       {1, "Datenbank", ";<scott>\n", "scott"}},
      {"no separator: empty key, value is the whole line",
       "1;Datenbank;\n<scott>\n" + tail,
       "-",
       "",
       9,
       {0, "Datenbank", "", "scott"}},
      {"empty value",
       "1;Datenbank;\n1;LOGIN;\n" + tail,
       "",
       "LOGIN",
       0,
       {1, "Datenbank", "LOGIN", ""}},
      {"key cut to 200 characters",
       "1;Datenbank;\n1;" + std::string(250, 'K') + ";<scott>\n",
       "-",
       std::string(200, 'K'),
       9,
       {1, "Datenbank", std::string(200, 'K'), "scott"}},
      {"value cut to 200 characters",
       "1;Datenbank;\n1;LOGIN;<" + std::string(104, 'v') + ">\n",
       "",
       "LOGIN",
       0,
       {1, "Datenbank", "LOGIN", std::string(96, 'v')}},
      {"last line without line break",
       "1;Datenbank;\n1;LOGIN;<scott>\n2;Datenbank;\n2;PASS;<tiger>", "", "PASS", 0, kPass},
      {"CR LF line breaks", "1;Datenbank;\r\n1;LOGIN;<scott>\r\n2;Datenbank;\r\n2;PASS;<tiger>\r\n",
       "", "PASS", 0, kPass},
      {"CR LF in the rest of the line",
       "1;;x\r\n1;LOGIN;<scott>\r\n",
       ";x\n",
       "NONE",
       9,
       {1, ";x\n", "LOGIN", "scott"}},

      // Line limits: 199 characters for a section line, 399 for an entry line, line break
      // included; the rest of a longer line is read as the next line.
      {"section line at its limit",
       "1;Datenbank;" + std::string(186, 'x') + "\n" + "1;LOGIN;<scott>\n" + tail, "-", "PASS", 7,
       kPass},
      {"section line over its limit",
       "1;Datenbank;" + std::string(187, 'x') + "\n" + "1;LOGIN;<scott>\n" + tail, "-", "PASS", 7,
       kNothing},
      {"records out of step after a long line",
       "1;Datenbank;" + std::string(187, 'x') + "\n" + "1;LOGIN;<scott>\n" + tail,
       "-",
       "Datenbank",
       7,
       {2, "LOGIN", "Datenbank", ""}},
      {"entry line at its limit",
       "1;Datenbank;\n" + fullEntry + netRecord,
       "-",
       "NET8",
       7,
       {3, "Datenbank", "NET8", "orcl"}},
      {"entry line over its limit", "1;Datenbank;\n" + longEntry + netRecord, "-", "NET8", 7,
       kNothing},
  };
}

TEST(ConfigTest, ReadsFirstMatchingRecord) {
  TempDir dir;
  const std::string path = dir / "Quarvelin.Ini";
  for (const Case& c : Cases()) {
    const std::string file = Expand(c.file);
    SCOPED_TRACE(std::string(c.name) + "\nfile:\n" + file);
    WriteFile(path, file);
    // Section and key are expanded like the file, so a row can look up a key holding a stored
    // value, as the row whose key is the rest of its entry line does.
    const ConfigEntry entry =
        ReadConfigValue(Expand(c.section), Expand(c.key), c.number, path, kKey);
    EXPECT_EQ(entry.number, c.expected.number);
    EXPECT_EQ(entry.section, Expand(c.expected.section));
    EXPECT_EQ(entry.key, Expand(c.expected.key));
    EXPECT_EQ(entry.value, c.expected.value);
  }
}

// A missing file gives the same default entry as a file in which no record matches.
TEST(ConfigTest, MissingFileGivesEmptyEntry) {
  TempDir dir;
  const ConfigEntry entry = ReadConfigValue("", "LOGIN", 0, dir / "missing.ini", kKey);
  EXPECT_EQ(entry.number, 0);
  EXPECT_EQ(entry.section, "");
  EXPECT_EQ(entry.key, "");
  EXPECT_EQ(entry.value, "");
}

TEST(ConfigTest, ValueUnderOtherKeyIsGarbled) {
  TempDir dir;
  const std::string path = dir / "Quarvelin.Ini";
  WriteFile(path, Expand(kTwoRecords));
  // This key differs from kKey in its last letter: the record is still found by its plain key, but
  // its value does not come back as the plain text it was stored from.
  const ConfigEntry entry = ReadConfigValue("", "PASS", 0, path, "QWERTYI");
  EXPECT_EQ(entry.key, "PASS");
  EXPECT_NE(entry.value, "tiger");
}

}  // namespace
