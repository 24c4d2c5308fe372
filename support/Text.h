// Small text helpers shared by the run, the configuration reader and the importers.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace support {

// Removes trailing blanks (32) and horizontal tabs (9) in place and returns the text.
// Every other character, LF and CR included, ends the trimming.
std::string& TrimRight(std::string& text);
// The same for a view: text without its trailing blanks and tabs.
std::string_view TrimmedRight(std::string_view text);

// Converts the ASCII letters a-z to A-Z in place, leaving every other byte alone (no locale).
std::string& StrUpper(std::string& text);
// The same for a copy: text with its ASCII letters in upper case.
std::string Uppercased(std::string_view text);

// Every message is formatted into one buffer of this size before it is logged, so a message
// holds at most kMessageBufferSize - 1 characters; longer results are cut there.
inline constexpr std::size_t kMessageBufferSize = 512;

// printf-style formatting into the message buffer's limit.
std::string FormatMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The same with a va_list.
std::string VFormatMessage(const char* format, std::va_list args)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 0)))
#endif
    ;

// One argument of a message template held in a table: a number for "%d" and "%ld", a text
// for "%s".
struct MessageArg {
  MessageArg(long n) : number(n) {}                          // NOLINT: implicit on purpose
  MessageArg(int n) : number(n) {}                           // NOLINT
  MessageArg(std::string_view t) : isText(true), text(t) {}  // NOLINT
  MessageArg(const char* t) : isText(true), text(t) {}       // NOLINT
  bool isText = false;
  long number = 0;
  std::string_view text;
};

// Fills a printf-style template that is data rather than a literal: "%d", "%ld" and "%s"
// take the arguments in order (a conversion of the wrong kind or without argument stays as
// it is), "%%" is a percent sign. A text filled in by "%s" ends at its first NUL, as in
// FormatMessage. Cut to the message buffer's limit like FormatMessage.
std::string FormatTemplate(std::string_view format, std::initializer_list<MessageArg> args);

// Converts a decimal text as C's atoi/strtol does: leading white space, one optional sign,
// digits up to the first other character; a text without digits there gives 0. Saturates at
// the limits of a signed 32-bit integer.
long ParseDecimal(std::string_view text);

// An error value beside the errno values: the path names something other than a regular
// file (a FIFO, a device, a socket), which the system never reads as a file.
inline constexpr int kNotRegularFile = -2;

// The system's text for an errno value ("No such file or directory", "Permission denied"),
// and "ist keine regulaere Datei" for kNotRegularFile.
std::string SystemErrorText(int error);

}  // namespace support
