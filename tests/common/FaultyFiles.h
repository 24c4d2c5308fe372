// The machine's files with faults on demand, as a disk, a network share or an access right
// makes them fail: an Env whose clock and waits are FakeEnv's and whose file calls go to the
// real files unless a fault is set for the path.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "support/Env.h"
#include "tests/common/Testing.h"

namespace testing_support {

class FaultyFiles : public FakeEnv {
 public:
  // Reads of path fail with error from byte failAt on, for the next `opens` opens of it
  // (-1: every open); a rewind reads the same bytes and fails at the same place.
  struct ReadFault {
    std::size_t failAt = 0;
    int error = 5;  // EIO
    int opens = -1;
  };

  std::map<std::string, ReadFault> readFaults;  // by path as the program names it
  std::map<std::string, int> openErrors;        // by path: opening it fails with this errno
  std::map<std::string, int> renameErrors;      // by source path: renaming it fails
  // Called with the seconds of each wait, after it was recorded: a test changes the files
  // between two attempts there.
  std::function<void(double)> onSleep;
  int opens = 0;  // files opened for reading through this Env

  void SleepSeconds(double seconds) override;
  std::unique_ptr<support::ReadableFile> OpenForReading(const std::string& path,
                                                        int& error) override;
  std::string RenameFile(const std::string& from, const std::string& to) override;
};

}  // namespace testing_support
