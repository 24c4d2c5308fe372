// Blowfish (16 rounds, standard key schedule) and the stored form of configuration values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

// One key state: the P-array and the four S-boxes. Wiped when it goes out of scope.
class Blowfish {
 public:
  explicit Blowfish(std::string_view key);
  ~Blowfish();
  Blowfish(const Blowfish&) = delete;
  Blowfish& operator=(const Blowfish&) = delete;

  // Block operations on the two 32-bit halves (the published convention).
  void Encrypt(std::uint32_t& left, std::uint32_t& right) const;
  void Decrypt(std::uint32_t& left, std::uint32_t& right) const;

 private:
  std::uint32_t F(std::uint32_t x) const;

  std::array<std::uint32_t, 18> p_;
  std::array<std::array<std::uint32_t, 256>, 4> s_;
};

// Turns the stored form of a configuration value (upper-case hexadecimal text of Blowfish
// ECB blocks, halves little-endian, plain text zero-padded) back into plain text under key.
// The plain text ends at the first zero byte. Always returns 1: a wrong key or a damaged
// value gives garbled text, not an error.
int DecryptConfigValue(std::string_view hex, std::string& plain, std::string_view key);

// The inverse, for the companion tool that writes configuration files; the program itself
// never encrypts.
std::string EncryptConfigValue(std::string_view plain, std::string_view key);

}  // namespace support
