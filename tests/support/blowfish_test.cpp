#include "support/Blowfish.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

using support::Blowfish;
using support::DecryptConfigValue;
using support::EncryptConfigValue;

constexpr std::string_view kKey = "QWERTYU";  // 7 upper-case letters, as installations use

std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

std::uint32_t BigEndianWord(std::string_view hex) {
  return static_cast<std::uint32_t>(std::stoul(std::string(hex), nullptr, 16));
}

std::string Hex(std::uint32_t left, std::uint32_t right) {
  char text[17];
  std::snprintf(text, sizeof text, "%08X%08X", static_cast<unsigned>(left),
                static_cast<unsigned>(right));
  return text;
}

std::string Decrypt(std::string_view hex, std::string_view key = kKey) {
  std::string plain = "left over";
  EXPECT_EQ(DecryptConfigValue(hex, plain, key), 1);
  return plain;
}

// Published vectors (Eric Young's set, big-endian halves), including his variable-length
// key set with plain text FEDCBA9876543210.
struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

constexpr Vector kPublished[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1D2", "FEDCBA9876543210", "E9C2B70A1BC65CF3"},
    {"F0E1D2C3B4A596", "FEDCBA9876543210", "8BB77032F960629D"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
};

TEST(BlowfishTest, PublishedVectors) {
  for (const Vector& v : kPublished) {
    SCOPED_TRACE(std::string("key ") + v.key + " plain " + v.plain);
    const std::string key = FromHex(v.key);
    const std::string_view plain = v.plain;
    const Blowfish cipher(key);

    std::uint32_t left = BigEndianWord(plain.substr(0, 8));
    std::uint32_t right = BigEndianWord(plain.substr(8, 8));
    cipher.Encrypt(left, right);
    EXPECT_EQ(Hex(left, right), v.cipher);
    cipher.Decrypt(left, right);
    EXPECT_EQ(Hex(left, right), v.plain);
  }
}

// Blocks whose bytes read the same in either order pin the little-endian halves of the
// stored form to the published vectors: the stored form of a published cipher block is its
// halves with their bytes reversed.
TEST(BlowfishTest, StoredFormReadsHalvesLittleEndian) {
  struct Case {
    const char* key;
    const char* stored;
    const char* plain;
  };
  constexpr Case kCases[] = {
      {"FFFFFFFFFFFFFFFF", "D56F86518ACB5EB8", "FFFFFFFFFFFFFFFF"},  // cipher 51866FD5B85ECB8A
      {"0123456789ABCDEF", "80C3F96196B08122", "1111111111111111"},  // cipher 61F9C3802281B096
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("stored ") + c.stored);
    const std::string key = FromHex(c.key);
    EXPECT_EQ(Decrypt(c.stored, key), FromHex(c.plain));
    EXPECT_EQ(EncryptConfigValue(FromHex(c.plain), key), c.stored);
  }
}

TEST(BlowfishTest, BigEndianHalvesGiveGarbage) {
  const std::string plain = "scott";
  const std::string stored = EncryptConfigValue(plain, kKey);

  // The same block encrypted with big-endian halves, as the published convention forms them.
  const std::string padded = plain + std::string(8 - plain.size(), '\0');
  auto word = [&](std::size_t at) {
    std::uint32_t w = 0;
    for (std::size_t i = 0; i < 4; ++i) w = (w << 8) | static_cast<unsigned char>(padded[at + i]);
    return w;
  };
  std::uint32_t left = word(0);
  std::uint32_t right = word(4);
  Blowfish(kKey).Encrypt(left, right);
  const std::string bigEndian = Hex(left, right);

  EXPECT_NE(stored, bigEndian);
  EXPECT_EQ(Decrypt(stored), plain);
  EXPECT_NE(Decrypt(bigEndian), plain);
}

TEST(BlowfishTest, ValuesRoundTripInWholeBlocks) {
  struct Case {
    std::string plain;
    std::size_t hexLength;
  };
  const Case kCases[] = {
      {"", 0},
      {"a", 16},
      {"scott", 16},
      {"ABCDEFGH", 16},  // exactly one block: no padding block
      {"ABCDEFGHI", 32},
      {"Pass;Word=1 \t\xE4\xF6", 32},
      {std::string(96, 'x'), 192},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("plain \"" + c.plain + "\"");
    const std::string stored = EncryptConfigValue(c.plain, kKey);
    EXPECT_EQ(stored.size(), c.hexLength);
    EXPECT_EQ(stored.find_first_not_of("0123456789ABCDEF"), std::string::npos) << stored;
    EXPECT_EQ(Decrypt(stored), c.plain);
  }
}

TEST(BlowfishTest, WrongKeyGivesGarbage) {
  const std::string stored = EncryptConfigValue("tiger", kKey);
  EXPECT_NE(Decrypt(stored, "QWERTYI"), "tiger");
}

TEST(BlowfishTest, LowerCaseHexGivesGarbage) {
  const std::string stored = EncryptConfigValue("tiger", kKey);
  std::string lower = stored;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_NE(lower, stored);  // the stored form holds a letter
  EXPECT_NE(Decrypt(lower), "tiger");
}

// Any character counts its code minus 48 ('A' to 'F' apart), the byte modulo 256; so these
// texts stand for the same bytes and decrypt alike.
TEST(BlowfishTest, NibbleRuleForOtherCharacters) {
  const std::string block = EncryptConfigValue("scott", kKey);
  struct Case {
    const char* odd;
    const char* plainHex;
  };
  constexpr Case kCases[] = {
      {"G0", "70"},                // 'G' is 23: 16 * 23 = 368 = 0x170
      {"0G", "17"}, {"::", "AA"},  // ':' is 10
      {"a0", "10"},                // 'a' is 49: 16 * 49 = 784 = 0x310
      {"f/", "5F"},                // 'f' is 54, '/' is -1: 864 - 1 = 0x35F
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.odd) + " reads as " + c.plainHex);
    EXPECT_EQ(Decrypt(c.odd + block.substr(2)), Decrypt(c.plainHex + block.substr(2)));
  }
}

// Only whole blocks of 16 characters are read; a shorter piece at the end adds nothing.
TEST(BlowfishTest, IncompleteLastBlockIsLeftOut) {
  const std::string stored = EncryptConfigValue("ABCDEFGH", kKey);
  struct Case {
    std::string hex;
    std::string plain;
  };
  const Case kCases[] = {
      {"\n", ""},
      {"0123456789ABCDE", ""},
      {stored + "\n", "ABCDEFGH"},
      {stored + "0123456", "ABCDEFGH"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE("hex \"" + c.hex + "\"");
    EXPECT_EQ(Decrypt(c.hex), c.plain);
  }
}

TEST(BlowfishTest, PlainTextEndsAtFirstZeroByte) {
  std::string withZero("ab\0cdefghij", 11);
  const std::string stored = EncryptConfigValue(withZero, kKey);
  EXPECT_EQ(stored.size(), 32u);
  EXPECT_EQ(Decrypt(stored), "ab");
}

}  // namespace
