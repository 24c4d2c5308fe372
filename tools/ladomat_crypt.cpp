// ladomat_crypt: writes configuration values in their stored form, for operators who set up
// an installation and for tests. Ladomat itself only ever decrypts.
//
// Neither the key nor a secret value is ever taken from the command line, where other users
// could read it in the process list and the shell keeps it in its history: the key comes from
// the environment variable LADOMAT_KEY or from the first line of a key file, the password
// (and every value that the operator chooses to keep off the command line) from standard
// input, at a terminal from a prompt without echo. Neither is ever printed.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "support/Blowfish.h"
#include "support/Config.h"
#include "support/ConfigKey.h"
#include "support/Secure.h"
#include "support/Text.h"
#include "support/Env.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;

namespace {

enum ExitCode : int {
  kExitOk = 0,
  kExitUsage = 1,       // wrong arguments or a value the configuration file cannot hold
  kExitNoKey = 2,       // neither LADOMAT_KEY nor a key file gave a key
  kExitWrite = 3,       // the configuration file could not be read or written
  kExitUnreadable = 4,  // the changed file would not give the values back; nothing changed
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
    "Aufruf:\n"
    "  ladomat_crypt [--key-file <Pfad>] value\n"
    "      Liest einen Wert von der Standardeingabe und gibt seine gespeicherte Form aus\n"
    "      (hexadezimal, Grossbuchstaben).\n"
    "  ladomat_crypt [--key-file <Pfad>] [--section <Abschnitt>] config <Datei> <Eintrag>...\n"
    "      Setzt Eintraege der Konfigurationsdatei <Datei>. Ein <Eintrag> ist <NAME>=<Wert>\n"
    "      oder <NAME> allein: sein Wert wird dann von der Standardeingabe gelesen, eine Zeile\n"
    "      je solchem Eintrag in der angegebenen Reihenfolge. Der Wert von PASS (jedes\n"
    "      Eintrags, dessen Name PASS enthaelt) wird nur so gelesen, nie von der\n"
    "      Kommandozeile, z. B.\n"
    "        ladomat_crypt config Quarvelin.Ini LOGIN=scott PASS DB_SYSTEM=ORACLE NET8=orcl\n"
    "      Ein Eintrag, den die Datei hat, bekommt seinen neuen Wert in seiner eigenen Zeile;\n"
    "      jede andere Zeile bleibt Byte fuer Byte, wie sie ist. Ein Eintrag, der der Datei\n"
    "      fehlt, wird an ihrem Ende als Satz angefuegt, im Abschnitt <Abschnitt> (Vorgabe\n"
    "      \"Datenbank\"). Die Datei wird erst ersetzt, wenn die neue ganz geschrieben ist, und\n"
    "      die vorige bleibt als <Datei>.bak. Eine Datei, die es nicht gibt, wird angelegt,\n"
    "      nur fuer ihren Eigentuemer lesbar (Modus 600); eine vorhandene behaelt ihre Rechte,\n"
    "      und <Datei>.bak bekommt dieselben.\n"
    "      Zum Schluss nennt eine Zeile die geschriebenen Eintraege (ihre Namen, nie einen\n"
    "      Wert).\n"
    "  ladomat_crypt --help\n"
    "\n"
    "Standardeingabe: am Terminal wird jeder Wert ohne Echo erfragt; sonst wird je Wert eine\n"
    "Zeile gelesen (ihr Zeilenumbruch, LF oder CR LF, gehoert nicht dazu).\n"
    "\n"
    "Schluessel: die Umgebungsvariable LADOMAT_KEY, wenn sie gesetzt und nicht leer ist, sonst\n"
    "die erste Zeile der Datei, die --key-file nennt (ohne ihren Zeilenumbruch, eine UTF-8-\n"
    "Bytereihenfolgemarke an ihrem Anfang und Leerzeichen an ihrem Ende).\n"
    "\n"
    "Konfigurationsdatei: Saetze aus je zwei Zeilen, jede Zeile endet mit CR LF:\n"
    "  <n>;<Abschnitt>;               Abschnittszeile\n"
    "  <n>;<NAME>;<gespeicherte Form> Eintragszeile\n"
    "mit n = 1, 2, 3, ..., damit eine Suche nur nach dem Namen (leerer Abschnitt, Nummer 0)\n"
    "genau ihren Satz findet. Ein Wert hat hoechstens 96 Bytes.\n"
    "\n"
    "Exit-Code: 0 erledigt, 1 falscher Aufruf oder Wert, 2 kein Schluessel, 3 Datei nicht\n"
    "           gelesen oder geschrieben, 4 das Programm wuerde die Werte aus der geaenderten\n"
    "           Datei nicht zuruecklesen (die Datei bleibt unveraendert)\n";

struct Options {
  std::string keyFile;
  std::string section = kDefaultSection;
  std::vector<std::string> arguments;  // command and its operands
  bool help = false;
};

// One value to store: its key and plain text. The plain text is wiped when it goes.
struct Entry {
  std::string name;
  std::string plain;
  bool fromInput = false;  // read from standard input, not given on the command line

  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  Entry(Entry&&) = default;
  ~Entry() { support::SecureWipe(plain); }
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--key-file" || arg == "--section") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "ladomat_crypt: %s braucht einen Wert\n", argv[i]);
        return false;
      }
      (arg == "--key-file" ? options.keyFile : options.section) = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "ladomat_crypt: unbekannte Option %s\n", argv[i]);
      return false;
    } else {
      options.arguments.emplace_back(arg);
    }
  }
  return true;
}

// Keys whose values are passwords: they never come from the command line.
bool IsSecretKey(std::string name) {
  return support::StrUpper(name).find("PASS") != std::string::npos;
}

bool TooLong() {
  std::fprintf(stderr, "ladomat_crypt: ein Wert hat hoechstens %d Bytes\n",
               static_cast<int>(kMaxPlainBytes));
  return false;
}

bool CheckPlain(std::string_view plain) {
  if (plain.find('\0') != std::string_view::npos) {
    // The stored value ends at its first zero byte: the rest would be lost.
    std::fputs("ladomat_crypt: ein Wert darf kein NUL-Byte enthalten\n", stderr);
    return false;
  }
  return plain.size() <= kMaxPlainBytes || TooLong();
}

// A name of a section or key: not empty, and nothing that would end its field or line.
bool CheckName(std::string_view what, std::string_view name) {
  if (!name.empty() && name.find_first_of(";\r\n") == std::string_view::npos) return true;
  std::fprintf(stderr, "ladomat_crypt: ungueltiger Name %.*s: \"%.*s\"\n",
               static_cast<int>(what.size()), what.data(), static_cast<int>(name.size()),
               name.data());
  return false;
}

bool CheckLine(const std::string& line, std::size_t limit) {
  if (line.size() + 1 <= limit) return true;  // + 1: the line break, read as one character
  std::fprintf(stderr, "ladomat_crypt: Zeile laenger als %d Zeichen: %s\n", static_cast<int>(limit),
               line.c_str());
  return false;
}

// ---- Standard input -------------------------------------------------------------------------

bool StdinIsTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(STDIN_FILENO) != 0;
#endif
}

// Turns the echo of the terminal on standard input off while it lives.
class EchoOff {
 public:
  EchoOff() {
#if defined(_WIN32)
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    active_ = GetConsoleMode(input_, &saved_) != 0 &&
              SetConsoleMode(input_, saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) != 0;
#else
    if (tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
#endif
  }
  ~EchoOff() {
    if (!active_) return;
#if defined(_WIN32)
    SetConsoleMode(input_, saved_);
#else
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  bool active_ = false;
#if defined(_WIN32)
  HANDLE input_ = nullptr;
  DWORD saved_ = 0;
#else
  termios saved_{};
#endif
};

// Reads the value of name from standard input: at a terminal after a prompt on standard
// error and without echo, otherwise one line. The line break (LF, CR LF) is not part of the
// value. False at the end of the input before any character, or for a value longer than a
// configuration value can hold.
bool ReadValue(const std::string& name, std::string& value) {
  support::SecureWipe(value);
  value.reserve(kMaxPlainBytes + 1);  // never grown: no copy left behind in freed memory
  const bool terminal = StdinIsTerminal();
  std::optional<EchoOff> echoOff;
  if (terminal) {
    std::fprintf(stderr, "%s: ", name.c_str());
    std::fflush(stderr);
    echoOff.emplace();
  }
  bool any = false;
  bool tooLong = false;
  for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    any = true;
    if (c == '\n') break;
    if (value.size() < kMaxPlainBytes + 1) {
      value.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  if (terminal) {
    echoOff.reset();
    std::fputc('\n', stderr);
  }
  if (!value.empty() && value.back() == '\r') value.pop_back();
  if (!any) {
    std::fprintf(stderr, "ladomat_crypt: %s: nichts auf der Standardeingabe\n", name.c_str());
    return false;
  }
  return tooLong ? TooLong() : CheckPlain(value);
}

// ---- The configuration file -----------------------------------------------------------------

// One line of a file with its line break as it stands there ("\r\n", "\n", or "" for a last
// line without one).
struct Line {
  std::string text;
  std::string end;
};

std::vector<Line> SplitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t lf = content.find('\n', start);
    Line line;
    if (lf == std::string::npos) {
      line.text = content.substr(start);
      start = content.size();
    } else {
      line.text = content.substr(start, lf - start);
      line.end = "\n";
      if (!line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
        line.end = "\r\n";
      }
      start = lf + 1;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Positions of the first two separators of an entry line; false when it holds fewer than
// two.
bool Separators(const std::string& line, std::size_t& first, std::size_t& second) {
  first = line.find(';');
  if (first == std::string::npos) return false;
  second = line.find(';', first + 1);
  return second != std::string::npos;
}

// The key of an entry line as the reader takes it, when it stands between two separators.
bool EntryKey(const std::string& line, std::string& key) {
  std::size_t first = 0;
  std::size_t second = 0;
  if (!Separators(line, first, second) || second == first + 1) return false;
  key = line.substr(first + 1, second - first - 1);
  return true;
}

// The permissions of a configuration file that the tool creates: it holds the login, and only
// its owner, the job's account, reads it.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// The file's content with the entries set: the line of a key that the file holds gets the
// new stored form after its second separator; keys that it lacks are added as records before
// a single line left over at the end (which belongs to no record).
bool ChangedContent(const std::string& old, const std::vector<Entry>& entries,
                    const std::string& section, const std::string& key, std::string& content) {
  std::vector<Line> lines = SplitLines(old);
  const std::string lineBreak = !lines.empty() && !lines[0].end.empty() ? lines[0].end : kLineBreak;
  long lastNumber = 0;
  for (std::size_t i = 1; i < lines.size(); i += 2) {
    lastNumber = std::max(lastNumber, support::ParseDecimal(lines[i].text));
  }

  std::vector<Line> added;
  for (const Entry& entry : entries) {
    const std::string stored = support::EncryptConfigValue(entry.plain, key);
    bool found = false;
    for (std::size_t i = 1; i < lines.size() && !found; i += 2) {
      std::string name;
      if (!EntryKey(lines[i].text, name) || name != entry.name) continue;
      std::size_t first = 0;
      std::size_t second = 0;
      Separators(lines[i].text, first, second);
      lines[i].text = lines[i].text.substr(0, second + 1) + stored;
      if (!CheckLine(lines[i].text, kEntryLineLimit)) return false;
      found = true;
    }
    if (found) continue;
    const std::string number = std::to_string(++lastNumber);
    Line sectionLine{number + ";" + section + ";", lineBreak};
    Line entryLine{number + ";" + entry.name + ";" + stored, lineBreak};
    if (!CheckLine(sectionLine.text, kSectionLineLimit) ||
        !CheckLine(entryLine.text, kEntryLineLimit)) {
      return false;
    }
    added.push_back(std::move(sectionLine));
    added.push_back(std::move(entryLine));
  }

  if (!added.empty()) {
    std::size_t at = lines.size() - lines.size() % 2;  // after the last whole record
    if (at > 0 && lines[at - 1].end.empty()) lines[at - 1].end = lineBreak;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }
  content.clear();
  for (const Line& line : lines) content += line.text + line.end;
  return true;
}

// The first entry that the reader of the program does not find in the file at path with its
// value, as the database session looks it up (empty section, number 0); nullptr when it finds
// every one.
const Entry* NotReadBack(const std::string& path, const std::vector<Entry>& entries,
                         const std::string& key) {
  for (const Entry& entry : entries) {
    support::ConfigEntry found = support::ReadConfigValue("", entry.name, 0, path, key);
    const bool same = found.key == entry.name && found.value == entry.plain;
    support::SecureWipe(found.value);
    if (!same) return &entry;
  }
  return nullptr;
}

// "LOGIN, PASS": the names of the entries, never a value.
std::string EntryNames(const std::vector<Entry>& entries) {
  std::string names;
  for (const Entry& entry : entries) names += (names.empty() ? "" : ", ") + entry.name;
  return names;
}

// Says why the configuration file stays as it is and returns its exit code. The message names
// the configuration file, never the temporary file beside it, which is gone by the time the
// operator reads it.
using Refusal = std::function<int(int code, const std::string& why)>;

// The configuration file as it is: its content and permissions where it exists. A link is
// followed: the file it names is changed, and the link stays. kExitOk, or the refusal's code.
int ReadTarget(std::string& path, bool& exists, std::string& old, fs::perms& permissions,
               const Refusal& refuse) {
  support::Env& env = support::CurrentEnv();
  if (env.Examine(path).link) {
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    if (!ec) path = target.string();
  }
  const support::FileStatus status = env.Examine(path);
  exists = status.kind != support::FileKind::kNone || status.error != 0;
  if (!exists) return kExitOk;
  if (status.kind == support::FileKind::kFolder) {
    return refuse(kExitWrite, path + " kann nicht gelesen werden: ein Verzeichnis");
  }
  if (const int error = status.error != 0 ? status.error : support::ReadWholeFile(path, old);
      error != 0) {
    return refuse(kExitWrite, path + " kann nicht gelesen werden: " +
                                  support::SystemErrorText(error));
  }
  if (status.permissions != fs::perms::unknown) permissions = status.permissions;
  return kExitOk;
}

// The new file is written whole beside the old one, with the old one's permissions, and
// checked before it replaces it; the old content is kept as .bak, with the same permissions
// (it holds the old login: no broader ones, whatever an earlier .bak had).
int ReplaceChecked(const std::string& path, bool exists, const std::string& old,
                   const std::string& content, fs::perms permissions,
                   const std::vector<Entry>& entries, const std::string& key,
                   const Refusal& refuse) {
  support::Env& env = support::CurrentEnv();
  const std::string temporary = path + ".tmp";
  // Every refusal from here on leaves no temporary file behind.
  const auto drop = [&](int code, const std::string& why) {
    (void)env.RemoveFile(temporary);
    return refuse(code, why);
  };
  if (const std::string failed = env.WriteWholeFile(temporary, content, permissions);
      !failed.empty()) {
    return drop(kExitWrite,
                path + " kann nicht geschrieben werden (die neue Datei daneben): " + failed);
  }
  if (const Entry* lost = NotReadBack(temporary, entries, key)) {
    return drop(kExitUnreadable, "das Programm wuerde " + lost->name +
                                     " aus der geaenderten Datei nicht zuruecklesen (ein "
                                     "frueherer Satz passt zu jedem Eintrag, oder eine Zeile "
                                     "ist zu lang)");
  }
  if (exists) {
    if (const std::string failed = env.WriteWholeFile(path + ".bak", old, permissions);
        !failed.empty()) {
      return drop(kExitWrite, path + ".bak kann nicht geschrieben werden: " + failed);
    }
  }
  if (const std::string failed = env.RenameFile(temporary, path); !failed.empty()) {
    return drop(kExitWrite, path + " kann nicht ersetzt werden: " + failed);
  }
  return kExitOk;
}

int WriteConfig(std::string path, const std::vector<Entry>& entries, const std::string& section,
                const std::string& key) {
  bool exists = false;
  const Refusal refuse = [&path, &exists](int code, const std::string& why) {
    std::fprintf(stderr, "ladomat_crypt: %s%s%s %s\n", why.c_str(), why.empty() ? "" : "; ",
                 path.c_str(), exists ? "bleibt unveraendert" : "wird nicht angelegt");
    return code;
  };
  std::string old;
  fs::perms permissions = kOwnerOnly;
  if (const int code = ReadTarget(path, exists, old, permissions, refuse); code != kExitOk) {
    return code;
  }
  std::string content;
  if (!ChangedContent(old, entries, section, key, content)) return refuse(kExitUsage, "");
  if (const int code =
          ReplaceChecked(path, exists, old, content, permissions, entries, key, refuse);
      code != kExitOk) {
    return code;
  }
#if !defined(_WIN32)
  // An existing file keeps its permissions (an installation may let the job's account read it
  // through its group), but one that every account may read is named.
  if ((permissions & fs::perms::others_read) != fs::perms::none) {
    std::fprintf(stderr,
                 "ladomat_crypt: %s und %s.bak sind fuer jedes Konto lesbar: nur das Konto des "
                 "Jobs sollte sie lesen koennen (chmod 600, oder 640 mit seiner Gruppe)\n",
                 path.c_str(), path.c_str());
  }
#endif
  std::printf("Eintraege geschrieben in %s: %s\n", path.c_str(), EntryNames(entries).c_str());
  return kExitOk;
}

// ---- Commands -------------------------------------------------------------------------------

int RunValue(const std::vector<std::string>& args, const std::string& key) {
  if (args.size() != 1) {
    std::fputs(
        "ladomat_crypt: value erwartet keinen Operanden: der Wert wird von der Standardeingabe "
        "gelesen\n",
        stderr);
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  Entry entry;
  entry.name = "value";
  if (!ReadValue(entry.name, entry.plain)) return kExitUsage;
  std::printf("%s\n", support::EncryptConfigValue(entry.plain, key).c_str());
  return kExitOk;
}

// Takes the entries from the command line; the values of the entries given as a key alone
// are read afterwards, in order.
bool ParseEntries(const std::vector<std::string>& args, std::vector<Entry>& entries) {
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t eq = arg.find('=');
    Entry entry;
    entry.name = arg.substr(0, eq);
    entry.fromInput = eq == std::string::npos;
    if (!entry.fromInput) entry.plain = arg.substr(eq + 1);
    if (!CheckName("des Eintrags", entry.name) || !CheckPlain(entry.plain)) return false;
    if (!entry.fromInput && IsSecretKey(entry.name)) {
      std::fprintf(stderr,
                   "ladomat_crypt: der Wert von %s wird nie von der Kommandozeile genommen "
                   "(andere Benutzer sehen ihn in der Prozessliste): %s allein angeben und den "
                   "Wert auf der Standardeingabe eingeben\n",
                   entry.name.c_str(), entry.name.c_str());
      return false;
    }
    for (const Entry& other : entries) {
      if (other.name == entry.name) {
        std::fprintf(stderr, "ladomat_crypt: Eintrag %s doppelt angegeben\n", entry.name.c_str());
        return false;
      }
    }
    entries.push_back(std::move(entry));
  }
  return true;
}

int RunConfig(const std::vector<std::string>& args, const std::string& section,
              const std::string& key) {
  if (args.size() < 3) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  if (!CheckName("des Abschnitts", section)) return kExitUsage;
  std::vector<Entry> entries;
  if (!ParseEntries(args, entries)) return kExitUsage;
  for (Entry& entry : entries) {
    if (entry.fromInput && !ReadValue(entry.name, entry.plain)) return kExitUsage;
  }
  return WriteConfig(args[1], entries, section, key);
}

}  // namespace

int main(int argc, char** argv) {
  // The tool holds the key and the password; no core file may keep them.
  support::ForbidCoreDumps();
  // Standard input unbuffered: no buffer of the C library keeps a copy of a value read.
  std::setvbuf(stdin, nullptr, _IONBF, 0);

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
  std::string keyReason;
  if (!support::LoadConfigKey(options.keyFile, key, keyReason)) {
    if (!options.keyFile.empty()) {
      std::fprintf(stderr,
                   "ladomat_crypt: kein Schluessel: %s ist nicht gesetzt, und die "
                   "Schluesseldatei '%s' gibt keinen her: %s\n",
                   support::kConfigKeyVariable, options.keyFile.c_str(), keyReason.c_str());
      return kExitNoKey;
    }
    std::fprintf(stderr,
                 "ladomat_crypt: kein Schluessel: %s setzen oder --key-file <Pfad> angeben "
                 "(eine Datei, deren erste Zeile der Schluessel ist)\n",
                 support::kConfigKeyVariable);
    return kExitNoKey;
  }

  const int code = options.arguments[0] == "value"
                       ? RunValue(options.arguments, key)
                       : RunConfig(options.arguments, options.section, key);
  support::SecureWipe(key);
  return code;
}
