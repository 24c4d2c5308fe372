#include "support/Config.h"

#include <cstddef>
#include <utility>

#include "support/Blowfish.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace support {
namespace {

// Longest line of each kind taken whole, line break included; a longer line is read in
// pieces, the rest counting as the next line. Existing files are laid out for these limits.
constexpr std::size_t kSectionLineLimit = 199;
constexpr std::size_t kEntryLineLimit = 399;

// Field limits. A longer field is cut to its first characters: the number field to 11
// characters before it is converted, section, key and value to 200. A value cut to 200
// characters holds 12 whole cipher blocks; the 8 characters of the thirteenth are dropped by
// the decryption, which reads whole blocks only.
constexpr std::size_t kNumberFieldLimit = 11;
constexpr std::size_t kTextFieldLimit = 200;

constexpr char kSeparator = ';';

// Positions of the first two separators of a line. With one separator only, second is that
// same position; with none, found is false.
struct Separators {
  bool found = false;
  std::size_t first = 0;
  std::size_t second = 0;
};

Separators FindSeparators(const std::string& line) {
  Separators s;
  const std::size_t first = line.find(kSeparator);
  if (first == std::string::npos) return s;
  const std::size_t second = line.find(kSeparator, first + 1);
  s.found = true;
  s.first = first;
  s.second = second == std::string::npos ? first : second;
  return s;
}

std::string Capped(std::string text) {
  if (text.size() > kTextFieldLimit) text.resize(kTextFieldLimit);
  return text;
}

// The field between the two separators (section or key). Empty when the line holds fewer
// than two separators; when the separators are adjacent, the whole rest of the line after
// the first one, the second separator and the line break included.
std::string MiddleField(const std::string& line, const Separators& s) {
  if (!s.found || s.second == s.first) return std::string();
  if (s.second == s.first + 1) return Capped(line.substr(s.first + 1));
  return Capped(line.substr(s.first + 1, s.second - s.first - 1));
}

// The number before the first separator. A line without any separator has no number field
// and reads as 0, as a field without digits does.
std::int32_t NumberField(const std::string& line, const Separators& s) {
  if (!s.found) return 0;
  const std::size_t length = s.first < kNumberFieldLimit ? s.first : kNumberFieldLimit;
  return static_cast<std::int32_t>(ParseDecimal(std::string_view(line).substr(0, length)));
}

// The stored value: after the second separator up to the LF, the LF not included. When the
// LF follows the separator directly, the value is the LF alone; a line without any separator
// is a value as a whole, its LF included.
std::string ValueField(const std::string& line, const Separators& s) {
  if (!s.found) return Capped(line);
  const std::size_t start = s.second + 1;
  const std::size_t lf = line.find('\n', start);
  if (lf == start) return Capped(line.substr(start));
  return Capped(line.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
}


// One record of the file: its section line and its entry line, fields taken apart, the value
// still encrypted.
struct RawRecord {
  std::string section;
  std::int32_t number = 0;
  std::string key;
  std::string storedValue;
};

// Reads the records of an open file from its start until visit returns true; whether it did.
template <typename Visit>
bool FindRecord(TextFile& file, Visit visit) {
  std::string sectionLine;
  std::string entryLine;
  while (file.ReadLine(kSectionLineLimit, sectionLine) &&
         file.ReadLine(kEntryLineLimit, entryLine)) {
    const Separators inSection = FindSeparators(sectionLine);
    const Separators inEntry = FindSeparators(entryLine);
    RawRecord record;
    record.section = MiddleField(sectionLine, inSection);
    record.number = NumberField(entryLine, inEntry);
    record.key = MiddleField(entryLine, inEntry);
    record.storedValue = ValueField(entryLine, inEntry);
    if (visit(record)) return true;
  }
  return false;
}

}  // namespace

ConfigEntry ReadConfigValue(std::string_view section, std::string_view key, std::int32_t number,
                            const std::string& path, std::string_view cipherKey) {
  TextFile file(path);
  if (!file.IsOpen()) return ConfigEntry();
  ConfigEntry found;
  FindRecord(file, [&](const RawRecord& record) {
    if (record.section != section && record.key != key && record.number != number) return false;
    found.section = record.section;
    found.number = record.number;
    found.key = record.key;
    // An empty value field (the lone LF) holds no whole block and decrypts to "".
    std::string plain;
    DecryptConfigValue(record.storedValue, plain, cipherKey);
    found.value = Capped(std::move(plain));
    return true;
  });
  return found;
}

std::string ConfigFileProblem(const std::string& path, std::string_view requiredKey) {
  TextFile file(path);
  if (!file.IsOpen()) return SystemErrorText(file.Error());
  std::string line;
  if (!file.ReadLine(kSectionLineLimit, line)) {
    return file.Failed() ? SystemErrorText(file.Error()) : std::string("die Datei ist leer");
  }
  file.Rewind();
  if (FindRecord(file, [&](const RawRecord& record) { return record.key == requiredKey; })) {
    return std::string();
  }
  if (file.Failed()) return SystemErrorText(file.Error());
  return "kein Eintrag " + std::string(requiredKey);
}

}  // namespace support
