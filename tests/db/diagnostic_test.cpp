// The line that follows a failure message with the engine's own words.
#include <gtest/gtest.h>

#include <string>

#include "db/SQLHlp.h"

namespace {

TEST(DiagnosticLineTest, StateCodeAndTextOnOneLineWithoutSecrets) {
  struct Case {
    const char* what;
    db::Diagnostic diagnostic;
    const char* secret;
    std::string line;
  };
  const Case cases[] = {
      {"an ODBC failure",
       {"08001", 2002, "[unixODBC][ma-3.1.15]Can't connect to local server"},
       "",
       "Datenbankmeldung: SQLSTATE 08001, Code 2002: [unixODBC][ma-3.1.15]Can't connect to "
       "local server"},
      {"SQLite has no SQLSTATE",
       {"", 1299, "NOT NULL constraint failed: MGSST20P.M20Trm"},
       "",
       "Datenbankmeldung: Code 1299: NOT NULL constraint failed: MGSST20P.M20Trm"},
      {"a driver that said nothing",
       {"", 0, ""},
       "",
       "Datenbankmeldung: Code 0: keine Meldung des Treibers"},
      {"line breaks and tabs of the engine",
       {"HY000", 1, "ORA-00001: unique constraint\r\n(GZSYSTEM.PK)\tviolated\n"},
       "",
       "Datenbankmeldung: SQLSTATE HY000, Code 1: ORA-00001: unique constraint  (GZSYSTEM.PK) "
       "violated"},
      {"the password, wherever it shows",
       {"28000", 1045, "Access denied for 'gz' using 'Ge;heim' (Ge;heim)"},
       "Ge;heim",
       "Datenbankmeldung: SQLSTATE 28000, Code 1045: Access denied for 'gz' using '***' (***)"},
      {"a connection text quoted by a driver",
       {"IM002", 0, "bad text DSN=GZ;UID=gz;PWD={x;y}};z};Option=3 and pwd=abc rest"},
       "",
       "Datenbankmeldung: SQLSTATE IM002, Code 0: bad text DSN=GZ;UID=gz;PWD=***;Option=3 and "
       "pwd=*** "
       "rest"},
      {"PASSWORD= as well",
       {"", 0, "Password=geheim;User=gz"},
       "",
       "Datenbankmeldung: Code 0: Password=***;User=gz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(db::DiagnosticLine(c.diagnostic, c.secret), c.line);
  }
}

TEST(DiagnosticLineTest, ALongTextIsCutAfterTheSecretsAreGone) {
  // The password straddles the cut: masked first, so no part of it is left at the end.
  std::string text(db::kDiagnosticTextLimit - 5, 'x');
  text += "Kennwort" + std::string(500, 'y');
  std::string line = db::DiagnosticLine({"", 7, text}, "Kennwort");
  EXPECT_EQ(line.size(),
            std::string("Datenbankmeldung: Code 7: ").size() + db::kDiagnosticTextLimit);
  EXPECT_EQ(line.find("Kenn"), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 3), "...");
}

}  // namespace
