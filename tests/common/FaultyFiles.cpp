#include "tests/common/FaultyFiles.h"

#include <algorithm>

#include "support/Text.h"

namespace testing_support {
namespace {

// A real file whose reads fail from a byte on.
class FailingFile final : public support::ReadableFile {
 public:
  FailingFile(std::unique_ptr<support::ReadableFile> real, std::size_t failAt, int error)
      : real_(std::move(real)), failAt_(failAt), error_(error) {}

  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    if (position_ >= failAt_) {
      error = error_;
      return 0;
    }
    const std::size_t n = real_->Read(buffer, std::min(size, failAt_ - position_), error);
    position_ += n;
    // A read that stops at the fault reports it at once, as a failing disk does.
    if (position_ >= failAt_ && n < size) error = error_;
    return n;
  }
  bool Rewind(int& error) override {
    position_ = 0;
    return real_->Rewind(error);
  }

 private:
  std::unique_ptr<support::ReadableFile> real_;
  std::size_t failAt_;
  int error_;
  std::size_t position_ = 0;
};

}  // namespace

void FaultyFiles::SleepSeconds(double seconds) {
  FakeEnv::SleepSeconds(seconds);
  if (onSleep) onSleep(seconds);
}

std::unique_ptr<support::ReadableFile> FaultyFiles::OpenForReading(const std::string& path,
                                                                   int& error) {
  if (auto it = openErrors.find(path); it != openErrors.end()) {
    error = it->second;
    return nullptr;
  }
  std::unique_ptr<support::ReadableFile> file = support::OpenSystemFile(path, error);
  if (!file) return file;
  ++opens;
  auto fault = readFaults.find(path);
  if (fault == readFaults.end() || fault->second.opens == 0) return file;
  if (fault->second.opens > 0) --fault->second.opens;
  return std::make_unique<FailingFile>(std::move(file), fault->second.failAt, fault->second.error);
}

std::string FaultyFiles::RenameFile(const std::string& from, const std::string& to) {
  if (auto it = renameErrors.find(from); it != renameErrors.end()) {
    return support::SystemErrorText(it->second);
  }
  return support::RenameSystemFile(from, to);
}

}  // namespace testing_support
