// The product's configuration file: records of two lines, values stored encrypted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace support {

inline constexpr std::string_view kConfigPath = "..\\..\\Files\\Quarvelin.Ini";

// The result of one lookup: the first matching record with its value decrypted, or number 0
// and three empty texts when the file cannot be opened or no record matches.
struct ConfigEntry {
  std::int32_t number = 0;
  std::string section;  // at most 200 characters
  std::string key;      // at most 200 characters
  std::string value;    // at most 200 characters
};

// Reads the file at path (a platform path) from its start, pairing section line and entry
// line, and returns the first record whose section equals section, or whose key equals key,
// or whose number equals number. The value is decrypted under cipherKey.
ConfigEntry ReadConfigValue(std::string_view section, std::string_view key, std::int32_t number,
                            const std::string& path, std::string_view cipherKey);

// Why the configuration file at path cannot give the login: the system's reason when it cannot
// be opened or read, "die Datei ist leer", or "kein Eintrag <requiredKey>" when no record has
// that key; empty when it can.
std::string ConfigFileProblem(const std::string& path, std::string_view requiredKey);

}  // namespace support
