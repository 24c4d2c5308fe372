// The run log: stamped lines, debug mode, rotation at the size limit, and what it does when
// its file fails.
#include "support/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "tests/common/FaultyFiles.h"
#include "tests/common/Testing.h"

namespace {

using testing_support::FileExists;
using testing_support::ReadFile;
using testing_support::WriteFile;

std::string Stamp(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

class LogTest : public ::testing::Test {
 protected:
  testing_support::FakeEnv env;
  testing_support::LogCapture log;
};

TEST_F(LogTest, AppendsOneStampedLinePerMessage) {
  support::WriteLog("erste Meldung");
  env.now += 61;
  support::WriteLog("zweite\nMeldung");  // a line break inside stays as it is
  EXPECT_EQ(log.Text(),
            Stamp(env.now - 61) + " erste Meldung\n" + Stamp(env.now) + " zweite\nMeldung\n");
}

TEST_F(LogTest, DebugModePrintsWithoutStampAndTouchesNoFile) {
  std::ostringstream console;
  support::SetConsole(&console);
  support::SetDebugMode(true);
  support::WriteLog("Meldung");
  EXPECT_EQ(console.str(), "Meldung\n");
  EXPECT_FALSE(FileExists(log.logPath()));
}

// With the tag on, every line of a message carries it, each line after a line break inside it
// too. Without the tag the message stays as it is.
TEST_F(LogTest, TheTagStandsOnEveryLineOfAMessage) {
  const std::string stamp = Stamp(env.now);
  support::SetRunLabel("BKL", 17150, true);
  support::WriteLog("Falsche Satzlaenge! 'kurz\n' Laenge Soll/Ist (67/5)");
  support::WriteLog("zwei\n\nLeerzeilen\n");
  support::SetRunLabel("BKL", 17150, false);
  support::WriteLog("Falsche Satzlaenge! 'kurz\n' Laenge Soll/Ist (67/5)");
  support::ClearRunLabel();
  EXPECT_EQ(log.Text(), stamp +
                            " [BKL 17150] Falsche Satzlaenge! 'kurz\n"
                            "[BKL 17150] ' Laenge Soll/Ist (67/5)\n" +
                            stamp + " [BKL 17150] zwei\n[BKL 17150] \n[BKL 17150] Leerzeilen\n" +
                            "[BKL 17150] \n" + stamp +
                            " Falsche Satzlaenge! 'kurz\n' Laenge Soll/Ist (67/5)\n");
  // On the console of debug mode alike.
  std::ostringstream console;
  support::SetConsole(&console);
  support::SetDebugMode(true);
  support::SetRunLabel("BKL", 17150, true);
  support::WriteLog("a\nb");
  support::ClearRunLabel();
  EXPECT_EQ(console.str(), "[BKL 17150] a\n[BKL 17150] b\n");
}

// A note is one line whatever it quotes; what was escaped before stays as it is.
TEST_F(LogTest, ANoteStaysOneLine) {
  support::SetRunLabel("20P", 7, false);
  support::WriteNote("Die Quelldatei 'a\nb\r\x01' fehlt");
  support::WriteNote(support::EscapedControls("Argument 'x\ty'"));
  support::ClearRunLabel();
  EXPECT_EQ(log.Messages(),
            (std::vector<std::string>{"Ladomat: [20P <pid>] Die Quelldatei 'a\\nb\\r\\x01' fehlt",
                                      "Ladomat: [20P <pid>] Argument 'x\\ty'"}));
}

// The label shows the file type as one word, whatever it holds, so that the tag stays on its
// line and reads as "[<T> <pid>]".
TEST_F(LogTest, TheLabelShowsTheTypeAsOneWord) {
  const std::pair<std::string, std::string> cases[] = {
      {"20P", "[20P 7]"},     {"\r", "[\\r 7]"},     {"", "['' 7]"},
      {"2 P", "[2\\x20P 7]"}, {"2\n0", "[2\\n0 7]"}, {"\xC3\x84", "[\\xC3\\x84 7]"},
  };
  for (const auto& [type, label] : cases) {
    support::SetRunLabel(type, 7, false);
    EXPECT_EQ(support::RunLabel(), label);
    // Shown once more, a word stays as it is.
    EXPECT_EQ(support::ShownWord(support::ShownWord(type)), support::ShownWord(type));
  }
  support::ClearRunLabel();
}

TEST_F(LogTest, LongLinesAreCutAtTheLineLimit) {
  support::WriteLog(std::string(600, 'x'));
  std::string text = log.Text();
  EXPECT_EQ(text.size(), support::kLogLineLimit + 1);
  EXPECT_EQ(text.back(), '\n');
}

// Sends std::cerr into a string while it lives.
class CaptureStderr {
 public:
  CaptureStderr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CaptureStderr() { std::cerr.rdbuf(old_); }
  CaptureStderr(const CaptureStderr&) = delete;
  CaptureStderr& operator=(const CaptureStderr&) = delete;
  std::string Text() const { return text_.str(); }

 private:
  std::ostringstream text_;
  std::streambuf* old_;
};

TEST_F(LogTest, WithoutItsFolderTheLogGoesToStandardError) {
  const std::string missing = log.logPath() + ".d/none/ladomat.log";
  support::SetLogPaths(missing, log.oldLogPath());
  CaptureStderr err;
  support::WriteLog("erste");
  support::WriteLog("zweite");
  EXPECT_EQ(err.Text(), "Logdatei '" + missing +
                            "' kann nicht geoeffnet werden: " + std::strerror(ENOENT) +
                            "; Meldungen folgen auf der Standardfehlerausgabe\n" + Stamp(env.now) +
                            " erste\n" + Stamp(env.now) + " zweite\n");
  EXPECT_FALSE(FileExists(missing));
}

// A line is the 19-character stamp, a blank, the message and LF.
std::string FillTo(std::uint64_t size, std::size_t messageLength) {
  return std::string(size - (19 + 1 + messageLength + 1), '.');
}

TEST_F(LogTest, RotatesOnlyAboveTheLimit) {
  // Exactly at the limit after the write: no rotation.
  WriteFile(log.logPath(), FillTo(support::kLogSizeLimit, 4));
  support::WriteLog("next");
  EXPECT_EQ(std::filesystem::file_size(log.logPath()), support::kLogSizeLimit);
  EXPECT_FALSE(FileExists(log.oldLogPath()));

  // One byte more: the file becomes the old log, ending with that entry; a new empty log.
  WriteFile(log.oldLogPath(), "previous old log\n");
  WriteFile(log.logPath(), FillTo(support::kLogSizeLimit + 1, 5));
  support::WriteLog("cross");
  EXPECT_EQ(std::filesystem::file_size(log.oldLogPath()), support::kLogSizeLimit + 1);
  std::string old = ReadFile(log.oldLogPath());
  EXPECT_EQ(old.substr(old.size() - 7), " cross\n");
  ASSERT_TRUE(FileExists(log.logPath()));
  EXPECT_EQ(std::filesystem::file_size(log.logPath()), 0u);

  support::WriteLog("after");
  EXPECT_EQ(log.Messages(), std::vector<std::string>{"after"});
}

// The log through the file seam: a log that the system refuses to append to, a write that
// fails, a rotation whose rename fails.
class LogFaultTest : public ::testing::Test {
 protected:
  testing_support::FaultyFiles files;
  testing_support::LogCapture log;
};

// Refused like a log without its folder: each message goes to standard error, after one note
// naming the log and the reason.
TEST_F(LogFaultTest, ALogThatCannotBeAppendedToGoesToStandardError) {
  files.appendErrors[log.logPath()] = EACCES;
  CaptureStderr err;
  support::WriteLog("erste");
  support::WriteLog("zweite");
  EXPECT_EQ(err.Text(), "Logdatei '" + log.logPath() +
                            "' kann nicht geoeffnet werden: Permission denied; Meldungen folgen "
                            "auf der Standardfehlerausgabe\n" +
                            Stamp(files.now) + " erste\n" + Stamp(files.now) + " zweite\n");
  EXPECT_FALSE(FileExists(log.logPath()));
}

// A log that opens but takes nothing (a full disk: /dev/full fails every write).
TEST_F(LogFaultTest, ALogWhoseWriteFailsGoesToStandardError) {
  std::filesystem::create_symlink("/dev/full", log.logPath());
  CaptureStderr err;
  support::WriteLog("erste");
  EXPECT_EQ(err.Text(), "Logdatei '" + log.logPath() +
                            "' kann nicht geschrieben werden: No space left on device; Meldungen "
                            "folgen auf der Standardfehlerausgabe\n" +
                            Stamp(files.now) + " erste\n");
}

// The run goes on and the log keeps growing; the old log stays as it was, and one note says
// why, however many lines follow.
TEST_F(LogFaultTest, ARotationWhoseRenameFailsLetsTheLogGrow) {
  files.renameErrors[log.logPath()] = EACCES;
  WriteFile(log.oldLogPath(), "previous old log\n");
  const std::string full = FillTo(support::kLogSizeLimit + 1, 5);
  WriteFile(log.logPath(), full);
  support::WriteLog("cross");
  support::WriteLog("after");
  support::WriteLog("later");
  EXPECT_EQ(ReadFile(log.oldLogPath()), "previous old log\n");
  const std::string text = ReadFile(log.logPath());
  ASSERT_GT(text.size(), full.size());
  EXPECT_EQ(text.compare(0, full.size(), full), 0);
  const std::string stamp = Stamp(files.now);
  EXPECT_EQ(text.substr(full.size()),
            stamp + " cross\n" + stamp + " Ladomat: Die Logdatei '" + log.logPath() +
                "' kann nicht in '" + log.oldLogPath() +
                "' umbenannt werden: Permission denied; sie waechst weiter.\n" + stamp +
                " after\n" + stamp + " later\n");
}

}  // namespace
