// The machine's files with faults on demand, as a disk, a network share or an access right
// makes them fail: for the tests only. The tests set them in their own process
// (tests/common/FaultyFiles.h); the program built for the tests (Ladomat_Oracle_faults, never
// installed) reads them from the setting LADOMAT_TEST_FAULTS, so that a run of its own process,
// the Windows build under wine included, meets them too. The installed program has none of it.
#pragma once

#include <cerrno>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "support/Env.h"

namespace support {

// The faults, each by the path as the program names it; a path without one gets the
// machine's own file calls.
class FileFaults {
 public:
  // Reads of path fail with error from byte failAt on, for the next `opens` opens of it
  // (-1: every open); a rewind reads the same bytes and fails at the same place.
  struct ReadFault {
    std::size_t failAt = 0;
    int error = EIO;
    int opens = -1;
  };

  std::map<std::string, ReadFault> readFaults;
  std::map<std::string, int> openErrors;     // opening it for reading fails with this errno
  std::map<std::string, int> renameErrors;   // by source path: renaming it fails
  std::map<std::string, int> appendErrors;   // opening it for appending fails
  std::map<std::string, int> examineErrors;  // examining it fails
  int opens = 0;                             // files opened for reading through these faults

  // Adds the faults of a setting: entries separated by ";", each one of
  //   read:<path>@<byte>   its reads fail with EIO from that byte on
  //   open:<path>          opening it for reading fails with EACCES
  //   rename:<path>        renaming it fails with EACCES
  //   append:<path>        opening it for appending fails with EACCES
  //   stat:<path>          examining it fails with EIO
  // False, with nothing added, for a setting with an entry of another form.
  bool Add(std::string_view setting);

  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path, int& error);
  std::string RenameFile(const std::string& from, const std::string& to);
  std::unique_ptr<AppendableFile> OpenForAppending(const std::string& path, int& error);
  FileStatus Examine(const std::string& path);
};

// An Env whose clock and waits are those of another and whose files have faults.
class FaultEnv final : public Env {
 public:
  explicit FaultEnv(Env& clock) : clock_(clock) {}
  FileFaults faults;

  std::time_t Now() override { return clock_.Now(); }
  void SleepSeconds(double seconds) override { clock_.SleepSeconds(seconds); }
  std::unique_ptr<ReadableFile> OpenForReading(const std::string& path, int& error) override {
    return faults.OpenForReading(path, error);
  }
  std::string RenameFile(const std::string& from, const std::string& to) override {
    return faults.RenameFile(from, to);
  }
  std::unique_ptr<AppendableFile> OpenForAppending(const std::string& path, int& error) override {
    return faults.OpenForAppending(path, error);
  }
  FileStatus Examine(const std::string& path) override { return faults.Examine(path); }

 private:
  Env& clock_;
};

}  // namespace support
