/*
 * Builds the German log lines that an import run is expected to write, and runs imports for
 * end-to-end tests. FiveFailedAttempts and WrongLength compose their lines from RunNote and
 * NotImportedLine. EmbeddedImport writes the configuration when it is constructed. Import then
 * puts the content into the working tree and runs the program against the embedded database, after
 * recording startTime. Attempt instead calls the registered importer in this process on a
 * connection of its own and rolls it back.
 */
#include "tests/common/ImportLog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <memory>

#include "db/Sqlite.h"
#include "import/Importers.h"
#include "support/Log.h"
#include "support/Text.h"
#include "support/TextFile.h"
#include "tests/common/Testing.h"

namespace testing_support {

std::vector<std::string> ImportedLines(const std::string& type, const std::string& table,
                                       long written, long read) {
  return {std::to_string(written) + " von " + std::to_string(read) + " Datensaetze in " + table +
              " eingefuegt",
          "Die Schnittstellendatei vom Dateityp '" + type + "' wurde importiert!"};
}

std::string NotImportedLine(const std::string& type) {
  return "Die Schnittstellendatei vom Dateityp '" + type + "' konnte nicht importiert werden!";
}

std::string RunNote(const std::string& type, const std::string& text) {
  return "Ladomat: [" + type + " <pid>] " + text;
}

std::vector<std::string> FiveFailedAttempts(const std::string& type,
                                            const std::vector<std::string>& failure,
                                            bool reconnects) {
  constexpr std::string_view kPrefix = "Ladomat: ";
  std::vector<std::string> labelled;
  for (const std::string& line : failure) {
    // Only untagged run notes get the label: "Ladomat: x" becomes "Ladomat: [20P <pid>] x". Lines
    // already starting "Ladomat: [" and all other messages pass unchanged.
    labelled.push_back(line.rfind(kPrefix, 0) == 0 && line.rfind("Ladomat: [", 0) != 0
                           ? RunNote(type, line.substr(kPrefix.size()))
                           : line);
  }
  std::vector<std::string> lines;
  for (int attempt = 1; attempt <= 5; ++attempt) {
    lines.insert(lines.end(), labelled.begin(), labelled.end());
    // Attempts 1 to 4 are each followed by the reconnect pair or a rollback note. The fifth is
    // followed directly by the closing line, so the log holds five copies of failure and four
    // separators.
    if (attempt < 5 && reconnects) {
      lines.push_back("1. Versuch zur Wiederherstellung der Datenbankverbindung!");
      lines.push_back("Die Verbindung zur Datenbank wurde wiederhergestellt!");
    } else if (attempt < 5) {
      lines.push_back(RunNote(type, "Versuch " + std::to_string(attempt) +
                                        " zurueckgerollt; der naechste Versuch beginnt beim "
                                        "Stand vor dem Lauf."));
    }
  }
  lines.push_back(NotImportedLine(type));
  return lines;
}

std::vector<std::string> WrongLength(std::vector<std::string> message, long lineNumber,
                                     const std::string& work) {
  // message must hold at least one line, since the fault is read from its last one.
  const std::string& last = message.back();
  const std::size_t at = last.rfind("Laenge Soll/Ist (");
  // The text from the last "Laenge Soll/Ist (" onward is kept, or the whole line when it has none.
  // For example, "Satz Laenge Soll/Ist (80/79)  " yields "Laenge Soll/Ist (80/79)" before the
  // closing period.
  std::string fault = at == std::string::npos ? last : last.substr(at);
  while (!fault.empty() && fault.back() == ' ') fault.pop_back();
  message.push_back("Ladomat: Falsche Satzlaenge in Zeile " + std::to_string(lineNumber) +
                    " der Arbeitsdatei '" + work + "': " + fault + ".");
  return message;
}

std::vector<std::string> LoggedLines(const import::ImportError& error) {
  std::vector<std::string> lines;
  for (const import::LogLine& line : error.LogLines()) {
    std::string text = line.note ? std::string(support::kNotePrefix) + line.text : line.text;
    // Each line break ends one log line. The rest after the last break is pushed as well, so "a\n"
    // gives "a" and an empty line.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n')) {
      lines.push_back(text.substr(0, end));
      text.erase(0, end + 1);
    }
    lines.push_back(text);
  }
  return lines;
}

std::string LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  // The format yields 19 characters, well within the buffer.
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string Lower(std::string text) {
  // Casting to unsigned char keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

EmbeddedImport::EmbeddedImport() { tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO"); }

WorkTree::Result EmbeddedImport::Import(const std::string& type, const std::string& content,
                                        const std::vector<std::string>& options) {
  // "20P" gives the source file "in.20p". The arguments are that file, then the lowercased type
  // and the options.
  const std::string source = "in." + Lower(type);
  tree.Put(source, content);
  std::vector<std::string> args{source, Lower(type)};
  args.insert(args.end(), options.begin(), options.end());
  // Taken just before the run, so every time the run writes is no earlier than startTime.
  startTime = LocalTimeNow();
  return tree.Run(args, {{"LADOMAT_DB", db.Setting()}});
}

ImportAttempt EmbeddedImport::Attempt(const std::string& type, const std::string& content,
                                      bool updateMode, import::DeleteLimit deleteLimit) const {
  ImportAttempt attempt;
  // The lookup uses the upper-case code, so "20p" finds the registered type.
  const import::RegisteredType* entry = import::FindFileType(support::Uppercased(type));
  EXPECT_NE(entry, nullptr) << "no file type " << type;
  std::unique_ptr<db::Connection> connection;
  EXPECT_EQ(db::MakeSqliteBackend(db.path())->Connect({}, connection), 0);
  // A failed lookup or connect has already failed the test. The attempt then keeps its defaults.
  if (entry == nullptr || connection == nullptr) return attempt;
  support::TextFile file(tree.Put("attempt.dat", content));
  EXPECT_TRUE(file.IsOpen());
  // The capture must exist before the importer runs to collect its messages.
  const LogCapture log;
  const import::ImportContext context{
      *connection, updateMode, "", "ORACLE", deleteLimit, &attempt.counts, &attempt.error};
  // The importer fills attempt.counts and attempt.error through the context's pointers.
  attempt.status = entry->importer(file, context);
  attempt.messages = log.Messages();
  // The rollback undoes everything the importer wrote, which keeps the tables as they were for
  // later checks.
  EXPECT_EQ(connection->Rollback(), 0);
  return attempt;
}

void EmbeddedImport::ClearLog() const {
  // The result of remove is ignored, so a missing log file is no failure.
  std::remove((tree.root() + "/Quarvelin_php/log/ladomat.log").c_str());
}

}  // namespace testing_support
