// ladomat_check: reads an interface file as the import reads it and reports, before the night
// run, every line that the import would reject, with its line number in the file. Without
// --db it touches no database and no configuration.
//
// Reader, read limit, record lengths, length choice and layout are the import's own
// (support::TextFile, import::ChooseRecordLengths, the layout tables of import::FileTypes),
// so the check and the import cannot disagree. Unlike the import, which stops at the first
// line of a wrong length, the check goes on to the end of the file, or to a Ctrl-Z inside it,
// behind which neither reads.
//
// The check knows record lengths and line structure only: the values of a record (a date,
// a number) are the database's to accept, in the import.
//
// With --db the tool previews the import instead: it connects as the program does (the same
// configuration file, key and database setting), runs the type's importer with its own
// statements in the session's one transaction, reports what it would change, and rolls
// everything back. It never renames the file and writes no log: every message of the import
// goes to the tool's output.
//
// With --log the tool reads the run log instead, by default the installation's own, and
// reports its runs one line each (tools/LogReport.h), or with --monitor gives their status in
// one line for a monitoring system; it opens the log for reading only.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "db/Client.h"
#include "db/SQLHlp.h"
#include "driver/CommandLine.h"
#include "driver/Preamble.h"
#include "driver/Run.h"
#include "driver/RunDeps.h"
#include "import/Importers.h"
#include "import/RowKeys.h"
#include "support/Config.h"
#include "support/ConfigKey.h"
#include "support/Env.h"
#include "support/Log.h"
#include "support/Secure.h"
#include "support/Text.h"
#include "support/TextFile.h"
#include "tools/LogReport.h"

namespace {

enum ExitCode : int {
  kExitAccepted = 0,      // every line has an accepted length, no Ctrl-Z inside the file
  kExitRejected = 1,      // the import would stop at a line of a wrong length or at a Ctrl-Z
  kExitUsage = 2,         // wrong arguments, a file that cannot be read, no record to show,
                          // no database connection (--db)
  kExitEmpty = 3,         // no record at all: the import of a type that sweeps would empty
                          // its table
  kExitDeleteLimit = 95,  // --db: the deletion threshold would stop the import
};

constexpr long kReportLimit = 100;       // rejected lines reported one by one
constexpr std::size_t kQuoteLimit = 40;  // characters of a rejected line shown

// The usage text; the types listed are the registered ones, in their order.
std::string Usage() {
  std::string types;
  for (const import::RegisteredType& entry : import::FileTypes()) {
    types.append(entry.code()).push_back(' ');
  }
  return "Aufruf: ladomat_check [--show N] <Datei> <Dateityp>\n"
         "  Prueft eine Schnittstellendatei so, wie der Import sie liest, ohne Datenbank.\n"
         "  Dateityp: " +
         types +
         "(Gross-/Kleinschreibung\n"
         "            egal, nur die ersten drei Zeichen zaehlen)\n"
         "  --show N: zeigt Satz N Feld fuer Feld, wie der Import ihn schneidet\n"
         "Exit-Code: 0 Satzlaengen und Zeilenaufbau in Ordnung, 1 eine Zeile wuerde abgewiesen,\n"
         "           2 falscher Aufruf, Datei nicht lesbar oder kein Satz N, 3 kein Satz in der\n"
         "           Datei (der Import wuerde die Zeilen des Dateityps loeschen)\n"
         "\n"
         "Aufruf: ladomat_check --db <Datei> <Dateityp> [UPD] "
         "[/MAXDEL:<Anzahl>|/MAXDEL:<Prozent>%] [--liste [N|alle]]\n"
         "  Probelauf des Imports gegen die Datenbank (Aufruf wie beim Programm, im selben\n"
         "  Arbeitsverzeichnis): schreibt in der Transaktion und nimmt am Ende alles zurueck.\n"
         "  Die Datei wird nicht umbenannt, es wird kein Protokoll geschrieben.\n"
         "  --liste: die Schluessel der Zeilen, die der Import loeschen, und der Saetze, die er\n"
         "           einfuegen wuerde, je Aktion die ersten N (ohne N 20) in Schluesselordnung\n"
         "Exit-Code: 0 der Import wuerde gelingen, 1 er wuerde fehlschlagen, 95 die Loeschgrenze\n"
         "           wuerde ihn stoppen, 2 falscher Aufruf, Datei nicht lesbar oder keine\n"
         "           Datenbankverbindung, 3 kein Satz in der Datei, der Import wuerde Zeilen\n"
         "           loeschen\n"
         "\n"
         "Aufruf: ladomat_check --log [--alt] [--seit 'JJJJ-MM-TT hh:mm'] [--meldungen] "
         "[Protokolldatei]\n"
         "  Zeigt die Laeufe des Protokolls, einen je Zeile (ohne Protokolldatei das der\n"
         "  Installation, vom Arbeitsverzeichnis aus wie beim Programm). Aendert nichts.\n"
         "  --alt: liest davor das rotierte alte Protokoll (.old)\n"
         "  --seit: nur Laeufe, die seit dieser Zeit begannen\n"
         "  --meldungen: unter jedem Lauf seine Zeilen des Protokolls\n"
         "Exit-Code: 0 jeder gezeigte Lauf endete mit 0, 1 ein Lauf schlug fehl, wurde\n"
         "           abgewiesen oder hat keine Ende-Zeile (OHNE ENDE), 2 falscher Aufruf oder\n"
         "           Protokoll nicht lesbar\n"
         "\n"
         "Aufruf: ladomat_check --log --monitor [--seit 'JJJJ-MM-TT hh:mm'] "
         "[--erwartet <Dateityp>,...] [--laufzeit <Minuten>] [Protokolldatei]\n"
         "  Eine Statuszeile fuer ein Ueberwachungssystem (Nagios, Icinga, ...), ueber die Laeufe\n"
         "  seit --seit, ohne --seit der letzten 24 Stunden (das alte Protokoll .old mitgelesen).\n"
         "  --erwartet: Dateitypen, die im Zeitraum einen Lauf haben muessen\n"
         "  --laufzeit: ein Lauf ohne Ende-Zeile, der vor weniger Minuten begann (ohne Angabe\n"
         "              30), laeuft vielleicht noch und zaehlt nicht als OHNE ENDE\n"
         "Exit-Code: 0 OK, jeder Lauf endete mit 0; 1 WARNING, ein Lauf endete mit 95 oder 90;\n"
         "           2 CRITICAL, ein Lauf endete mit 99, hat keine Ende-Zeile, oder ein erwarteter\n"
         "           Dateityp hat keinen Lauf; 3 UNKNOWN, falscher Aufruf oder Protokoll nicht lesbar\n";
}

// Values the type's rules put into the integer slots of a record, as the type's intSlots name
// them: the column a slot feeds, or that column and " indicator" for its NULL indicator. A
// slot that feeds the column of a field of the layout (the number its text converts to) is
// shown in that field's place (NULL where its indicator is -1); the others are shown after
// the fields.
struct IntValue {
  std::string_view column;
  int slot;
  int indicator;  // slot of the NULL indicator, or -1
  int field;      // the field whose text it converts, or -1
};

std::vector<IntValue> IntValues(const import::FileType& type) {
  constexpr std::string_view kIndicator = " indicator";
  std::vector<IntValue> values;
  for (std::size_t slot = 0; slot < type.intSlots.size(); ++slot) {
    const std::string_view column = type.intSlots[slot];
    if (column.empty() || column.ends_with(kIndicator)) continue;
    IntValue value{column, static_cast<int>(slot), -1, -1};
    for (std::size_t other = 0; other < type.intSlots.size(); ++other) {
      const std::string_view name = type.intSlots[other];
      if (name.size() == column.size() + kIndicator.size() && name.starts_with(column) &&
          name.ends_with(kIndicator)) {
        value.indicator = static_cast<int>(other);
      }
    }
    for (std::size_t field = 0; field < type.layout.size(); ++field) {
      if (type.layout[field].name == column) value.field = static_cast<int>(field);
    }
    values.push_back(value);
  }
  return values;
}

// The integer that a field converts to, if the type converts it.
const IntValue* ConvertedField(const std::vector<IntValue>& values, std::size_t field) {
  for (const IntValue& v : values) {
    if (v.field == static_cast<int>(field)) return &v;
  }
  return nullptr;
}

std::string IntText(const IntValue& v, const import::Record& record) {
  if (v.indicator >= 0 && record.ints[static_cast<std::size_t>(v.indicator)] < 0) return "NULL";
  return std::to_string(record.ints[static_cast<std::size_t>(v.slot)]);
}

// The hooks of a type are handed a connection; the check writes nothing, so every statement
// would fail.
class NoDatabase : public db::Connection {
 public:
  int Execute(std::string_view /*statement*/, const db::HostVars& /*hosts*/) override {
    return db::kSqlNotConnected;
  }
  int SelectInto(std::string_view /*statement*/, const db::HostVars& /*hosts*/,
                 std::string& /*out*/, std::size_t /*outBufferSize*/) override {
    return db::kSqlNotConnected;
  }
  int ExecuteImmediate(std::string_view /*statement*/) override { return db::kSqlNotConnected; }
  int Commit() override { return db::kSqlNotConnected; }
  int Rollback() override { return db::kSqlNotConnected; }
};

struct Options {
  std::string path;
  std::string type;
  long show = 0;  // record to show, 0: none
};

// Parses the arguments; prints why not and returns false on a usage error. help is set for
// --help.
bool ParseOptions(int argc, char** argv, Options& options, bool& help) {
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    }
    if (arg == "--show") {
      char* end = nullptr;
      errno = 0;
      const long n = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
      if (n <= 0 || errno != 0 || end == argv[i + 1] || *end != '\0') {
        std::cerr << "ladomat_check: --show braucht eine Satznummer ab 1\n";
        return false;
      }
      options.show = n;
      ++i;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      std::cerr << "ladomat_check: unbekannte Option " << arg << '\n';
      return false;
    } else {
      operands.emplace_back(arg);
    }
  }
  if (operands.size() != 2) {
    std::cerr << "ladomat_check: Datei und Dateityp erwartet\n";
    return false;
  }
  options.path = operands[0];
  options.type = operands[1];
  return true;
}

// The type as the program finds it: any letter case, the first three characters.
const import::FileType* FindType(const std::string& argument) {
  const import::RegisteredType* entry = import::FindFileType(driver::FileTypeOf(argument));
  return entry != nullptr ? &entry->type : nullptr;
}

// Control characters (the line break, a CR without LF, NUL) made visible.
std::string Printable(std::string_view text) { return support::EscapedControls(text); }

// The start of a rejected line, never more than the import's own length message quotes: of a
// type with a secret field, none of it.
std::string QuoteStart(const import::FileType& type, std::string_view line) {
  std::string_view content = line;
  if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
  if (import::HasSecret(type.layout)) return "'" + std::string(import::kHiddenLine) + "'";
  const std::string_view quoted = import::LengthQuote(type, content).substr(0, kQuoteLimit);
  return "'" + Printable(quoted) + "'" + (quoted.size() < content.size() ? " ..." : "");
}

std::string Value(const std::string& text) {
  return text.empty() ? "NULL" : "'" + Printable(text) + "'";
}

std::string AcceptedLengths(const import::RecordLengths& lengths) {
  std::vector<std::size_t> accepted{lengths.accepted[0]};
  if (lengths.accepted[1] != 0) accepted.push_back(lengths.accepted[1]);
  std::sort(accepted.begin(), accepted.end());
  std::string text;
  for (std::size_t length : accepted) {
    text += (text.empty() ? "" : " oder ") + std::to_string(length);
  }
  return text;
}

std::string LayoutName(const import::FileType& type, const import::RecordLengths& lengths,
                       std::size_t length) {
  if (type.lengths[1] == 0) return "";
  return lengths.IsLong(length) ? " (langes Layout)" : " (kurzes Layout)";
}

// Where a read starts in the file: its physical line, counted by the line breaks read before
// it (a CR LF pair reads as one), and its first character in that line, which is past 1 where
// an over-long line was split into several reads.
struct Position {
  long line = 1;
  std::size_t column = 1;

  void Advance(std::string_view read) {
    if (!read.empty() && read.back() == '\n') {
      ++line;
      column = 1;
    } else {
      column += read.size();
    }
  }
  std::string Text() const {
    std::string text = "Zeile " + std::to_string(line);
    if (column > 1) text += " ab Zeichen " + std::to_string(column);
    return text;
  }
};

// Record number, field by field as the import cuts it and as the type's rules leave it.
std::string ShowRecord(const import::FileType& type, const import::RecordLengths& lengths,
                       std::string_view line, long number, const Position& at) {
  const bool isLong = lengths.IsLong(line.size());
  import::Record cut;
  import::CutRecord(type.layout, line, isLong, cut);
  import::Record record = cut;
  const std::vector<IntValue> intValues = IntValues(type);
  NoDatabase noDatabase;
  const import::ImportContext context{noDatabase, false, "", "", {}, nullptr};
  if (type.prepare != nullptr) type.prepare(record, context);

  std::size_t width = 6;
  for (const import::Field& field : type.layout) width = std::max(width, field.name.size());
  auto row = [&](std::string_view column, const std::string& where, const std::string& value) {
    std::string text = "  " + std::string(column);
    text.resize(2 + width + 2, ' ');
    text += where;
    text.resize(2 + width + 2 + 9, ' ');
    return text + value + "\n";
  };

  std::ostringstream out;
  out << "Satz " << number << " (" << at.Text() << "), Laenge " << line.size()
      << LayoutName(type, lengths, line.size()) << ":\n";
  out << row("Spalte", "Zeichen", "Wert");
  for (std::size_t i = 0; i < type.layout.size(); ++i) {
    const import::Field& field = type.layout[i];
    const std::string where =
        std::to_string(field.position + 1) + "-" + std::to_string(field.position + field.width);
    std::string value;
    if (field.secret) {  // the layout's secrets (the PIN) are never shown
      value = "(verborgen)";
    } else if (field.longOnly && !isLong) {
      value = "NULL (nur im langen Satz)";
    } else {
      const IntValue* converted = ConvertedField(intValues, i);
      value = converted != nullptr ? IntText(*converted, record) : Value(record[i]);
      if (converted != nullptr && value != "NULL") value += " (Zahl)";
      if (converted != nullptr || record[i] != cut[i]) value += ", in der Datei " + Value(cut[i]);
    }
    out << row(field.name, where, value);
  }
  for (const IntValue& v : intValues) {
    if (v.field >= 0) continue;
    out << row(v.column, "-", IntText(v, record) + " (vom Import gesetzt)");
  }
  return out.str();
}

// Why a file cannot be read, from the error of its open or read.
std::string Reason(int error) {
  switch (error) {
    case ENOENT:
      return "Datei nicht gefunden";
    case EACCES:
      return "keine Leseberechtigung";
    case EISDIR:
      return "ist ein Verzeichnis";
    default:
      return support::SystemErrorText(error);  // "ist keine regulaere Datei" for a FIFO
  }
}

// What the check finds on its way through the file.
struct Findings {
  long records = 0;
  long rejected = 0;
  std::vector<std::pair<std::size_t, long>> byLength;  // accepted length, records
  std::string stop;     // where and why the import would stop; empty if it would not
  std::string shown;    // the record of --show, or why it is not shown
  std::string endMark;  // the report of a Ctrl-Z inside the file
  Position at;          // where the next read starts
};

// Opens the file and chooses its record lengths as the import does; prints why not and
// returns false when it cannot be read.
bool OpenForCheck(const Options& options, const import::FileType& type, support::TextFile& file,
                  import::RecordLengths& lengths) {
  if (!file.IsOpen()) {
    std::cerr << "ladomat_check: " << options.path
              << " kann nicht gelesen werden: " << Reason(file.Error()) << '\n';
    return false;
  }
  if (!import::ChooseRecordLengths(type, file, lengths)) {
    std::cerr << "ladomat_check: Lesefehler in " << options.path << ": " << Reason(file.Error())
              << '\n';
    return false;
  }
  return true;
}

void PrintHeading(const Options& options, const import::FileType& type,
                  const import::RecordLengths& lengths) {
  std::cout << "Datei: " << options.path << "\nDateityp: " << type.name << ", Satzlaenge "
            << AcceptedLengths(lengths) << " (Zeilenumbruch mitgezaehlt)";
  if (type.lengthChoice == import::LengthChoice::kPerFile) {
    std::cout << ", fuer die ganze Datei von ihrer ersten Zeile gewaehlt";
  }
  std::cout << "\n";
}

// The import stops at a Ctrl-Z with data behind it before it looks at the line that the
// Ctrl-Z cut off, and reads nothing behind it: found.at stands on the Ctrl-Z. Returns whether
// there is one.
bool EndMarkInside(const support::TextFile& file, Findings& found) {
  if (!file.DataAfterEndMark()) return false;
  ++found.rejected;
  const std::string where = "Zeile " + std::to_string(file.EndMarkLine());
  found.endMark = import::EndMarkFault(where + ", Zeichen " + std::to_string(found.at.column)) +
                  ", die der Import nicht liest\n";
  if (found.stop.empty()) {
    found.stop = where + " mit \"" + std::string(import::kEndMarkInside) + "\"";
  }
  return true;
}

// One record, read from start: rejected (and reported, up to the limit) or counted by its
// length; shown when it is the record of --show.
void CheckRecord(const Options& options, const import::FileType& type,
                 const import::RecordLengths& lengths, const std::string& line,
                 const Position& start, Findings& found) {
  ++found.records;
  if (!lengths.Accepts(line.size())) {
    if (found.stop.empty()) found.stop = start.Text() + " mit \"Falsche Satzlaenge\"";
    if (++found.rejected <= kReportLimit) {
      std::cout << start.Text() << " (Satz " << found.records << "): Laenge " << line.size()
                << (line.back() == '\n' ? " mit Zeilenumbruch" : "") << ", erwartet "
                << AcceptedLengths(lengths) << ": " << QuoteStart(type, line) << "\n";
    }
    if (found.records == options.show) {
      found.shown = "Satz " + std::to_string(found.records) + " (" + start.Text() +
                    ") wird abgewiesen; der Import schneidet ihn nicht.\n";
    }
    return;
  }
  for (auto& [length, count] : found.byLength) {
    if (length == line.size()) ++count;
  }
  if (found.records == options.show) {
    found.shown = ShowRecord(type, lengths, line, found.records, start);
  }
}

// Reads the file to its end, to a Ctrl-Z inside it or to a failed read.
Findings ScanFile(const Options& options, const import::FileType& type,
                  const import::RecordLengths& lengths, support::TextFile& file) {
  Findings found;
  for (std::size_t length : lengths.accepted) {
    if (length != 0) found.byLength.emplace_back(length, 0);
  }
  std::sort(found.byLength.begin(), found.byLength.end());
  std::string line;
  while (file.ReadLine(lengths.readLimit, line)) {
    // A read that failed may have cut the line short: it is no line of the file, and the
    // read error is reported after the scan, as the import stops at it.
    if (file.Failed()) break;
    const Position start = found.at;
    found.at.Advance(line);
    if (EndMarkInside(file, found)) break;
    if (import::IsBareLineBreak(line)) continue;
    CheckRecord(options, type, lengths, line, start, found);
  }
  if (found.endMark.empty()) EndMarkInside(file, found);
  return found;
}

// The rejected lines not listed, the Ctrl-Z, the record shown, the counts and the result.
void PrintFindings(const import::FileType& type, const import::RecordLengths& lengths,
                   const Findings& found) {
  // The Ctrl-Z, the last line read, is reported even behind the limit.
  const long listed = found.rejected - (found.endMark.empty() ? 0 : 1);
  if (listed > kReportLimit) {
    std::cout << "... und " << listed - kReportLimit
              << " weitere abgewiesene Zeilen, nicht einzeln gezeigt\n";
  }
  std::cout << found.endMark << found.shown;

  std::cout << "Saetze gelesen: " << found.records << "\n";
  for (const auto& [length, count] : found.byLength) {
    std::cout << "  Laenge " << length << LayoutName(type, lengths, length) << ": " << count
              << "\n";
  }
  std::cout << "Zeilen abgewiesen: " << found.rejected << "\n";
  const bool empty = found.records == 0 && found.rejected == 0;
  if (!found.stop.empty()) {
    std::cout << "Ergebnis: der Import wuerde bei " << found.stop << " abbrechen.\n";
  } else if (empty && type.sweep != nullptr) {
    std::cout << "Ergebnis: die Datei enthaelt keinen Satz. Der Import wuerde jede Zeile des "
                 "Dateityps "
              << type.name
              << " aus der Datenbank loeschen (ohne /MAXDEL ohne Grenze). Nur importieren, wenn "
                 "das gewollt ist.\n";
  } else if (empty) {
    std::cout << "Ergebnis: die Datei enthaelt keinen Satz; der Import aendert nichts (der "
                 "Dateityp "
              << type.name << " loescht keine Zeilen).\n";
  } else {
    std::cout << "Ergebnis: Satzlaengen und Zeilenaufbau in Ordnung (die Datenbank prueft die "
                 "Werte erst beim Import).\n";
  }
}

int Check(const Options& options, const import::FileType& type) {
  support::TextFile file(options.path);
  import::RecordLengths lengths{};
  if (!OpenForCheck(options, type, file, lengths)) return kExitUsage;
  PrintHeading(options, type, lengths);
  const Findings found = ScanFile(options, type, lengths, file);
  if (file.Failed()) {
    std::cerr << "ladomat_check: Lesefehler in " << options.path << " nach Zeile "
              << found.at.line - 1 << ": " << Reason(file.Error()) << '\n';
    return kExitUsage;
  }
  PrintFindings(type, lengths, found);
  if (options.show > found.records) {
    std::cerr << "ladomat_check: Satz " << options.show << " gibt es nicht, die Datei hat "
              << found.records << " Saetze\n";
    return kExitUsage;
  }
  if (found.rejected > 0) return kExitRejected;
  const bool empty = found.records == 0 && found.rejected == 0;
  return empty && type.sweep != nullptr ? kExitEmpty : kExitAccepted;
}

// ---- Preview against the database (--db) ----

// The messages that the import would have logged, each line indented under a heading.
void PrintMessages(const std::string& messages) {
  if (messages.empty()) return;
  std::cout << "Meldungen des Imports:\n";
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);) std::cout << "  " << line << "\n";
}

// What a preview's import came to.
struct PreviewResult {
  import::ImportStatus status = import::ImportStatus::kImported;
  import::ImportCounts counts;
  import::ImportError error;
  std::time_t started = 0;
  std::optional<import::KeyListing> keys;  // with --liste
};

// The run's own preamble, with one connect and an unknown type refused before it; file
// receives the opened source. False, with everything said, when the preview cannot run. The
// preamble's importer points into deps, which must outlive it.
bool PreparePreview(const driver::Arguments& arguments, const std::ostringstream& messages,
                    driver::RunDeps& deps, std::optional<support::TextFile>& file,
                    driver::Preamble& preamble) {
  const driver::PreambleRules rules{.reconnect = false, .refuseUnknownType = true};
  auto openFile = [&] {
    file.emplace(arguments.Source());
    if (!file->IsOpen()) {
      std::cerr << "ladomat_check: " << arguments.Source()
                << " kann nicht gelesen werden: " << Reason(file->Error()) << '\n';
      return false;
    }
    std::cout << "Probelauf: " << arguments.Source() << " als " << arguments.FileType()
              << (arguments.updateMode ? " im Update-Modus" : "")
              << ", alle Aenderungen werden am Ende zurueckgenommen\n";
    // What the run would say of the arguments it ignores.
    for (const std::string& note : arguments.ignoredNotes) support::WriteNote(note);
    return true;
  };
  // A bad /MAXDEL is refused before the preamble reads the file type.
  const driver::PreambleResult prepared =
      driver::RunPreamble(arguments, deps, rules, openFile, preamble);
  if (prepared == driver::PreambleResult::kReady) return true;
  PrintMessages(messages.str());
  if (prepared == driver::PreambleResult::kUnknownType) std::cerr << Usage();
  if (prepared == driver::PreambleResult::kNoConnection) {
    std::cerr << "ladomat_check: keine Verbindung zur Datenbank, nichts geprueft\n";
  }
  return false;
}

void PrintCounts(const PreviewResult& result, const import::DeleteLimit& deleteLimit) {
  const import::ImportCounts& counts = result.counts;
  std::cout << "Saetze gelesen: " << counts.read << "\n"
            << "Saetze geschrieben: " << counts.written << "\n"
            << "Zeilen aktualisiert: " << counts.updated << "\n"
            << "Zeilen eingefuegt: " << counts.inserted << "\n"
            << "Zeilen markiert: " << counts.marked << "\n";
  const bool limitStops = result.status == import::ImportStatus::kDeleteLimitExceeded;
  if (counts.sweepRan) {
    std::cout << "Zeilen, die der Abgleich loeschen wuerde: " << counts.swept << "\n";
  } else if (result.status == import::ImportStatus::kImported) {
    std::cout << "Zeilen, die der Abgleich loeschen wuerde: keine (kein Abgleich bei diesem "
                 "Dateityp oder im Update-Modus)\n";
  } else {
    std::cout << "Zeilen, die der Abgleich loeschen wuerde: unbekannt (der Import bricht vor "
                 "dem Abgleich ab)\n";
  }
  if (deleteLimit.kind == import::DeleteLimit::Kind::kNone) {
    std::cout << "Loeschgrenze: keine Loeschgrenze angegeben\n";
  } else if (!counts.sweepRan) {
    std::cout << "Loeschgrenze: hoechstens " << deleteLimit.Describe(counts.marked)
              << ", nicht erreicht (kein Abgleich)\n";
  } else {
    std::cout << "Loeschgrenze: hoechstens " << deleteLimit.Describe(counts.marked) << ", "
              << (limitStops ? "wuerde den Import stoppen" : "wuerde den Import nicht stoppen")
              << "\n";
  }
}

// A file without a record whose import would delete rows: no clean result, whatever the
// threshold allows.
bool WouldEmpty(const PreviewResult& result) {
  return result.status == import::ImportStatus::kImported && result.counts.read == 0 &&
         result.counts.swept > 0;
}

int PreviewExitCode(const PreviewResult& result) {
  if (WouldEmpty(result)) return kExitEmpty;
  if (result.status == import::ImportStatus::kImported) return kExitAccepted;
  if (result.status == import::ImportStatus::kDeleteLimitExceeded) return kExitDeleteLimit;
  return kExitRejected;
}

void PrintSummaryLine(const std::string& fileType, const PreviewResult& result) {
  driver::RunSummary summary;
  summary.fileType = fileType;
  summary.outcome = "Probelauf";
  summary.exitCode = PreviewExitCode(result);
  summary.counts = result.counts;
  // What the import would change, as a committed run would report it.
  summary.committed = true;
  summary.failedOnRecord = result.error.OnRecord();
  summary.attempts = 1;
  summary.seconds = static_cast<long>(support::CurrentEnv().Now() - result.started);
  std::cout << driver::SummaryLine(summary) << "\n";
}

int PrintVerdict(const std::string& fileType, const PreviewResult& result) {
  const int exitCode = PreviewExitCode(result);
  if (WouldEmpty(result)) {
    std::cout << "Ergebnis: die Datei enthaelt keinen Satz. Der Import wuerde alle "
              << result.counts.swept << " Zeilen des Dateityps " << fileType
              << " loeschen (nichts geaendert, zurueckgenommen). Nur importieren, wenn das "
                 "gewollt ist.\n";
  } else if (exitCode == kExitAccepted) {
    std::cout << "Ergebnis: der Import wuerde gelingen (nichts geaendert, zurueckgenommen).\n";
  } else if (exitCode == kExitDeleteLimit) {
    std::cout << "Ergebnis: die Loeschgrenze wuerde den Import stoppen (Exit-Code 95), nichts "
                 "geaendert.\n";
  } else {
    std::cout << "Ergebnis: der Import wuerde fehlschlagen";
    if (result.error.line > 0) std::cout << " bei Zeile " << result.error.line;
    std::cout << ", nichts geaendert.\n";
    if (!result.error.engineText.empty()) std::cout << result.error.engineText << "\n";
    if (result.error.Failed()) std::cout << "Grund: " << result.error.Describe() << "\n";
  }
  return exitCode;
}

// ---- The keys of the preview (--liste) ----

constexpr std::string_view kListOption = "--liste";
constexpr std::size_t kListDefault = 20;  // keys of each action without a count

// Takes "--liste [N|alle]" out of args, wherever it stands: listed receives N, kAllKeys for
// "alle" (any letter case), 20 without a count. A count is the next argument when it is made
// of digits. False, with the reason printed, for a count below 1 or one given twice.
bool TakeListOption(std::vector<std::string>& args, std::optional<std::size_t>& listed) {
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] != kListOption) {
      ++i;
      continue;
    }
    if (listed) {
      std::cerr << "ladomat_check: " << kListOption << " ist zweimal angegeben\n";
      return false;
    }
    listed = kListDefault;
    std::size_t taken = 1;
    const std::string next = i + 1 < args.size() ? args[i + 1] : "";
    if (support::Uppercased(next) == "ALLE") {
      listed = import::kAllKeys;
      taken = 2;
    } else if (!next.empty() && next.find_first_not_of("0123456789") == std::string::npos) {
      const std::size_t digits = next.find_first_not_of('0');
      if (digits == std::string::npos || next.size() - digits > 9) {
        std::cerr << "ladomat_check: " << kListOption
                  << " braucht eine Anzahl von 1 bis 999999999 oder 'alle', nicht '" << next
                  << "'\n";
        return false;
      }
      listed = static_cast<std::size_t>(std::stoul(next));
      taken = 2;
    }
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i + taken));
  }
  return true;
}

import::KeyListing* KeysToList(const std::optional<std::size_t>& listed, PreviewResult& result) {
  if (!listed) return nullptr;
  result.keys.emplace(*listed);
  return &*result.keys;
}

// One line of the list: the action, then the key's values, a tab between any two, each value
// with its control characters (a tab among them) escaped.
void PrintKeyLine(std::string_view action, const import::KeyValues& key) {
  std::cout << action;
  for (const std::string& value : key) std::cout << '\t' << Printable(value);
  std::cout << '\n';
}

// "8 von 8", or why the list holds none of an action.
std::string ListedOf(std::size_t listed, long all) {
  return std::to_string(listed) + " von " + std::to_string(all);
}

// The keys of the rows the import would delete and of the records it would insert, each in
// key order, the first of each as --liste asked; then how many of how many each are.
void PrintKeyList(std::string_view fileType, const PreviewResult& result) {
  const import::KeyListing& keys = *result.keys;
  const import::RegisteredType* entry = import::FindFileType(fileType);
  const import::RowKey* key = entry != nullptr ? import::RowKeyOf(entry->type) : nullptr;
  if (key == nullptr) {
    std::cout << "Liste: der Dateityp " << fileType << " hat keinen Schluessel\n";
    return;
  }
  std::cout << "Liste der Schluessel ("
            << (keys.limit() == import::kAllKeys ? std::string("alle")
                                                 : "je Aktion die ersten " +
                                                       std::to_string(keys.limit()))
            << ", in Schluesselordnung, durch Tabulatoren getrennt):\n";
  std::cout << "Aktion";
  for (const std::string_view column : key->columns) std::cout << '\t' << column;
  std::cout << '\n';
  for (const import::KeyValues& values : keys.swept()) PrintKeyLine("loeschen", values);
  const std::vector<import::KeyValues> inserted = keys.Inserted();
  for (const import::KeyValues& values : inserted) PrintKeyLine("einfuegen", values);

  std::string deleted;
  if (!keys.sweptListed()) {
    deleted = result.status == import::ImportStatus::kImported ||
                      result.status == import::ImportStatus::kDeleteLimitExceeded
                  ? "keine (kein Abgleich)"
                  : "unbekannt (der Import bricht vor dem Abgleich ab)";
  } else if (keys.sweptCode() != 0) {
    deleted = "nicht ermittelt (Fehler " + std::to_string(keys.sweptCode()) + ")";
  } else {
    deleted = ListedOf(keys.swept().size(), result.counts.swept);
  }
  std::cout << "Gelistet: loeschen " << deleted << ", einfuegen "
            << ListedOf(inserted.size(), result.counts.inserted) << "\n";
}

// Runs the import of args (as the program takes them: file, type, [UPD], /MAXDEL anywhere
// after the type) in a transaction that it rolls back.
int Preview(const std::vector<std::string>& allArgs) {
  std::vector<std::string> givenArgs = allArgs;
  std::optional<std::size_t> listed;
  if (!TakeListOption(givenArgs, listed)) {
    std::cerr << Usage();
    return kExitUsage;
  }
  const driver::Arguments arguments = driver::ReadArguments(givenArgs);
  if (!arguments.Complete() && arguments.badMaxDel.empty()) {
    std::cerr << "ladomat_check: Datei und Dateityp erwartet\n" << Usage();
    return kExitUsage;
  }
  // Every message goes to the tool's output, none to the run log.
  std::ostringstream messages;
  support::SetDebugMode(true);
  support::SetConsole(&messages);
  // The session holds the database password; no core file may keep it.
  support::ForbidCoreDumps();

  PreviewResult result;
  result.started = support::CurrentEnv().Now();
  driver::RunDeps deps = driver::DefaultRunDeps();
  std::optional<support::TextFile> file;
  driver::Preamble preamble;
  if (!PreparePreview(arguments, messages, deps, file, preamble)) return kExitUsage;
  db::SessionApi& session = *preamble.session;
  const import::ImportContext context{*session.connection(),  arguments.updateMode,
                                      preamble.databaseDate,  session.DatabaseType(),
                                      arguments.deleteLimit,  &result.counts,
                                      &result.error,          KeysToList(listed, result)};
  result.status = preamble.importer->importer(*file, context);
  (void)session.Rollback();

  PrintMessages(messages.str());
  PrintCounts(result, arguments.deleteLimit);
  if (result.keys) PrintKeyList(preamble.importer->fileType, result);
  PrintSummaryLine(arguments.FileType(), result);
  return PrintVerdict(arguments.FileType(), result);
}

// ---- The runs of the log (--log) ----

// The window of --monitor without --seit: the last day, so that a monitoring system sees each
// night's runs of a daily task, and a failure for a day, not forever.
constexpr long kMonitorWindowSeconds = 24L * 60 * 60;
// --laufzeit: how long a run may take, in minutes. A run without a summary line that began
// less long ago may still be running; the default is the scheduled task's time limit that the
// deployment guide gives for a file that imports in a minute.
constexpr long kDefaultRunMinutes = 30;
constexpr long kMostRunMinutes = 7L * 24 * 60;

struct LogOptions {
  std::string path;      // "" for the installation's log
  bool old = false;      // the rotated old log first
  bool monitor = false;  // one status line for a monitoring system
  logreport::ReportOptions report;
  std::vector<std::string> expected;  // --erwartet: type codes, upper case
  long runMinutes = kDefaultRunMinutes;  // --laufzeit
};

// The registered type codes, blank-separated.
std::string TypeCodes() {
  std::string codes;
  for (const import::RegisteredType& entry : import::FileTypes()) {
    codes += (codes.empty() ? "" : " ") + std::string(entry.code());
  }
  return codes;
}

// Adds the type codes of --erwartet ("20P,KST", any letter case, blanks around a code
// ignored); why not, or "".
std::string ParseExpected(std::string_view list, std::vector<std::string>& expected) {
  for (std::size_t from = 0;;) {
    const std::size_t comma = list.find(',', from);
    std::string_view item =
        list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    const std::string code = support::Uppercased(item);
    if (code.empty() || import::FindFileType(code) == nullptr) {
      return "--erwartet: unbekannter Dateityp '" + support::EscapedControls(item) +
             "' (Dateitypen: " + TypeCodes() + ")";
    }
    if (std::find(expected.begin(), expected.end(), code) == expected.end()) {
      expected.push_back(code);
    }
    if (comma == std::string_view::npos) return "";
    from = comma + 1;
  }
}

// Parses the arguments of --log (which may stand anywhere among them); why not, or "".
std::string ParseLogOptions(const std::vector<std::string>& args, LogOptions& options) {
  bool log = false;
  std::string monitorOnly;  // the first option given that only --monitor takes
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--log") {
      log = true;
    } else if (arg == "--alt") {
      options.old = true;
    } else if (arg == "--meldungen") {
      options.report.messages = true;
    } else if (arg == "--monitor") {
      options.monitor = true;
    } else if (arg == "--seit") {
      options.report.since = i + 1 < args.size() ? logreport::SinceStamp(args[++i]) : "";
      if (options.report.since.empty()) {
        return "--seit braucht eine Zeit 'JJJJ-MM-TT hh:mm' (oder 'JJJJ-MM-TT', "
               "'JJJJ-MM-TT hh:mm:ss')";
      }
    } else if (arg == "--erwartet") {
      if (i + 1 >= args.size()) return "--erwartet braucht Dateitypen, z.B. --erwartet 20P,KST";
      monitorOnly = monitorOnly.empty() ? arg : monitorOnly;
      if (std::string why = ParseExpected(args[++i], options.expected); !why.empty()) return why;
    } else if (arg == "--laufzeit") {
      const std::string minutes = i + 1 < args.size() ? args[++i] : "";
      monitorOnly = monitorOnly.empty() ? arg : monitorOnly;
      const bool digits = !minutes.empty() && minutes.size() <= 6 &&
                          std::all_of(minutes.begin(), minutes.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
      options.runMinutes = digits ? std::stol(minutes) : -1;
      if (options.runMinutes < 0 || options.runMinutes > kMostRunMinutes) {
        return "--laufzeit braucht Minuten von 0 bis " + std::to_string(kMostRunMinutes) +
               ", z.B. --laufzeit 30";
      }
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      return "unbekannte Option " + support::EscapedControls(arg);
    } else if (!options.path.empty()) {
      return "--log liest eine Protokolldatei";
    } else {
      options.path = arg;
    }
  }
  if (!log) return "--monitor gilt nur mit --log";
  if (!monitorOnly.empty() && !options.monitor) return monitorOnly + " gilt nur mit --monitor";
  if (options.monitor && options.report.messages) return "--meldungen gilt nicht mit --monitor";
  return "";
}

// Reports the runs of the log; the rotated old log first with --alt, where there is one.
// With --monitor: one status line for a monitoring system, the runs of the window read from
// the old log too, where there is one (the window may reach back past the last rotation).
int LogReport(const std::vector<std::string>& args) {
  const bool monitor = std::find(args.begin(), args.end(), "--monitor") != args.end();
  // A check that cannot be made: the reason on standard error, with --monitor its status line
  // (UNKNOWN) on standard output, which is what a monitoring system shows.
  auto fail = [monitor](const std::string& reason, bool usage) {
    std::cerr << "ladomat_check: " << reason << '\n';
    if (monitor) {
      std::cout << logreport::UnknownStatus(reason).line << '\n';
      return int{logreport::kStatusUnknown};
    }
    if (usage) std::cerr << Usage();
    return int{kExitUsage};
  };
  LogOptions options;
  if (const std::string why = ParseLogOptions(args, options); !why.empty()) return fail(why, true);
  const bool own = options.path.empty();
  const std::string log = own ? support::NativePath(support::kLogPath) : options.path;
  // Rotation keeps the log's name with ".old" in place of its extension.
  const std::string old = own ? support::NativePath(support::kOldLogPath)
                              : std::filesystem::path(log).replace_extension(".old").string();
  logreport::LogReader reader;
  std::string read;
  if (options.old || options.monitor) {
    std::string content;
    const int error = support::ReadWholeFile(old, content);
    if (error != 0 && error != ENOENT) {
      return fail(old + " kann nicht gelesen werden: " + Reason(error), false);
    }
    reader.Read(content);
    read = old + (error == ENOENT ? " (nicht vorhanden)" : "") + ", ";
  }
  std::string content;
  const int error = support::ReadWholeFile(log, content);
  if (error != 0) return fail(log + " kann nicht gelesen werden: " + Reason(error), false);
  reader.Read(content);
  if (options.monitor) {
    const std::time_t now = support::CurrentEnv().Now();
    logreport::MonitorOptions window{options.report.since, options.expected, ""};
    if (window.since.empty()) window.since = logreport::StampBefore(now, kMonitorWindowSeconds);
    if (options.runMinutes > 0) {
      window.running = logreport::StampBefore(now, options.runMinutes * 60);
    }
    const logreport::Status status = logreport::MakeStatus(reader.log(), window);
    std::cout << status.line << '\n';
    return status.exitCode;
  }
  const logreport::Report report = logreport::MakeReport(reader.log(), options.report);
  std::cout << "Protokoll: " << read << log << "\n" << report.text;
  return report.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (std::find(args.begin(), args.end(), "--log") != args.end() ||
      std::find(args.begin(), args.end(), "--monitor") != args.end()) {
    return LogReport(args);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "--db") {
    return Preview(std::vector<std::string>(argv + 2, argv + argc));
  }
  Options options;
  bool help = false;
  if (!ParseOptions(argc, argv, options, help)) {
    std::cerr << Usage();
    return kExitUsage;
  }
  if (help) {
    std::cout << Usage();
    return kExitAccepted;
  }
  const import::FileType* type = FindType(options.type);
  if (type == nullptr) {
    std::cerr << "ladomat_check: unbekannter Dateityp " << options.type << "\n" << Usage();
    return kExitUsage;
  }
  return Check(options, *type);
}
