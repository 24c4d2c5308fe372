// The decryption of configuration values under an arbitrary key, and the way back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/Blowfish.h"

namespace {

// Blowfish takes at most 72 key bytes; a few more show that longer keys do no harm.
constexpr std::size_t kLongestKey = 80;
// The most plain bytes a configuration value holds.
constexpr std::size_t kLongestPlain = 96;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte gives the key's length; the key follows, and the rest is the stored form.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t keyLength = std::min<std::size_t>(data[0] % (kLongestKey + 1), size - 1);
  const std::string_view key = input.substr(1, keyLength);
  const std::string_view hex = input.substr(1 + keyLength);

  std::string plain;
  FUZZ_CHECK(support::DecryptConfigValue(hex, plain, key) == 1);
  FUZZ_CHECK(plain.size() <= hex.size() / 2);
  FUZZ_CHECK(plain.find('\0') == std::string::npos);

  // What was decrypted is a plain text without NUL: stored again, it decrypts to itself.
  if (!key.empty() && plain.size() <= kLongestPlain) {
    const std::string stored = support::EncryptConfigValue(plain, key);
    FUZZ_CHECK(stored.size() % 16 == 0);
    std::string back;
    support::DecryptConfigValue(stored, back, key);
    FUZZ_CHECK(back == plain);
  }
  return 0;
}
