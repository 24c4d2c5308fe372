// ladomat_crypt: writes configuration values in their stored form, for operators who set up
// an installation and for tests. Ladomat itself only ever decrypts.
//
// The key comes from the environment variable LADOMAT_KEY or from the first line of a key
// file, never from the command line, where other users could read it in the process list.
// The key is never printed.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Blowfish.h"
#include "support/ConfigKey.h"
#include "support/TextFile.h"

namespace {

enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,  // wrong arguments or a value the configuration file cannot hold
  kExitNoKey = 2,  // neither LADOMAT_KEY nor a key file gave a key
  kExitWrite = 3,  // the configuration file could not be written
};

// The reader of the configuration file takes at most 200 characters of a value, that is 12
// cipher blocks of 8 bytes.
constexpr std::size_t kMaxPlainBytes = 96;
// Longest lines (line break counted once) that the reader takes whole.
constexpr std::size_t kSectionLineLimit = 199;
constexpr std::size_t kEntryLineLimit = 399;

constexpr const char* kDefaultSection = "Datenbank";
constexpr const char* kLineBreak = "\r\n";  // the product's files are Windows text files

constexpr const char* kUsage =
    "Usage:\n"
    "  ladomat_crypt [--key-file <path>] value <plain>\n"
    "      Prints the stored form (upper-case hexadecimal) of one value.\n"
    "  ladomat_crypt [--key-file <path>] [--section <name>] config <path> <KEY>=<plain>...\n"
    "      Writes the configuration file <path> (replacing it) with one record per\n"
    "      <KEY>=<plain>, in the order given, e.g.\n"
    "        ladomat_crypt config Quarvelin.Ini LOGIN=scott PASS=tiger DB_SYSTEM=ORACLE "
    "NET8=orcl\n"
    "  ladomat_crypt --help\n"
    "\n"
    "Key: the environment variable LADOMAT_KEY when it is set and not empty, otherwise the\n"
    "first line of the file given with --key-file (its line break not part of the key).\n"
    "\n"
    "Configuration file: records of two lines each, lines ending with CR LF:\n"
    "  <n>;<section>;          section line, <section> default \"Datenbank\"\n"
    "  <n>;<KEY>;<stored form> entry line\n"
    "with n = 1, 2, 3, ... so that a lookup by key alone (empty section, number 0) finds\n"
    "exactly its record. A plain value holds at most 96 bytes.\n"
    "\n"
    "Exit codes: 0 done, 1 wrong arguments or value, 2 no key, 3 file not written.\n";

struct Options {
  std::string keyFile;
  std::string section = kDefaultSection;
  std::vector<std::string> arguments;  // command and its operands
  bool help = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--key-file" || arg == "--section") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ladomat_crypt: %s needs a value\n", argv[i]);
        return false;
      }
      (arg == "--key-file" ? options.keyFile : options.section) = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "ladomat_crypt: unknown option %s\n", argv[i]);
      return false;
    } else {
      options.arguments.emplace_back(arg);
    }
  }
  return true;
}

bool CheckPlain(std::string_view plain) {
  if (plain.size() <= kMaxPlainBytes) return true;
  std::fprintf(stderr, "ladomat_crypt: a value holds at most %d bytes\n",
               static_cast<int>(kMaxPlainBytes));
  return false;
}

// A name of a section or key: not empty, and nothing that would end its field or line.
bool CheckName(std::string_view what, std::string_view name) {
  if (!name.empty() && name.find_first_of(";\r\n") == std::string_view::npos) return true;
  std::fprintf(stderr, "ladomat_crypt: invalid %.*s name \"%.*s\"\n", static_cast<int>(what.size()),
               what.data(), static_cast<int>(name.size()), name.data());
  return false;
}

bool CheckLine(const std::string& line, std::size_t limit) {
  if (line.size() + 1 <= limit) return true;  // + 1: the line break, read as one character
  std::fprintf(stderr, "ladomat_crypt: line longer than %d characters: %s\n",
               static_cast<int>(limit), line.c_str());
  return false;
}

int RunValue(const std::vector<std::string>& args, const std::string& key) {
  if (args.size() != 2) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  if (!CheckPlain(args[1])) return kExitUsage;
  std::printf("%s\n", support::EncryptConfigValue(args[1], key).c_str());
  return kExitOk;
}

int RunConfig(const std::vector<std::string>& args, const std::string& section,
              const std::string& key) {
  if (args.size() < 3) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  if (!CheckName("section", section)) return kExitUsage;

  std::string content;
  std::vector<std::string> seen;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& pair = args[i];
    const std::size_t eq = pair.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "ladomat_crypt: expected <KEY>=<plain>, got \"%s\"\n", pair.c_str());
      return kExitUsage;
    }
    const std::string name = pair.substr(0, eq);
    const std::string plain = pair.substr(eq + 1);
    if (!CheckName("key", name) || !CheckPlain(plain)) return kExitUsage;
    for (const std::string& other : seen) {
      if (other == name) {
        std::fprintf(stderr, "ladomat_crypt: key %s given twice\n", name.c_str());
        return kExitUsage;
      }
    }
    seen.push_back(name);

    const std::string number = std::to_string(i - 1);
    const std::string sectionLine = number + ";" + section + ";";
    const std::string entryLine =
        number + ";" + name + ";" + support::EncryptConfigValue(plain, key);
    if (!CheckLine(sectionLine, kSectionLineLimit) || !CheckLine(entryLine, kEntryLineLimit)) {
      return kExitUsage;
    }
    content += sectionLine + kLineBreak + entryLine + kLineBreak;
  }

  const std::string& path = args[1];
  support::UniqueFile file(std::fopen(path.c_str(), "wb"));
  bool written = file != nullptr &&
                 std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
  if (file != nullptr) written = std::fclose(file.release()) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "ladomat_crypt: cannot write %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return kExitWrite;
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (options.arguments.empty() ||
      (options.arguments[0] != "value" && options.arguments[0] != "config")) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }

  std::string key;
  if (!support::LoadConfigKey(options.keyFile, key)) {
    std::fprintf(stderr,
                 "ladomat_crypt: no key: set %s or give --key-file <path> (a file whose first "
                 "line is the key)\n",
                 support::kConfigKeyVariable);
    return kExitNoKey;
  }

  if (options.arguments[0] == "value") return RunValue(options.arguments, key);
  return RunConfig(options.arguments, options.section, key);
}
