// The line reader and the record cut of every file type, on arbitrary bytes as a file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "import/Importers.h"
#include "import/Record.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace {

void ReadAs(const import::FileType& type, const std::uint8_t* data, std::size_t size) {
  // fmemopen only reads the buffer in mode "rb".
  support::TextFile file(
      support::UniqueFile(fmemopen(const_cast<std::uint8_t*>(data), size, "rb")));
  FUZZ_CHECK(file.IsOpen());
  // The lengths as the cycle chooses them, the probe of a type that chooses per file included.
  import::RecordLengths lengths{};
  FUZZ_CHECK(import::ChooseRecordLengths(type, file, lengths));
  std::string line;
  import::Record record;
  while (file.ReadLine(lengths.readLimit, line)) {
    FUZZ_CHECK(line.size() <= lengths.readLimit);
    FUZZ_CHECK(line.find('\x1A') == std::string::npos);
    const std::string message = support::FormatTemplate(
        type.lengthMessage, {import::LengthQuote(type, line), static_cast<long>(lengths.readLimit),
                             static_cast<long>(line.size())});
    FUZZ_CHECK(message.size() < support::kMessageBufferSize);
    FUZZ_CHECK(message.find('\0') == std::string::npos);
    // The cycle stops at a line of a wrong length; here the reading goes on, to reach more.
    if (import::IsBareLineBreak(line) || !lengths.Accepts(line.size())) continue;
    const bool isLong = lengths.IsLong(line.size());
    import::CutRecord(type.layout, line, isLong, record);
    FUZZ_CHECK(record.fields.size() == type.layout.size());
    for (std::size_t i = 0; i < type.layout.size(); ++i) {
      const import::Field& field = type.layout[i];
      const std::string& text = record[i];
      FUZZ_CHECK(text.size() <= field.width);
      FUZZ_CHECK(text.size() < field.BufferSize());
      FUZZ_CHECK(text.find('\0') == std::string::npos);
      if (field.longOnly && !isLong) FUZZ_CHECK(text.empty());
      if (field.trimmed && !text.empty()) FUZZ_CHECK(text.back() != ' ' && text.back() != '\t');
    }
  }
  FUZZ_CHECK(!file.Failed());
  // The first Ctrl-Z, as the bytes place it: its line (the LFs before it, plus one), and
  // whether any byte but a Ctrl-Z, LF or CR follows it.
  const std::uint8_t* end = data + size;
  const std::uint8_t* mark = std::find(data, end, 0x1A);
  const bool dataAfter =
      std::any_of(mark, end, [](std::uint8_t b) { return b != 0x1A && b != '\n' && b != '\r'; });
  FUZZ_CHECK(file.DataAfterEndMark() == dataAfter);
  FUZZ_CHECK(file.EndMarkLine() == (mark == end ? 0 : 1 + std::count(data, mark, '\n')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen wants a buffer of at least one byte
  for (const import::RegisteredType& entry : import::FileTypes()) ReadAs(entry.type, data, size);
  return 0;
}
