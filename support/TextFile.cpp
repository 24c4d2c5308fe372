#include "support/TextFile.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace support {
namespace {

// Ctrl-Z: the text mode of the original platform stops reading at it.
constexpr int kEndOfFileMark = 0x1A;

}  // namespace

TextFile::TextFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) file_.reset(std::fopen(path.c_str(), "rb"));
}

TextFile::TextFile(UniqueFile file) : file_(std::move(file)) {}

int TextFile::Get() {
  if (atEndMark_) return EOF;
  int c = std::getc(file_.get());
  if (c == kEndOfFileMark) {
    atEndMark_ = true;
    return EOF;
  }
  if (c == '\r') {
    int next = std::getc(file_.get());
    if (next == '\n') return '\n';
    if (next != EOF) std::ungetc(next, file_.get());
  }
  return c;
}

bool TextFile::ReadLine(std::size_t limit, std::string& line) {
  line.clear();
  if (!file_) return false;
  while (line.size() < limit) {
    int c = Get();
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line.empty();
}

void TextFile::Rewind() {
  atEndMark_ = false;
  if (file_) std::rewind(file_.get());
}

bool TextFile::Failed() const { return !file_ || std::ferror(file_.get()) != 0; }

}  // namespace support
