#include "support/ConfigKey.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "support/Env.h"
#include "support/Text.h"
#include "support/TextFile.h"

namespace support {
namespace {

// Blowfish uses at most 72 key bytes, so a longer first line changes nothing by being cut.
constexpr std::size_t kKeyLineLimit = 1024;

// The UTF-8 byte-order mark that some editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

bool LoadConfigKey(const std::string& keyFilePath, std::string& key) {
  std::string reason;
  return LoadConfigKey(keyFilePath, key, reason);
}

bool LoadConfigKey(const std::string& keyFilePath, std::string& key, std::string& reason) {
  key.clear();
  reason.clear();
  std::string text;
  if (GetEnvVar(kConfigKeyVariable, text) && !text.empty()) {
    key = std::move(text);
    return true;
  }

  TextFile file(keyFilePath);
  if (!file.IsOpen()) {
    reason = SystemErrorText(file.Error());
    return false;
  }
  if (!file.ReadLine(kKeyLineLimit, text)) {
    reason = file.Failed() ? SystemErrorText(file.Error()) : std::string("die Datei ist leer");
    return false;
  }
  // Editors leave traces that nobody means as part of the key: a byte-order mark at the
  // start, blanks, tabs or a CR at the end (and the line break itself).
  if (text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
    text.erase(0, kByteOrderMark.size());
  }
  while (!text.empty() && IsTrailingSpace(text.back())) text.pop_back();
  key = std::move(text);
  if (key.empty()) reason = "die erste Zeile ist leer";
  return !key.empty();
}

}  // namespace support
