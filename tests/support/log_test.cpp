// The run log: stamped lines, debug mode, rotation at the size limit.
#include "support/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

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

}  // namespace
