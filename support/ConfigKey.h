// Where a deployment keeps the key of the configuration values.
#pragma once

#include <string>
#include <string_view>

namespace support {

// Key file beside the configuration file; readable by the job's account only.
inline constexpr std::string_view kConfigKeyPath = "..\\..\\Files\\ladomat.key";
inline constexpr const char* kConfigKeyVariable = "LADOMAT_KEY";

// Finds the key: the environment variable LADOMAT_KEY when it is set (and not empty),
// otherwise the first line of the key file at keyFilePath, without its line break, without a
// UTF-8 byte-order mark at its start and without trailing white space (blanks, tabs, CR).
// Returns false when neither gives a non-empty key.
bool LoadConfigKey(const std::string& keyFilePath, std::string& key);
// The same; when it returns false, reason says why the key file gave no key (the system's
// reason it cannot be read, "die Datei ist leer", "die erste Zeile ist leer").
bool LoadConfigKey(const std::string& keyFilePath, std::string& key, std::string& reason);

}  // namespace support
