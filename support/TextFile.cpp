#include "support/TextFile.h"

#include <filesystem>
#include <system_error>

namespace support {

TextFile::TextFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) file_.reset(std::fopen(path.c_str(), "rb"));
}

int TextFile::Get() {
  int c = std::getc(file_.get());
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
  if (file_) std::rewind(file_.get());
}

bool TextFile::Failed() const { return !file_ || std::ferror(file_.get()) != 0; }

}  // namespace support
