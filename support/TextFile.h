// Files opened for reading as the system's text files are read, on every platform as the
// text mode of the original platform reads them: a CR LF pair is one line break (LF), and a
// Ctrl-Z (0x1A, the DOS end-of-file mark) ends the file; what follows it is never read.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace support {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

class TextFile {
 public:
  // Opens path for reading; IsOpen() tells whether that worked (a directory does not open).
  explicit TextFile(const std::string& path);
  // Reads an already opened file (from its current position).
  explicit TextFile(UniqueFile file);

  bool IsOpen() const { return file_ != nullptr; }

  // Reads the next line as fgets does with a buffer of limit + 1 bytes: characters up to and
  // including the next line break, but never more than limit characters. A CR directly
  // before an LF is dropped and the pair counts as one character. Returns false at the end
  // of the file (or at a Ctrl-Z) when nothing was read.
  bool ReadLine(std::size_t limit, std::string& line);

  // Back to the start of the file (also after a Ctrl-Z).
  void Rewind();

  // Whether a read failed; ReadLine then returned false as at the end of the file, and the
  // caller must not take what it read for the whole file.
  bool Failed() const;

 private:
  // Refills the buffer; false at the end of the file or on a read error.
  bool Fill();
  // The next character without taking it, EOF at the end of the file.
  int Peek();

  UniqueFile file_;
  // Characters read from the file and not yet taken: buffer_[next_, end_).
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool atEndMark_ = false;  // a Ctrl-Z was read: the file ends here
};

}  // namespace support
