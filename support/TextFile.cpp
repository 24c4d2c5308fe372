#include "support/TextFile.h"

namespace support {

TextFile::TextFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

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

}  // namespace support
