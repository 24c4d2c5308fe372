// Files opened for reading as the system's text files are read, on every platform as the
// text mode of the original platform reads them: a CR LF pair is one line break (LF), and a
// Ctrl-Z (0x1A, the DOS end-of-file mark) ends the file; what follows it is never read as a
// line. The reader looks behind that Ctrl-Z, though: with nothing but further Ctrl-Z and line
// breaks behind it, it is the end mark that DOS editors write; with any other byte behind it,
// it stands inside the file (two files joined with the first one's end mark between them, a
// stray byte in a record), and a reader that must not lose data asks DataAfterEndMark().
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/Env.h"

namespace support {

class TextFile {
 public:
  // Opens path for reading through the current Env; IsOpen() tells whether that worked (only
  // a regular file opens, see Env::OpenForReading).
  explicit TextFile(const std::string& path);
  // Reads an already opened file (from its current position).
  explicit TextFile(UniqueFile file);
  explicit TextFile(std::unique_ptr<ReadableFile> file);

  bool IsOpen() const { return file_ != nullptr; }

  // Reads the next line as fgets does with a buffer of limit + 1 bytes: characters up to and
  // including the next line break, but never more than limit characters. A CR directly
  // before an LF is dropped and the pair counts as one character. Returns false at the end
  // of the file (or at a Ctrl-Z) when nothing was read.
  bool ReadLine(std::size_t limit, std::string& line);

  // Back to the start of the file (also after a Ctrl-Z, whose information it forgets).
  void Rewind();

  // Whether a read met a Ctrl-Z with anything other than further Ctrl-Z bytes and line breaks
  // (LF, CR) behind it: the file holds data that this reader never returns.
  bool DataAfterEndMark() const { return dataAfterEndMark_; }
  // The line of the file on which the Ctrl-Z that ended the reading stands, counted as an
  // editor's "go to line" counts (from 1, empty lines included, a CR LF pair one line break);
  // 0 while no read met a Ctrl-Z.
  long EndMarkLine() const { return endMarkLine_; }
  // The line breaks read so far: the next read starts on line LineBreaks() + 1.
  long LineBreaks() const { return lineBreaks_; }

  // Why the file did not open or why a read failed: an errno value (EISDIR for a
  // directory); 0 while neither happened.
  int Error() const { return error_; }

  // Whether a read failed; ReadLine then returned false as at the end of the file, and the
  // caller must not take what it read for the whole file.
  bool Failed() const;

 private:
  // Refills the buffer; false at the end of the file or on a read error.
  bool Fill();
  // The next character without taking it, EOF at the end of the file.
  int Peek();
  // Steps over the Ctrl-Z at next_ and the Ctrl-Z bytes and line breaks behind it; whether
  // another byte follows them (false also when that read fails: Failed() tells).
  bool SkipEndMark();

  std::unique_ptr<ReadableFile> file_;
  bool readFailed_ = false;  // a read failed since the open or the last Rewind
  // Characters read from the file and not yet taken: buffer_[next_, end_).
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool atEndMark_ = false;  // a Ctrl-Z was read: the file ends here
  bool dataAfterEndMark_ = false;
  long endMarkLine_ = 0;
  long lineBreaks_ = 0;  // line breaks taken so far
  int error_ = 0;
};

}  // namespace support
