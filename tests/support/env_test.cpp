// The machine's files as the seam opens and examines them (only a regular file opens for
// reading, and nothing waits), and the faults that the tests put on them.
#include "support/Env.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "support/FileFaults.h"
#include "support/Text.h"
#include "tests/common/Testing.h"

namespace {

namespace fs = std::filesystem;

// Runs open and gives up after a few seconds: a FIFO that holds the open is opened from
// the other end, so that the waiting open ends and the test can fail instead of hanging.
int OpenError(const std::function<int()>& open, const std::string& fifo) {
  std::future<int> opened = std::async(std::launch::async, open);
  if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return opened.get();
  const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) ::close(writer);
  ADD_FAILURE() << "the open waited";
  return opened.get();
}

// What opening each kind of path gives, through the seam's open and through the whole-file
// read of the tools (which read the log through it).
TEST(SystemFileTest, OnlyARegularFileOpensAndNothingWaits) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "file", "content\n");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "file", dir / "link to file");
  fs::create_symlink(dir / "fifo", dir / "link to fifo");
  fs::create_symlink(dir / "nowhere", dir / "dangling link");
  using support::FileKind;
  struct Case {
    std::string path;
    int error;      // of the open
    FileKind kind;  // as the seam examines it
    bool named;
  } cases[] = {
      {dir / "file", 0, FileKind::kRegular, true},
      {dir / "link to file", 0, FileKind::kRegular, true},
      {dir / "missing", ENOENT, FileKind::kNone, false},
      {dir / "dangling link", ENOENT, FileKind::kNone, true},
      {dir / "folder", EISDIR, FileKind::kFolder, true},
      {dir / "fifo", support::kNotRegularFile, FileKind::kOther, true},
      {dir / "link to fifo", support::kNotRegularFile, FileKind::kOther, true},
      // Would read as an empty file.
      {"/dev/null", support::kNotRegularFile, FileKind::kOther, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string fifo = dir / "fifo";
    EXPECT_EQ(OpenError(
                  [&] {
                    int error = -1;
                    const bool opened = support::OpenSystemFile(c.path, error) != nullptr;
                    EXPECT_EQ(opened, error == 0);
                    return error;
                  },
                  fifo),
              c.error);
    std::string content;
    EXPECT_EQ(OpenError([&] { return support::ReadWholeFile(c.path, content); }, fifo), c.error);
    EXPECT_EQ(content, c.error == 0 ? "content\n" : "");
    const support::FileStatus status = support::ExamineSystemFile(c.path);
    EXPECT_EQ(status.error, 0);
    EXPECT_EQ(status.kind, c.kind);
    EXPECT_EQ(status.named, c.named);
    EXPECT_EQ(status.link, c.path.find("link") != std::string::npos);
  }
  EXPECT_EQ(support::SystemErrorText(support::kNotRegularFile), "ist keine regulaere Datei");
}

// A regular file whose reads fail (the memory of the reading process, whose first page is
// never mapped) opens, and its read says why it failed.
TEST(SystemFileTest, AFileWhoseReadFailsOpensAndTellsWhyItsReadFailed) {
  testing_support::TempDir dir;
  fs::create_symlink("/proc/self/mem", dir / "mem");
  int error = 0;
  const std::unique_ptr<support::ReadableFile> file = support::OpenSystemFile(dir / "mem", error);
  ASSERT_NE(file, nullptr) << support::SystemErrorText(error);
  char block[512];
  EXPECT_EQ(file->Read(block, sizeof block, error), 0U);
  EXPECT_EQ(error, EIO);
  std::string content;
  EXPECT_EQ(support::ReadWholeFile(dir / "mem", content), EIO);
}

// The setting that the program built for the tests reads: each entry adds one fault; a
// setting with an entry of another form adds none.
TEST(FileFaultsTest, ASettingAddsItsFaultsOrNone) {
  support::FileFaults faults;
  ASSERT_TRUE(faults.Add("read:in.wrk@300;rename:Z:\\in.20p;open:a;append:log;stat:b"));
  ASSERT_EQ(faults.readFaults.count("in.wrk"), 1U);
  EXPECT_EQ(faults.readFaults["in.wrk"].failAt, 300U);
  EXPECT_EQ(faults.readFaults["in.wrk"].error, EIO);
  EXPECT_EQ(faults.renameErrors, (std::map<std::string, int>{{"Z:\\in.20p", EACCES}}));
  EXPECT_EQ(faults.openErrors, (std::map<std::string, int>{{"a", EACCES}}));
  EXPECT_EQ(faults.appendErrors, (std::map<std::string, int>{{"log", EACCES}}));
  EXPECT_EQ(faults.examineErrors, (std::map<std::string, int>{{"b", EIO}}));
  for (const char* bad : {"read:in.wrk", "read:in.wrk@", "read:in.wrk@3x", "read:@3",
                          "write:in.wrk", "rename", "rename:", "rename:a;;stat:b"}) {
    SCOPED_TRACE(bad);
    support::FileFaults none;
    EXPECT_FALSE(none.Add(bad));
    EXPECT_TRUE(none.readFaults.empty() && none.renameErrors.empty());
  }
}

// A fault stands for its path alone: every other path gets the machine's own file.
TEST(FileFaultsTest, AFaultFailsItsPathAlone) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir / "a", "0123456789");
  testing_support::WriteFile(dir / "b", "0123456789");
  support::FileFaults faults;
  ASSERT_TRUE(faults.Add("read:" + (dir / "a") + "@4;stat:" + (dir / "a")));
  int error = 0;
  std::unique_ptr<support::ReadableFile> file = faults.OpenForReading(dir / "a", error);
  ASSERT_NE(file, nullptr);
  char buffer[16];
  EXPECT_EQ(file->Read(buffer, sizeof buffer, error), 4U);
  EXPECT_EQ(error, EIO);
  EXPECT_EQ(faults.Examine(dir / "a").error, EIO);
  file = faults.OpenForReading(dir / "b", error);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Read(buffer, sizeof buffer, error), 10U);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(faults.Examine(dir / "b").kind, support::FileKind::kRegular);
}

}  // namespace
