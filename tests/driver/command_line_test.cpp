// The command line as the program reads it: the threshold and its lookalikes, the file type,
// the arguments it ignores and the usage text's added line.
#include "driver/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Whether an argument is taken for a /MAXDEL: every misspelling of it is, so that it is refused
// rather than ignored; nothing that the command line takes for something else is.
TEST(CommandLineTest, ATextLooksLikeMaxDelOnlyWhenItIsMeantAsOne) {
  const char* const lookalikes[] = {
      // Well-formed, and held in any letter case.
      "/MAXDEL:5", "/maxdel:50%", "/MaxDel:0",
      // Written otherwise.
      "/MAXDEL=10", "/MAXDEL", "-MAXDEL:10", "MAXDEL:10", "/MAXDEL: 5", "/x-MaxDel:1",
      // A letter dropped, doubled, changed or added.
      "/MAXDL:5", "/MXDEL:5", "/MAXDE:5", "/AXDEL:5", "/maxdl:5", "/MAXXDEL:5", "/MAXDELL:5",
      "/MMAAXXDDEELL:5", "/MAXDAL:5", "/MAXDELS:5", "MAXDL", "/MAXD:5",
      // Hyphens, underscores, dots and blanks inside the name.
      "/MAX-DEL:5", "/MAX_DEL:5", "/MAX.DEL:5", "/MAX DEL:5", "/MAX-DL:5",
      // Full-width forms, in either letter case, and with the full-width solidus and colon.
      "/\xEF\xBC\xAD\xEF\xBC\xA1\xEF\xBC\xB8\xEF\xBC\xA4\xEF\xBC\xA5\xEF\xBC\xAC:5",
      "\xEF\xBC\x8F\xEF\xBD\x8D\xEF\xBD\x81\xEF\xBD\x98\xEF\xBD\x84\xEF\xBD\x85\xEF\xBD\x8C"
      "\xEF\xBC\x9A\xEF\xBC\x95",
      // Other letters outside ASCII: an umlaut in UTF-8 and in a Windows code page, Cyrillic
      // letters that look like Latin ones, an en dash.
      "/M\xC3\x84XDEL:5", "/MAXD\xC9L:5", "/\xD0\x9C\xD0\x90\xD0\xA5" "D\xD0\x95L:5",
      "/MAX\xE2\x80\x93" "DEL:5",
      // The rest of a type argument.
      "/MAXDL:5", ":/MAXDEL:5", "MAXDEL",
  };
  for (const char* text : lookalikes) {
    EXPECT_TRUE(driver::LooksLikeMaxDel(text)) << text;
  }
  const char* const others[] = {
      "", "UPD", "upd", "/D", "/d", "UDP", "x", "10", "/DEBUG", "/MAX:5", "/DEL:5", "/MAXIMAL",
      "/MAXDATE:5", "/MAIL:5", "--help", "-v", "20P", "mnd", "MDT", "BKL", "IDN",
      "/srv/import/mgsst20p.20p", "C:\\Import\\in.20p", "..\\..\\Files\\Quarvelin.Ini",
      "/srv/\xC3\x9C" "bergabe/in.20p", "\xC3\x84\xC3\x96\xC3\x9C", "xyz", "\r", "P",
  };
  for (const char* text : others) {
    EXPECT_FALSE(driver::LooksLikeMaxDel(text)) << text;
  }
}

TEST(CommandLineTest, ParsesACountOrAPercentageAndNothingElse) {
  using Kind = import::DeleteLimit::Kind;
  const struct {
    const char* text;
    bool taken;
    Kind kind;
    long value;
  } cases[] = {
      {"/MAXDEL:0", true, Kind::kRows, 0},
      {"/maxdel:999999999", true, Kind::kRows, 999999999},
      {"/MAXDEL:100%", true, Kind::kPercent, 100},
      {"/MAXDEL:0%", true, Kind::kPercent, 0},
      {"/MAXDEL:101%", false, Kind::kNone, 0},
      {"/MAXDEL:1000000000", false, Kind::kNone, 0},
      {"/MAXDEL:", false, Kind::kNone, 0},
      {"/MAXDEL:%", false, Kind::kNone, 0},
      {"/MAXDEL:-1", false, Kind::kNone, 0},
      {"/MAXDEL: 5", false, Kind::kNone, 0},
      {"/MAXDEL=5", false, Kind::kNone, 0},
      {"/MAXDL:5", false, Kind::kNone, 0},
      {"/\xEF\xBC\xAD\xEF\xBC\xA1\xEF\xBC\xB8\xEF\xBC\xA4\xEF\xBC\xA5\xEF\xBC\xAC:5", false,
       Kind::kNone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    import::DeleteLimit limit;
    EXPECT_EQ(driver::ParseMaxDel(c.text, limit), c.taken);
    EXPECT_EQ(limit.kind, c.kind);
    EXPECT_EQ(limit.value, c.value);
  }
}

// Only the first three characters of the type argument name the type; the rest is named as
// ignored, or refused where it is a threshold, and so is any lookalike after the type.
TEST(CommandLineTest, WhatTheArgumentsComeTo) {
  const struct {
    std::vector<std::string> given;
    std::string fileType;
    std::string badMaxDel;
    std::vector<std::string> notes;
  } cases[] = {
      {{"in.20p", "20p"}, "20P", "", {}},
      {{"in.20p", "20Pxyz"},
       "20P",
       "",
       {"Dateityp-Argument '20Pxyz': nur '20P' zaehlt, 'xyz' ignoriert"}},
      {{"in.20p", "20P\r", "UDP"},
       "20P",
       "",
       {"Dateityp-Argument '20P\\r': nur '20P' zaehlt, '\\r' ignoriert",
        "Argument 'UDP' unbekannt, ignoriert"}},
      {{"in.20p", "2\n0P"},
       "2\n0",
       "",
       {"Dateityp-Argument '2\\n0P': nur '2\\n0' zaehlt, 'P' ignoriert"}},
      {{"in.20p", "20P/MAXDL:5"}, "20P", "20P/MAXDL:5", {}},
      {{"in.20p", "20P/MAX-DEL:5"}, "20P", "20P/MAX-DEL:5", {}},
      {{"in.20p", "20p/maxdel:5", "UPD"}, "20P", "20p/maxdel:5", {}},
      {{"in.20p", "/MAXDEL:7"}, "/MA", "/MAXDEL:7", {}},
      {{"in.20p", "20P", "UPD", "/MAXDL:5"}, "20P", "/MAXDL:5", {}},
      {{"in.20p", "20P", "/MAXDEL:5", "/MAXDEL:6"}, "20P", "/MAXDEL:6", {}},
      {{"in.20p", "20P", "/D", "/MAXDEL:5", "UPD"},
       "20P",
       "",
       {"Argument '/D' an Stelle 3 ohne Wirkung (UPD gilt nur als drittes, /D nur als drittes "
        "von dreien oder viertes Argument), ignoriert",
        "Argument 'UPD' an Stelle 4 ohne Wirkung (UPD gilt nur als drittes, /D nur als drittes "
        "von dreien oder viertes Argument), ignoriert"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.given));
    const driver::Arguments read = driver::ReadArguments(c.given);
    ASSERT_TRUE(read.Complete());
    EXPECT_EQ(read.FileType(), c.fileType);
    EXPECT_EQ(read.badMaxDel, c.badMaxDel);
    EXPECT_THAT(read.ignoredNotes, ::testing::ElementsAreArray(c.notes));
  }
}

// The threshold is taken out of the arguments wherever it stands after the type; the other
// rules then read them as if it were not there.
TEST(CommandLineTest, TheThresholdIsTakenOutBeforeTheOptionsAreRead) {
  const driver::Arguments read = driver::ReadArguments({"in.20p", "20P", "/maxdel:7%", "UPD"});
  EXPECT_THAT(read.args, ElementsAre("in.20p", "20P", "UPD"));
  EXPECT_TRUE(read.updateMode);
  EXPECT_EQ(read.deleteLimit.kind, import::DeleteLimit::Kind::kPercent);
  EXPECT_EQ(read.deleteLimit.value, 7);
  EXPECT_THAT(read.ignoredNotes, IsEmpty());
  EXPECT_EQ(driver::OptionsText(read.updateMode, read.deleteLimit), "UPD /MAXDEL:7%");
}

// The file type shows in the log as one word, whatever the type argument held.
TEST(CommandLineTest, TheTypeShowsAsOneWord) {
  const std::pair<std::string, std::string> cases[] = {
      {"20p", "20P"}, {"\r", "\\r"}, {"", "''"}, {"2 P", "2\\x20P"}, {"2\n0P", "2\\n0"},
  };
  for (const auto& [given, shown] : cases) {
    EXPECT_EQ(driver::ReadArguments({"in.20p", given}).ShownFileType(), shown) << given;
  }
}

TEST(CommandLineTest, TheUsageEndsWithALineThatNamesEveryArgument) {
  EXPECT_THAT(driver::UsageText(),
              ::testing::EndsWith("\n\nParameterfehler\nAufruf: Ladomat_Oracle <Quelldatei> "
                                  "<Dateityp> [UPD] [/D] [/MAXDEL:<n>|/MAXDEL:<p>%] - siehe "
                                  "README.md\n"));
}

}  // namespace
