/*
 * Small text helpers: trimming trailing blanks and tabs, ASCII upper-casing, printf-style
 * formatting into a fixed buffer, a template filler for formats held as data, atoi-like decimal
 * parsing and error texts. FormatMessage, VFormatMessage and FormatTemplate all bound their result
 * to kMessageBufferSize - 1 characters, so a message is cut the same way whichever route built it.
 */
#include "support/Text.h"

#include <array>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace support {

std::string_view TrimmedRight(std::string_view text) {
  // n only shrinks, so the result is always a prefix of text; for "ab \t  " it ends at 2 and gives
  // "ab".
  std::size_t n = text.size();
  // Wide fields end in long runs of blanks: eight at a time first.
  while (n >= 8 && std::memcmp(text.data() + n - 8, "        ", 8) == 0) n -= 8;
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
  return text.substr(0, n);
}

std::string& TrimRight(std::string& text) {
  text.resize(TrimmedRight(text).size());
  return text;
}

std::string& StrUpper(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Uppercased(std::string_view text) {
  std::string out(text);
  return StrUpper(out);
}

std::string VFormatMessage(const char* format, std::va_list args) {
  std::array<char, kMessageBufferSize> buffer{};
  // vsnprintf writes at most size - 1 characters plus a NUL and returns the length the whole
  // result would have had; that length is used only to spot a negative return, which gives an
  // empty text.
  int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  if (n < 0) return std::string();
  // The text ends at the buffer's first NUL, so a 600-character result comes back as its first 511
  // characters, and a "%c" given 0 ends it early.
  return std::string(buffer.data());
}

std::string FormatMessage(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = VFormatMessage(format, args);
  va_end(args);
  return text;
}

std::string FormatTemplate(std::string_view format, std::initializer_list<MessageArg> args) {
  std::string out;
  const MessageArg* next = args.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // A '%' as the last character has no conversion after it and is copied as it stands.
    if (c != '%' || i + 1 >= format.size()) {
      out.push_back(c);
      continue;
    }
    std::string_view rest = format.substr(i + 1);
    std::size_t length = 0;  // of the conversion after the '%'
    bool wantsText = false;
    if (rest[0] == '%') {
      out.push_back('%');
      ++i;
      continue;
    } else if (rest[0] == 's') {
      length = 1;
      wantsText = true;
    } else if (rest[0] == 'd') {
      length = 1;
    } else if (rest.substr(0, 2) == "ld") {
      length = 2;
    }
    // An unknown conversion or an argument of the wrong kind keeps the '%' and leaves the argument
    // for the next conversion; with "%d of %s" and only one text argument, "%d" stays and "%s"
    // takes the text.
    if (length == 0 || next == args.end() || next->isText != wantsText) {
      out.push_back(c);
      continue;
    }
    if (wantsText) {
      // A text ends at its first NUL, as a NUL-terminated text filled in by "%s" does.
      out.append(next->text.substr(0, next->text.find('\0')));
    } else {
      out += std::to_string(next->number);
    }
    ++next;
    // Skips the conversion letters; the loop's ++i then steps past the last one.
    i += length;
  }
  if (out.size() > kMessageBufferSize - 1) out.resize(kMessageBufferSize - 1);
  return out;
}

long ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  // kLimit is 2147483648; capping after each digit keeps a long run of digits from overflowing,
  // and negating it gives exactly the 32-bit minimum, so "-99999999999" gives -2147483648 while
  // "99999999999" is capped below to 2147483647.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max())
    value = std::numeric_limits<std::int32_t>::max();
  return static_cast<long>(value);
}

std::string SystemErrorText(int error) {
  if (error == kNotRegularFile) return "ist keine regulaere Datei";
  // An error of 0 has no errno meaning and gets a fixed text instead of strerror(0).
  return error != 0 ? std::string(std::strerror(error)) : std::string("unbekannter Fehler");
}

}  // namespace support
