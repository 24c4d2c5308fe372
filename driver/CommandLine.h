// What the command line of the program means: the source file, the file type and its
// importer, the options UPD, /D and /MAXDEL with the refusal of a bad threshold, the arguments
// that set nothing and the notes that name them, and the usage text. The run and the preview
// of ladomat_check --db read their arguments here and nowhere else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/Cycle.h"
#include "import/Importers.h"

namespace driver {

// The deletion threshold as the command line spells it, in any letter case: "/MAXDEL:<n>" or
// "/MAXDEL:<p>%".
inline constexpr std::string_view kMaxDelOption = "/MAXDEL:";

// Whether text is meant as a /MAXDEL option, well-formed or not. A misspelled threshold is a
// bad one, never an argument to ignore: ignoring it would let the sweep delete without limit.
// Two rules, on the text read with full-width forms (U+FF01..U+FF5E) as their ASCII
// characters and letters in upper case:
//  - its letters, every other character left out, hold "MAXDEL" ("/MAXDEL=10", "-maxdel:10",
//    "/MAX-DEL:5", "/x-MaxDel:1");
//  - its name is at most two edits (a letter dropped, added or changed) from "MAXDEL" after
//    doubled letters are taken as one ("/MAXDL:5", "/MAXXDEL:5", "/MAXDELL:5", "MXDEL").
//    The name is the first run of letters, after any characters that are no letter, with
//    '-', '_', '.' and blanks inside it left out; it ends at any other character (':', '=',
//    '/', '\', a digit). Any other character outside ASCII counts as a letter that may stand
//    for any letter ("/MÄXDEL:5", a Cyrillic "/МАХDЕL:5", an en dash in "/MAX–DEL").
// A path, "UPD", "/D" or a file type is no lookalike: its name is too far from MAXDEL.
bool LooksLikeMaxDel(std::string_view text);

// Reads "/MAXDEL:<n>" or "/MAXDEL:<p>%" (n from 0 to 999999999, p from 0 to 100, digits
// only); false for any other text.
bool ParseMaxDel(std::string_view arg, import::DeleteLimit& limit);

// The file type of a type argument: its first three characters in upper case. Whatever
// follows them names no type.
std::string FileTypeOf(std::string_view typeArgument);

// The importer of fileType, nullptr when there is none.
const import::ImporterEntry* FindImporter(const std::vector<import::ImporterEntry>& importers,
                                          std::string_view fileType);

// The options of a run as its start line names them: "UPD", "/MAXDEL:<n>" or
// "/MAXDEL:<p>%", blank-separated, or "keine".
std::string OptionsText(bool updateMode, const import::DeleteLimit& limit);

// The banner and usage text that a call with too few arguments prints, followed by one line
// of its own that names every argument the program takes.
std::string UsageText();

// The command line as the program reads it.
struct Arguments {
  std::vector<std::string> args;  // as given, the /MAXDEL options taken out
  import::DeleteLimit deleteLimit;
  std::string badMaxDel;  // the first bad /MAXDEL argument, "" when there is none
  // What the run says of what it ignores, one note each: the characters of the type argument
  // after its first three ("Dateityp-Argument '20Pxyz': nur '20P' zaehlt, 'xyz' ignoriert"),
  // an option the program does not know ("Argument 'UDP' unbekannt, ignoriert"), or one out
  // of its place.
  std::vector<std::string> ignoredNotes;
  bool updateMode = false;
  bool debugMode = false;

  // With at least the source file and the file type.
  bool Complete() const { return args.size() >= 2; }
  const std::string& Source() const { return args.at(0); }
  // The file type as the importers are found by it.
  std::string FileType() const;
  // The file type as the log shows it: one word (support::ShownWord).
  std::string ShownFileType() const;
};

// Reads the arguments (without the program name): /MAXDEL, and any lookalike of it, anywhere
// after the file type is taken out first, then "/D" third of exactly three or fourth of four
// and more, "UPD" third. A type argument whose characters after the type are a lookalike of
// /MAXDEL ("20P/MAXDEL:5", "20P/MAXDL:5") is a bad threshold. Every other argument after the
// file type, and any other rest of the type argument, is ignored with a note.
Arguments ReadArguments(const std::vector<std::string>& given);

// The refusal of a bad threshold, logged before anything else is done:
// "Ungueltige Loeschgrenze '<argument>' (...). Quelldatei='<path>'".
std::string BadMaxDelNote(const Arguments& arguments);

}  // namespace driver
