// The configuration reader with its lookups, and the reader of the key file, on arbitrary
// bytes as the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "support/Config.h"
#include "support/ConfigKey.h"
#include "support/TextFile.h"

namespace {

constexpr std::size_t kFieldLimit = 200;

const std::string& FilePath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() /
       ("ladomat-fuzz-config-" + std::to_string(static_cast<long>(getpid()))))
          .string();
  return path;
}

void CheckEntry(const support::ConfigEntry& entry) {
  FUZZ_CHECK(entry.section.size() <= kFieldLimit);
  FUZZ_CHECK(entry.key.size() <= kFieldLimit);
  FUZZ_CHECK(entry.value.size() <= kFieldLimit);
  FUZZ_CHECK(entry.value.find('\0') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  unsetenv(support::kConfigKeyVariable);  // the key file is read, not the environment
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = FilePath();
  {
    support::UniqueFile file(std::fopen(path.c_str(), "wb"));
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(data, 1, size, file.get()) == size);
  }
  CheckEntry(support::ReadConfigValue("", "PASS", 0, path, "QWERTYU"));
  CheckEntry(support::ReadConfigValue("Datenbank", "LOGIN", 1, path, "QWERTYU"));
  CheckEntry(support::ReadConfigValue("-", "-", -1, path, ""));

  std::string key;
  if (support::LoadConfigKey(path, key)) {
    FUZZ_CHECK(!key.empty());
    // One byte-order mark at the start of the file is dropped; the key is what follows it.
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const bool marked = file.compare(0, 3, "\xEF\xBB\xBF") == 0;
    FUZZ_CHECK(file.substr(marked ? 3 : 0).compare(0, key.size(), key) == 0);
    const char last = key.back();
    FUZZ_CHECK(last != ' ' && last != '\t' && last != '\r' && last != '\n');
    FUZZ_CHECK(key.find('\n') == std::string::npos);
  }
  return 0;
}
