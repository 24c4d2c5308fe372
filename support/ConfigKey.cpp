#include "support/ConfigKey.h"

#include <cstddef>
#include <utility>

#include "support/Env.h"
#include "support/TextFile.h"

namespace support {
namespace {

// Blowfish uses at most 72 key bytes, so a longer first line changes nothing by being cut.
constexpr std::size_t kKeyLineLimit = 1024;

}  // namespace

bool LoadConfigKey(const std::string& keyFilePath, std::string& key) {
  key.clear();
  std::string text;
  if (GetEnvVar(kConfigKeyVariable, text) && !text.empty()) {
    key = std::move(text);
    return true;
  }

  TextFile file(keyFilePath);
  if (!file.IsOpen() || !file.ReadLine(kKeyLineLimit, text)) return false;
  // TextFile reads CR LF as LF; a CR left at the very end (a last line without LF) is a line
  // break too.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  key = std::move(text);
  return !key.empty();
}

}  // namespace support
