// Why an import stopped, as one value: for each kind, made by its constructor, the lines it
// logs, the notes the run adds, the reason it gives on one line for the preview, and whether
// it counts as a refused record. The only place where the words of each kind are spelled out:
// the tests of the cycle compare the value.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "import/Importers.h"

namespace {

using import::ImportError;
using import::LogLine;
using Kind = ImportError::Kind;

const import::FileType& TypeOf(const char* code) { return import::FindFileType(code)->type; }

LogLine Message(std::string text) { return {false, std::move(text)}; }
LogLine Note(std::string text) { return {true, std::move(text)}; }

TEST(ImportErrorTest, EachKindGivesItsLinesNotesAndReason) {
  const std::string engine = "Datenbankmeldung: Code 1811: ORA-00001: unique constraint";
  const import::DeleteLimit half{import::DeleteLimit::Kind::kPercent, 50};
  const struct {
    const char* what;
    ImportError error;
    Kind kind;
    std::vector<LogLine> lines;
    std::vector<std::string> notes;  // of a run whose work file is in.wrk
    std::string described;
    bool onRecord;
  } cases[] = {
      {"none", ImportError{}, Kind::kNone, {}, {}, "", false},
      {"mark",
       ImportError::Mark("SQL_MGSST20P_SetDelete", "Fehler in SQL_MGSST20P_SetDelete(): -54", -54,
                         "Datenbankmeldung: Code 1811: ORA-00054: resource busy"),
       Kind::kMark,
       {Message("Fehler in SQL_MGSST20P_SetDelete(): -54"),
        Message("Datenbankmeldung: Code 1811: ORA-00054: resource busy")},
       {},
       "Fehler in SQL_MGSST20P_SetDelete: -54",
       false},
      {"write",
       ImportError::Write("SQL_MGSST20P_Write", 2, "Fehler in SQL_MGSST20P_Write(): -1", -1,
                          engine),
       Kind::kWrite,
       {Message("Fehler in SQL_MGSST20P_Write(): -1"), Message(engine)},
       {},
       "Fehler in SQL_MGSST20P_Write bei Zeile 2: -1",
       true},
      // A message that quotes the record with its line break is one message of two lines.
      {"write quoting its line",
       ImportError::Write("SQL_MGSST35P_Write", 4, "Fehler in SQL_MGSST35P_Write: -12899. Satz: "
                                                   "'T1\n' ",
                          -12899, engine),
       Kind::kWrite,
       {Message("Fehler in SQL_MGSST35P_Write: -12899. Satz: 'T1\n' "), Message(engine)},
       {},
       "Fehler in SQL_MGSST35P_Write bei Zeile 4: -12899",
       true},
      // A write that failed because the connection failed is not the record's fault.
      {"write, connection lost",
       ImportError::Write("SQL_MGSST20P_Write", 2, "Fehler in SQL_MGSST20P_Write(): -3113", -3113,
                          "Datenbankmeldung: Code 2013: Lost connection"),
       Kind::kWrite,
       {Message("Fehler in SQL_MGSST20P_Write(): -3113"),
        Message("Datenbankmeldung: Code 2013: Lost connection")},
       {},
       "Fehler in SQL_MGSST20P_Write bei Zeile 2: -3113",
       false},
      // A code that is no error of the engine (1403) has no line of the engine's words.
      {"write without the engine's words",
       ImportError::Write("SQL_Gzs401Zls_Update", 3,
                          "Fehler in SQL_Gzs401Zls_Update(): 1403 Satz: 'T1' ", 1403, ""),
       Kind::kWrite,
       {Message("Fehler in SQL_Gzs401Zls_Update(): 1403 Satz: 'T1' ")},
       {},
       "Fehler in SQL_Gzs401Zls_Update bei Zeile 3: 1403",
       true},
      {"sweep",
       ImportError::Sweep("SQL_SST20P_Delete", "Fehler in SQL_SST20P_Delete(): -3113", -3113,
                          "Datenbankmeldung: keine Meldung des Treibers"),
       Kind::kSweep,
       {Message("Fehler in SQL_SST20P_Delete(): -3113"),
        Message("Datenbankmeldung: keine Meldung des Treibers")},
       {},
       "Fehler in SQL_SST20P_Delete: -3113",
       false},
      {"wrong length",
       ImportError::WrongLength(TypeOf("20P"), 3, "short\n", 272),
       Kind::kWrongLength,
       {Message("Falsche Satzlaenge! 'short\n' Laenge Soll/Ist (272/6)")},
       {"Falsche Satzlaenge in Zeile 3 der Arbeitsdatei 'in.wrk': Laenge Soll/Ist (272/6)."},
       "Falsche Satzlaenge in Zeile 3: Laenge Soll/Ist (272/6)",
       true},
      // A type with a secret field quotes none of the line.
      {"wrong length of a type with a secret",
       ImportError::WrongLength(TypeOf("IDN"), 1, "A1 Qz8PIN4711\n", 368),
       Kind::kWrongLength,
       {Message("Falsche Satzlaenge! '***' Laenge Soll/Ist (368/14)")},
       {"Falsche Satzlaenge in Zeile 1 der Arbeitsdatei 'in.wrk': Laenge Soll/Ist (368/14)."},
       "Falsche Satzlaenge in Zeile 1: Laenge Soll/Ist (368/14)",
       true},
      {"Ctrl-Z",
       ImportError::EndMark(7),
       Kind::kEndMark,
       {Note("Zeile 7: Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei, "
             "dahinter folgen weitere Daten!")},
       {},
       "Zeile 7: Strg-Z (Dateiende-Zeichen 0x1A) innerhalb der Schnittstellendatei, dahinter "
       "folgen weitere Daten",
       false},
      {"read error",
       ImportError::ReadFailed(3, EIO),
       Kind::kReadFailed,
       {Message("Fehler beim Lesen der Schnittstellendatei.")},
       {"Die Arbeitsdatei 'in.wrk' kann nicht gelesen werden: Input/output error."},
       "Lesefehler nach Zeile 2: Input/output error",
       false},
      {"threshold",
       ImportError::DeleteLimitExceeded("20P", 8, half, 10),
       Kind::kDeleteLimit,
       {Note("Dateityp '20P': der Abgleich wuerde 8 Zeilen loeschen, erlaubt sind hoechstens 50% "
             "von 10 markierten Zeilen = 5 (/MAXDEL). Import abgebrochen, nichts geaendert!")},
       {},
       "der Abgleich wuerde 8 Zeilen loeschen, erlaubt sind hoechstens 50% von 10 markierten "
       "Zeilen = 5 (/MAXDEL)",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.error.kind, c.kind);
    EXPECT_EQ(c.error.LogLines(), c.lines);
    EXPECT_EQ(c.error.Notes("in.wrk"), c.notes);
    EXPECT_EQ(c.error.Describe(), c.described);
    EXPECT_EQ(c.error.OnRecord(), c.onRecord);
    EXPECT_EQ(c.error.Failed(), c.kind != Kind::kNone);
  }
}

// The fields that a constructor fills beyond the texts: what the run's summary and the preview
// read, and what makes two values of a kind differ.
TEST(ImportErrorTest, TheConstructorsFillTheFieldsThatTellValuesApart) {
  const ImportError length = ImportError::WrongLength(TypeOf("20P"), 3, "short\n", 272);
  EXPECT_EQ(length.line, 3);
  EXPECT_EQ(length.expected, 272);
  EXPECT_EQ(length.actual, 6);
  const ImportError limit = ImportError::DeleteLimitExceeded(
      "20P", 3, import::DeleteLimit{import::DeleteLimit::Kind::kPercent, 42}, 7);
  EXPECT_EQ(limit.expected, 2);  // 42% of 7, rounded down
  EXPECT_EQ(limit.actual, 3);
  EXPECT_EQ(limit.limit, "42% von 7 markierten Zeilen = 2");
  const ImportError write = ImportError::Write("SQL_MGSST20P_Write", 2, "m", -1, "e");
  EXPECT_EQ(write.operation, "SQL_MGSST20P_Write");
  EXPECT_EQ(write.code, -1);

  EXPECT_EQ(ImportError::EndMark(7), ImportError::EndMark(7));
  EXPECT_NE(ImportError::EndMark(7), ImportError::EndMark(8));
  EXPECT_NE(ImportError::EndMark(7), ImportError{});
  EXPECT_NE(write, ImportError::Write("SQL_MGSST20P_Write", 2, "m", -1, "other words"));
  EXPECT_NE(write, ImportError::Write("SQL_SST20P_Delete", 2, "m", -1, "e"));
}

// The names under which the cycle's failures go are the registration's: the operations of
// its mark, of its first update or insert, and of its sweep.
TEST(ImportErrorTest, TheOperationsAreTheRegistrations) {
  const struct {
    const char* code;
    import::Operations operations;
  } cases[] = {
      {"20P", {"SQL_MGSST20P_SetDelete", "SQL_MGSST20P_Write", "SQL_SST20P_Delete"}},
      {"35P", {"SQL_MGSST35P_SetDelete", "SQL_MGSST35P_Write", "SQL_SST35P_Delete"}},
      {"MND", {"SQL_Gzs112Gzd_SetDelete", "SQL_Gzs112Gzd_Write", "SQL_Gzs112Mnd_Delete"}},
      {"IDN", {"", "SQL_Gzs301Asw_Write", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const import::Operations operations = import::OperationsOf(TypeOf(c.code));
    EXPECT_EQ(operations.mark, c.operations.mark);
    EXPECT_EQ(operations.write, c.operations.write);
    EXPECT_EQ(operations.sweep, c.operations.sweep);
  }
  // A description that is not registered names none.
  const import::FileType unregistered = TypeOf("20P");
  EXPECT_EQ(import::OperationsOf(unregistered).write, "");
}

}  // namespace
