#include "support/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace support {
namespace {

// Ctrl-Z: the text mode of the original platform stops reading at it.
constexpr char kEndOfFileMark = 0x1A;

// Read in pieces of this size: a line is cut from memory, not taken character by character.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

TextFile::TextFile(const std::string& path) {
  int error = 0;
  file_ = CurrentEnv().OpenForReading(path, error);
  if (!file_) error_ = error != 0 ? error : ENOENT;
}

TextFile::TextFile(UniqueFile file) : TextFile(ReadableStdioFile(std::move(file))) {}

TextFile::TextFile(std::unique_ptr<ReadableFile> file) : file_(std::move(file)) {
  if (!file_) error_ = EBADF;
}

bool TextFile::Fill() {
  if (!file_ || readFailed_) return false;
  if (buffer_.empty()) buffer_.resize(kBufferSize);
  next_ = 0;
  int error = 0;
  end_ = file_->Read(buffer_.data(), buffer_.size(), error);
  if (error != 0) {
    error_ = error;
    readFailed_ = true;
  }
  return end_ > 0;
}

int TextFile::Peek() {
  if (next_ == end_ && !Fill()) return EOF;
  return static_cast<unsigned char>(buffer_[next_]);
}

bool TextFile::SkipEndMark() {
  ++next_;
  for (int c = Peek(); c != EOF; c = Peek()) {
    if (c != kEndOfFileMark && c != '\n' && c != '\r') return true;
    ++next_;
  }
  return false;
}

bool TextFile::ReadLine(std::size_t limit, std::string& line) {
  line.clear();
  if (!file_) return false;
  while (line.size() < limit && !atEndMark_) {
    if (next_ == end_ && !Fill()) break;
    // Plain characters go over in one piece, up to the limit or the next one that matters.
    const char* start = buffer_.data() + next_;
    const std::size_t room = std::min(end_ - next_, limit - line.size());
    const char* stop = start + room;
    for (char special : {'\n', '\r', kEndOfFileMark}) {
      if (const void* at = std::memchr(start, special, static_cast<std::size_t>(stop - start))) {
        stop = static_cast<const char*>(at);
      }
    }
    const auto n = static_cast<std::size_t>(stop - start);
    line.append(start, n);
    next_ += n;
    if (n == room) continue;
    const char c = start[n];
    if (c == kEndOfFileMark) {
      atEndMark_ = true;
      endMarkLine_ = lineBreaks_ + 1;
      dataAfterEndMark_ = SkipEndMark();
      break;
    }
    ++next_;
    if (c == '\n') {
      ++lineBreaks_;
      line.push_back('\n');
      break;
    }
    // A CR: with the LF right behind it, the two are one line break.
    if (Peek() == '\n') {
      ++next_;
      ++lineBreaks_;
      line.push_back('\n');
      break;
    }
    line.push_back('\r');
  }
  return !line.empty();
}

void TextFile::Rewind() {
  atEndMark_ = false;
  dataAfterEndMark_ = false;
  endMarkLine_ = 0;
  lineBreaks_ = 0;
  next_ = end_ = 0;
  if (file_) {
    int error = 0;
    readFailed_ = !file_->Rewind(error);
    error_ = error;
  }
}

bool TextFile::Failed() const { return !file_ || readFailed_; }

}  // namespace support
