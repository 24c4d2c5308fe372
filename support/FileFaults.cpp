/*
 * Each file call first looks up its path in its own fault map and either returns the set failure
 * or falls through to the machine's own calls. Reads with a read fault are wrapped in FailingFile,
 * which counts the bytes read and stops at failAt. Add parses a whole setting into a copy and
 * keeps it only when every entry parses.
 */
#include "support/FileFaults.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "support/Text.h"

namespace support {
namespace {

// A real file whose reads fail from a byte on.
class FailingFile final : public ReadableFile {
 public:
  FailingFile(std::unique_ptr<ReadableFile> real, std::size_t failAt, int error)
      : real_(std::move(real)), failAt_(failAt), error_(error) {}

  std::size_t Read(char* buffer, std::size_t size, int& error) override {
    // Once past the fault, every read returns 0 with the error set, so the caller sees a failure
    // and not a clean end.
    if (position_ >= failAt_) {
      error = error_;
      return 0;
    }
    // The request is cut at the fault: with failAt 100, position 90 and size 64, only 10 bytes are
    // asked for, position reaches 100 and, since 10 < 64, the error comes with this same read.
    const std::size_t n = real_->Read(buffer, std::min(size, failAt_ - position_), error);
    position_ += n;
    // A read that stops at the fault reports it at once, as a failing disk does.
    if (position_ >= failAt_ && n < size) error = error_;
    return n;
  }
  bool Rewind(int& error) override {
    // Resetting the count makes a rewound file fail again at the same byte.
    position_ = 0;
    return real_->Rewind(error);
  }

 private:
  std::unique_ptr<ReadableFile> real_;
  std::size_t failAt_;
  int error_;
  std::size_t position_ = 0;
};

// One entry of the setting into faults; false for one of another form.
bool AddEntry(std::string_view entry, FileFaults& faults) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon + 1 == entry.size()) return false;
  const std::string_view kind = entry.substr(0, colon);
  std::string path(entry.substr(colon + 1));
  if (kind == "read") {
    // The last '@' is taken, so in "read:a@b@12" the path is "a@b" and the byte 12.
    const std::size_t at = path.rfind('@');
    if (at == std::string::npos) return false;
    std::size_t failAt = 0;
    const char* first = path.data() + at + 1;
    const char* last = path.data() + path.size();
    const auto [end, ec] = std::from_chars(first, last, failAt);
    // Every character after '@' must be a digit; "@12x" or a bare "@" refuse the entry.
    if (ec != std::errc() || end != last || first == last) return false;
    path.resize(at);
    faults.readFaults[path] = FileFaults::ReadFault{failAt, EIO, -1};
    return !path.empty();
  }
  std::map<std::string, int>* errors = kind == "open"     ? &faults.openErrors
                                       : kind == "rename" ? &faults.renameErrors
                                       : kind == "append" ? &faults.appendErrors
                                       : kind == "stat"   ? &faults.examineErrors
                                                          : nullptr;
  if (errors == nullptr) return false;
  (*errors)[path] = kind == "stat" ? EIO : EACCES;
  return true;
}

}  // namespace

bool FileFaults::Add(std::string_view setting) {
  // Entries go into a copy, so one bad entry leaves the faults as they were.
  FileFaults added = *this;
  while (!setting.empty()) {
    const std::size_t end = std::min(setting.find(';'), setting.size());
    if (!AddEntry(setting.substr(0, end), added)) return false;
    // Skips the ';' as well; an empty entry, as in "a;;b", has no colon and refuses the setting.
    setting.remove_prefix(std::min(end + 1, setting.size()));
  }
  *this = std::move(added);
  return true;
}

std::unique_ptr<ReadableFile> FileFaults::OpenForReading(const std::string& path, int& error) {
  if (auto it = openErrors.find(path); it != openErrors.end()) {
    error = it->second;
    return nullptr;
  }
  std::unique_ptr<ReadableFile> file = OpenSystemFile(path, error);
  if (!file) return file;
  ++opens;
  auto fault = readFaults.find(path);
  // A count of 0 means the fault is used up; -1 is never decremented, so it applies to every open.
  if (fault == readFaults.end() || fault->second.opens == 0) return file;
  if (fault->second.opens > 0) --fault->second.opens;
  return std::make_unique<FailingFile>(std::move(file), fault->second.failAt, fault->second.error);
}

std::string FileFaults::RenameFile(const std::string& from, const std::string& to) {
  // Rename faults are keyed by the source path alone.
  if (auto it = renameErrors.find(from); it != renameErrors.end()) {
    return SystemErrorText(it->second);
  }
  return RenameSystemFile(from, to);
}

std::unique_ptr<AppendableFile> FileFaults::OpenForAppending(const std::string& path, int& error) {
  if (auto it = appendErrors.find(path); it != appendErrors.end()) {
    error = it->second;
    return nullptr;
  }
  return AppendSystemFile(path, error);
}

FileStatus FileFaults::Examine(const std::string& path) {
  if (auto it = examineErrors.find(path); it != examineErrors.end()) {
    FileStatus failed;
    failed.error = it->second;
    return failed;
  }
  return ExamineSystemFile(path);
}

}  // namespace support
