// The machine's files with faults on demand, as a disk, a network share or an access right
// makes them fail: an Env whose clock and waits are FakeEnv's and whose file calls go to the
// real files unless a fault (support::FileFaults) is set for the path.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "support/Env.h"
#include "support/FileFaults.h"
#include "tests/common/Testing.h"

namespace testing_support {

class FaultyFiles : public FakeEnv, public support::FileFaults {
 public:
  // Called with the seconds of each wait, after it was recorded: a test changes the files
  // between two attempts there.
  std::function<void(double)> onSleep;

  void SleepSeconds(double seconds) override;
  std::unique_ptr<support::ReadableFile> OpenForReading(const std::string& path,
                                                        int& error) override {
    return FileFaults::OpenForReading(path, error);
  }
  std::string RenameFile(const std::string& from, const std::string& to) override {
    return FileFaults::RenameFile(from, to);
  }
  std::unique_ptr<support::AppendableFile> OpenForAppending(const std::string& path,
                                                            int& error) override {
    return FileFaults::OpenForAppending(path, error);
  }
  support::FileStatus Examine(const std::string& path) override {
    return FileFaults::Examine(path);
  }
};

}  // namespace testing_support
