// Why an import stopped, as one value: the reason it gives on one line for the preview and
// the run's notes, for each kind.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "import/Cycle.h"

namespace {

using Kind = import::ImportError::Kind;

import::ImportError Error(Kind kind) {
  import::ImportError error;
  error.kind = kind;
  return error;
}

TEST(ImportErrorTest, DescribesEachKindOnOneLine) {
  import::ImportError write = Error(Kind::kWrite);
  write.operation = "SQL_MGSST20P_Write";
  write.code = -1;
  write.line = 2;
  import::ImportError sweep = Error(Kind::kSweep);
  sweep.operation = "SQL_SST20P_Delete";
  sweep.code = -3113;
  import::ImportError length = Error(Kind::kWrongLength);
  length.line = 3;
  length.expected = 272;
  length.actual = 5;
  import::ImportError read = Error(Kind::kReadFailed);
  read.line = 3;
  read.systemError = EIO;
  import::ImportError endMark = Error(Kind::kEndMark);
  endMark.line = 7;
  import::ImportError limit = Error(Kind::kDeleteLimit);
  limit.actual = 8;
  limit.limit = "50% von 10 markierten Zeilen = 5";
  const struct {
    import::ImportError error;
    std::string described;
    bool onRecord;
  } cases[] = {
      {Error(Kind::kNone), "", false},
      {write, "Fehler in SQL_MGSST20P_Write bei Zeile 2: -1", true},
      {sweep, "Fehler in SQL_SST20P_Delete: -3113", false},
      {length, "Falsche Satzlaenge in Zeile 3: Laenge Soll/Ist (272/5)", true},
      {read, "Lesefehler nach Zeile 2: Input/output error", false},
      {endMark, "Strg-Z (Dateiende-Zeichen 0x1A) in Zeile 7, dahinter folgen weitere Daten",
       false},
      {limit,
       "der Abgleich wuerde 8 Zeilen loeschen, erlaubt sind hoechstens 50% von 10 markierten "
       "Zeilen = 5 (/MAXDEL)",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.described);
    EXPECT_EQ(c.error.Describe(), c.described);
    EXPECT_EQ(c.error.OnRecord(), c.onRecord);
    EXPECT_EQ(c.error.Failed(), c.error.kind != Kind::kNone);
  }
}

}  // namespace
