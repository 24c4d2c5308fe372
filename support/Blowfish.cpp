#include "support/Blowfish.h"

#include <cstddef>
#include <utility>

#include "support/Secure.h"

namespace support {
namespace {

#include "support/BlowfishTables.inc"

constexpr int kRounds = 16;
constexpr std::size_t kBlockBytes = 8;
constexpr std::size_t kBlockHexChars = 2 * kBlockBytes;

template <typename T>
void Wipe(T* data, std::size_t count) {
  SecureWipe(data, count * sizeof(T));
}

// Value of one character of the stored form: 'A' to 'F' count 10 to 15 and every other
// character counts its code minus 48, so '0' to '9' count 0 to 9 and anything else (lower
// case included) counts some wrong value without error. Existing files were written and are
// read by this rule; keep it.
int NibbleValue(char c) {
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return static_cast<int>(c) - 48;
}

// 16 * high + low modulo 256. The result is the same whether char is signed or not.
unsigned char DecodeByte(char high, char low) {
  return static_cast<unsigned char>((16 * NibbleValue(high) + NibbleValue(low)) & 0xFF);
}

// The stored form reads each half of a block little-endian: byte 0 is the least significant
// byte of the left half, bytes 4 to 7 form the right half the same way.
std::uint32_t LoadLittleEndian(const unsigned char* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

void StoreLittleEndian(std::uint32_t word, unsigned char* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>((word >> (8 * i)) & 0xFF);
}

}  // namespace

Blowfish::Blowfish(std::string_view key)
    : p_(kInitialP), s_{{kInitialS0, kInitialS1, kInitialS2, kInitialS3}} {
  // Each P-array word takes the next four key bytes, the first most significant, starting
  // again at the first byte when the key is used up. An empty key leaves the P-array as it
  // is (Blowfish proper needs at least one key byte).
  if (!key.empty()) {
    std::size_t k = 0;
    for (std::uint32_t& word : p_) {
      std::uint32_t data = 0;
      for (int i = 0; i < 4; ++i) {
        data = (data << 8) | static_cast<unsigned char>(key[k]);
        k = (k + 1) % key.size();
      }
      word ^= data;
    }
  }

  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (std::size_t i = 0; i < p_.size(); i += 2) {
    Encrypt(left, right);
    p_[i] = left;
    p_[i + 1] = right;
  }
  for (auto& box : s_) {
    for (std::size_t i = 0; i < box.size(); i += 2) {
      Encrypt(left, right);
      box[i] = left;
      box[i + 1] = right;
    }
  }
  Wipe(&left, 1);
  Wipe(&right, 1);
}

Blowfish::~Blowfish() {
  Wipe(p_.data(), p_.size());
  for (auto& box : s_) Wipe(box.data(), box.size());
}

std::uint32_t Blowfish::F(std::uint32_t x) const {
  const std::uint32_t a = s_[0][(x >> 24) & 0xFF];
  const std::uint32_t b = s_[1][(x >> 16) & 0xFF];
  const std::uint32_t c = s_[2][(x >> 8) & 0xFF];
  const std::uint32_t d = s_[3][x & 0xFF];
  return ((a + b) ^ c) + d;
}

void Blowfish::Encrypt(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = 0; i < kRounds; ++i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[kRounds];
  l ^= p_[kRounds + 1];
  left = l;
  right = r;
}

void Blowfish::Decrypt(std::uint32_t& left, std::uint32_t& right) const {
  std::uint32_t l = left;
  std::uint32_t r = right;
  for (int i = kRounds + 1; i > 1; --i) {
    l ^= p_[i];
    r ^= F(l);
    std::swap(l, r);
  }
  std::swap(l, r);
  r ^= p_[1];
  l ^= p_[0];
  left = l;
  right = r;
}

// Only whole blocks of 16 characters are read. Values written for the system always consist
// of whole blocks, so a shorter piece at the end can only be damage or a line break that the
// field rule of the configuration file swept into the value (an empty value field reaches
// this function as a lone LF). Such a piece is left out: it adds no bytes, and nothing is
// ever read beyond the end of the text.
int DecryptConfigValue(std::string_view hex, std::string& plain, std::string_view key) {
  const Blowfish cipher(key);
  plain.clear();
  plain.reserve(hex.size() / kBlockHexChars * kBlockBytes);

  unsigned char block[kBlockBytes];
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (std::size_t pos = 0; pos + kBlockHexChars <= hex.size(); pos += kBlockHexChars) {
    for (std::size_t i = 0; i < kBlockBytes; ++i) {
      block[i] = DecodeByte(hex[pos + 2 * i], hex[pos + 2 * i + 1]);
    }
    left = LoadLittleEndian(block);
    right = LoadLittleEndian(block + 4);
    cipher.Decrypt(left, right);
    StoreLittleEndian(left, block);
    StoreLittleEndian(right, block + 4);
    plain.append(reinterpret_cast<const char*>(block), kBlockBytes);
  }
  Wipe(block, kBlockBytes);
  Wipe(&left, 1);
  Wipe(&right, 1);

  // The plain text was zero-padded to whole blocks; it ends at the first zero byte.
  const std::size_t end = plain.find('\0');
  if (end != std::string::npos) {
    Wipe(&plain[end], plain.size() - end);
    plain.resize(end);
  }
  return 1;
}

std::string EncryptConfigValue(std::string_view plain, std::string_view key) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const Blowfish cipher(key);
  const std::size_t blocks = (plain.size() + kBlockBytes - 1) / kBlockBytes;
  std::string hex;
  hex.reserve(blocks * kBlockHexChars);

  unsigned char block[kBlockBytes];
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    for (std::size_t i = 0; i < kBlockBytes; ++i) {
      const std::size_t at = b * kBlockBytes + i;
      block[i] = at < plain.size() ? static_cast<unsigned char>(plain[at]) : 0;
    }
    left = LoadLittleEndian(block);
    right = LoadLittleEndian(block + 4);
    cipher.Encrypt(left, right);
    StoreLittleEndian(left, block);
    StoreLittleEndian(right, block + 4);
    for (unsigned char byte : block) {
      hex.push_back(kHexDigits[byte >> 4]);
      hex.push_back(kHexDigits[byte & 0x0F]);
    }
  }
  Wipe(block, kBlockBytes);
  Wipe(&left, 1);
  Wipe(&right, 1);
  return hex;
}

}  // namespace support
