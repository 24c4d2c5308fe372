#include "driver/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "support/Log.h"
#include "support/Text.h"

namespace driver {
namespace {

constexpr std::string_view kMaxDelName = "MAXDEL";
// The most edits by which a name may differ from kMaxDelName and still be taken for it.
constexpr std::size_t kMaxDelEdits = 2;
// A character outside ASCII in the text that LooksLikeMaxDel reads: a letter that may stand
// for any letter. No character of ASCII is read as this byte.
constexpr char kAnyLetter = static_cast<char>(0x80);

bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsNameLetter(char c) { return IsUpperLetter(c) || c == kAnyLetter; }
// Characters that may stand inside a name and are left out of it.
bool IsNameJoiner(char c) { return c == '-' || c == '_' || c == '.' || c == ' '; }

char UpperAscii(char32_t code) {
  const char c = static_cast<char>(code);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The character of text at `at`: its code point when it is a whole UTF-8 sequence of more
// than one byte, else its byte; size receives the bytes it takes. A byte that starts no whole
// sequence is a character of its own (a byte of a Windows code page).
char32_t NextCharacter(std::string_view text, std::size_t at, std::size_t& size) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size = 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return lead;
  }
  if (at + length > text.size()) return lead;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0u) != 0x80u) return lead;
    code = (code << 6) | (next & 0x3Fu);
  }
  size = length;
  return code;
}

// text as LooksLikeMaxDel reads it: ASCII letters in upper case, full-width forms as their
// ASCII characters, every other character outside ASCII as kAnyLetter, one byte each.
std::string Folded(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0, size = 0; at < text.size(); at += size) {
    char32_t code = NextCharacter(text, at, size);
    if (code >= 0xFF01 && code <= 0xFF5E) code -= 0xFEE0;
    folded += code < 0x80 ? UpperAscii(code) : kAnyLetter;
  }
  return folded;
}

// The name of a folded text (see LooksLikeMaxDel), doubled letters taken as one.
std::string NameOf(std::string_view folded) {
  std::size_t at = 0;
  while (at < folded.size() && !IsNameLetter(folded[at])) ++at;
  std::string name;
  for (; at < folded.size(); ++at) {
    const char c = folded[at];
    if (IsNameJoiner(c)) continue;
    if (!IsNameLetter(c)) break;
    if (!name.empty() && c == name.back() && c != kAnyLetter) continue;
    name += c;
  }
  return name;
}

// The edits (a letter dropped, added or changed) that turn name into MAXDEL; kAnyLetter
// takes the place of any letter without an edit.
std::size_t EditsToMaxDel(std::string_view name) {
  std::array<std::size_t, kMaxDelName.size() + 1> previous{};
  std::array<std::size_t, kMaxDelName.size() + 1> current{};
  for (std::size_t j = 0; j < previous.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= name.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= kMaxDelName.size(); ++j) {
      const bool same = name[i - 1] == kMaxDelName[j - 1] || name[i - 1] == kAnyLetter;
      current[j] =
          std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0u : 1u)});
    }
    previous = current;
  }
  return previous[kMaxDelName.size()];
}

// The notes on the arguments after the file type that set nothing.
void NoteIgnoredOptions(Arguments& read) {
  const std::vector<std::string>& args = read.args;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string upper = support::Uppercased(args[i]);
    const bool used = (i == 2 && (read.updateMode || (args.size() == 3 && read.debugMode))) ||
                      (i == 3 && read.debugMode);
    if (used) continue;
    const std::string shown = support::EscapedControls(args[i]);
    if (upper == "UPD" || upper == "/D") {
      read.ignoredNotes.push_back(support::FormatMessage(
          "Argument '%s' an Stelle %d ohne Wirkung (UPD gilt nur als drittes, /D nur als "
          "drittes von dreien oder viertes Argument), ignoriert",
          shown.c_str(), static_cast<int>(i + 1)));
    } else {
      read.ignoredNotes.push_back(
          support::FormatMessage("Argument '%s' unbekannt, ignoriert", shown.c_str()));
    }
  }
}

// Takes the /MAXDEL options and their lookalikes out of read.args (from the third argument
// on) into read.deleteLimit; read.badMaxDel receives the first that is bad (not a count or a
// percentage, a second one, a lookalike) or a type argument that holds one: read as a type
// alone, its threshold would be lost.
void TakeMaxDel(Arguments& read) {
  int given = 0;
  std::vector<std::string> rest;
  std::vector<std::string>& args = read.args;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string& arg = args[i];
    if (i == 1 && read.badMaxDel.empty() &&
        (LooksLikeMaxDel(arg) || (arg.size() > 3 && LooksLikeMaxDel(arg.substr(3))))) {
      read.badMaxDel = arg;
    }
    if (i >= 2 && LooksLikeMaxDel(arg)) {
      if ((++given > 1 || !ParseMaxDel(arg, read.deleteLimit)) && read.badMaxDel.empty()) {
        read.badMaxDel = arg;
      }
      continue;
    }
    rest.push_back(std::move(arg));
  }
  args = std::move(rest);
}

}  // namespace

bool LooksLikeMaxDel(std::string_view text) {
  const std::string folded = Folded(text);
  std::string letters;
  std::copy_if(folded.begin(), folded.end(), std::back_inserter(letters), IsUpperLetter);
  if (letters.find(kMaxDelName) != std::string::npos) return true;
  const std::string name = NameOf(folded);
  // A name longer by more than the edits allowed is too far in any case.
  return !name.empty() && name.size() <= kMaxDelName.size() + kMaxDelEdits &&
         EditsToMaxDel(name) <= kMaxDelEdits;
}

bool ParseMaxDel(std::string_view arg, import::DeleteLimit& limit) {
  if (arg.size() < kMaxDelOption.size() ||
      support::Uppercased(arg.substr(0, kMaxDelOption.size())) != kMaxDelOption) {
    return false;
  }
  std::string_view value = arg.substr(kMaxDelOption.size());
  import::DeleteLimit parsed;
  parsed.kind = import::DeleteLimit::Kind::kRows;
  if (!value.empty() && value.back() == '%') {
    parsed.kind = import::DeleteLimit::Kind::kPercent;
    value.remove_suffix(1);
  }
  if (value.empty() || value.size() > 9) return false;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    parsed.value = parsed.value * 10 + (c - '0');
  }
  if (parsed.kind == import::DeleteLimit::Kind::kPercent && parsed.value > 100) return false;
  limit = parsed;
  return true;
}

std::string FileTypeOf(std::string_view typeArgument) {
  return support::Uppercased(typeArgument.substr(0, 3));
}

const import::ImporterEntry* FindImporter(const std::vector<import::ImporterEntry>& importers,
                                          std::string_view fileType) {
  for (const import::ImporterEntry& entry : importers) {
    if (entry.fileType == fileType) return &entry;
  }
  return nullptr;
}

std::string OptionsText(bool updateMode, const import::DeleteLimit& limit) {
  std::string text = updateMode ? "UPD" : "";
  if (limit.kind != import::DeleteLimit::Kind::kNone) {
    if (!text.empty()) text += ' ';
    text += "/MAXDEL:" + std::to_string(limit.value) +
            (limit.kind == import::DeleteLimit::Kind::kPercent ? "%" : "");
  }
  return text.empty() ? "keine" : text;
}

// The banner and the usage. Its lines of the file types are those of the registered types
// (RegisteredType::usageLine), in their usage order; the first of them follows "Dateityp  : ".
// The text up to "Parameterfehler" stands as the system has always printed it, without a line
// break at its end; the line after it names what that text leaves out (UPD, /MAXDEL).
std::string UsageText() {
  std::string text =
      "\n"
      "******************************************************\n"
      "** Projekt     : GERAETEZENTRALE                    **\n"
      "** Tool        : Daten-Import                       **\n"
      "** Beschreibung: Einlesen der Schnittstellendateien **\n"
      "**   in entsprechende Tabellen des Geraetezentrales **\n"
      "**                                                  **\n"
      "******************************************************\n"
      "\n"
      "Befehlsformat: \n"
      "Ladomat_<DBSys>.exe  <Quelldatei>  <Dateityp>  [/D] \n"
      "DBSys     : Datenbanksystem\n"
      "Quelldatei: Verzeichnis (Pfad)  und Name der Quelldatei\n";
  std::string_view lead = "Dateityp  : ";
  for (const import::RegisteredType* type : import::FileTypesInUsageOrder()) {
    text.append(lead).append(type->usageLine).append("\n");
    lead = "            ";
  }
  return text +
         "/D        : DebugFlag, optional, Ausgabe von Meldungen im DOS-Fenster\n"
         "\n"
         "Parameterfehler"
         "\n"
         "Aufruf: Ladomat_Oracle <Quelldatei> <Dateityp> [UPD] [/D] "
         "[/MAXDEL:<n>|/MAXDEL:<p>%] - siehe README.md\n";
}

std::string Arguments::FileType() const { return FileTypeOf(args.at(1)); }

std::string Arguments::ShownFileType() const { return support::ShownWord(FileType()); }

Arguments ReadArguments(const std::vector<std::string>& given) {
  Arguments read;
  read.args = given;
  // The deletion threshold may stand anywhere after the file type; it is taken out before
  // the other rules read the arguments, which then mean what they mean without it.
  TakeMaxDel(read);
  const std::vector<std::string>& args = read.args;
  read.debugMode = (args.size() == 3 && support::Uppercased(args[2]) == "/D") ||
                   (args.size() >= 4 && support::Uppercased(args[3]) == "/D");
  read.updateMode = args.size() >= 3 && support::Uppercased(args[2]) == "UPD";
  // A refused type argument ends the run before any note is written.
  if (args.size() >= 2 && args[1].size() > 3 && read.badMaxDel != args[1]) {
    read.ignoredNotes.push_back(support::FormatMessage(
        "Dateityp-Argument '%s': nur '%s' zaehlt, '%s' ignoriert",
        support::EscapedControls(args[1]).c_str(), read.ShownFileType().c_str(),
        support::EscapedControls(std::string_view(args[1]).substr(3)).c_str()));
  }
  NoteIgnoredOptions(read);
  return read;
}

std::string BadMaxDelNote(const Arguments& arguments) {
  return support::FormatMessage(
      "Ungueltige Loeschgrenze '%s' (erlaubt einmal /MAXDEL:<Anzahl> oder "
      "/MAXDEL:<Prozent>%%, Prozent von 0 bis 100). Quelldatei='%s'",
      support::EscapedControls(arguments.badMaxDel).c_str(),
      support::EscapedControls(arguments.Source()).c_str());
}

}  // namespace driver
