// The line that follows a failure message with the engine's own words.
#include <gtest/gtest.h>

#include <string>

#include "db/SQLHlp.h"
#include "db/SecretMask.h"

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

// What an engine says of a statement that binds a secret (the PIN) shows no part of it: the
// words before the first quote stay, the rest is masked; a secret of four characters or more is
// masked wherever it stands.
TEST(MaskSecretsTest, NoPartOfASecretHostInTheEnginesWords) {
  auto hosts = [](const char* pin) {
    return db::HostVars{db::HostVar::Text(pin, 33).Secret(), db::HostVar::Text("1", 6),
                        db::HostVar::Text("4711", 51)};
  };
  struct Case {
    const char* what;
    const char* pin;
    std::string message;
    std::string masked;
  };
  const Case cases[] = {
      {"MariaDB quotes the start of the value, bytes as escapes", "\xFCSECRET1",
       "[ma-3.1.15]Incorrect string value: '\\xFCSECRE...' for column `gzsystem`.`gzs301asw`."
       "`AswPin` at row 1",
       "[ma-3.1.15]Incorrect string value: ***"},
      {"names after the first quote go with it", "GEHEIM",
       "Data truncated for column 'AswSta' at row 1; \"GZSYSTEM\".\"GZS301ASW\"",
       "Data truncated for column ***"},
      {"a value of a key", "GEHEIM", "Duplicate entry '4711-GEHEIM' for key 'GZS301ASW_uk'",
       "Duplicate entry ***"},
      {"an apostrophe in the secret that a quote's end would follow", "\xFC'-QXZ",
       "Incorrect string value: '\\xFC'-QXZ...' for column `AswPin` at row 1",
       "Incorrect string value: ***"},
      {"a double quote first", "GE\"HEIM", "Incorrect value: \"GE\"HEIM\" for 'AswPin'",
       "Incorrect value: ***"},
      {"a backquote first", "GEHEIM", "`gzsystem`.`gzs301asw`: 'GEH...'", "***"},
      {"the secret unquoted, a quote character inside it", "ab'cdef",
       "value ab'cdef refused ('ab'cdef')", "value *** refused (***"},
      {"the secret unquoted", "Geheim4711", "value Geheim4711 refused (Geheim4711)",
       "value *** refused (***)"},
      {"a short secret unquoted is left to the words", "12", "row 12 at 12:00, 'x12'",
       "row 12 at 12:00, ***"},
      {"a quote that does not end", "GEHEIM", "Incorrect value: 'GEH", "Incorrect value: ***"},
      {"an empty secret binds NULL: nothing to hide", "", "Duplicate entry '4711' for key 'x'",
       "Duplicate entry '4711' for key 'x'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string message = c.message;
    db::MaskSecrets(message, hosts(c.pin));
    EXPECT_EQ(message, c.masked);
  }
  // Without a secret host the words stay as they are.
  std::string message = "Duplicate entry '4711-GEHEIM' for key 'GZS301ASW_uk'";
  db::MaskSecrets(message, {db::HostVar::Text("GEHEIM", 33), db::HostVar::Text("4711", 51)});
  EXPECT_EQ(message, "Duplicate entry '4711-GEHEIM' for key 'GZS301ASW_uk'");
}

// MariaDB's refusal of a byte its character set lacks quotes up to six characters from that
// byte, the byte as an escape, and "..." after them. A quote character of the PIN at any place
// of that quote, followed by a character that could end a quote, leaves nothing of the PIN:
// the words end at the message's first quote.
TEST(MaskSecretsTest, AQuoteCharacterAnywhereInThePinShowsNothingOfIt) {
  auto quoted = [](const std::string& pin) {
    const std::size_t bad = pin.find('\xFC');
    std::string shown;
    for (char c : pin.substr(bad, 6)) {
      shown += c == '\xFC' ? std::string("\\xFC") : std::string(1, c);
    }
    return "[ma-3.1.15]Incorrect string value: '" + shown +
           "...' for column `gzsystem`.`gzs301asw`.`AswPin` at row 1";
  };
  for (const char quote : {'\'', '"', '`'}) {
    for (const std::string head : {"", "AB"}) {
      for (std::size_t at = 0; at <= 6; ++at) {
        std::string tail = "QXZVJW";
        tail.insert(at, std::string(1, quote) + "-");
        const std::string pin = head + "\xFC" + tail;
        SCOPED_TRACE(::testing::Message() << "PIN " << pin);
        std::string message = quoted(pin);
        db::MaskSecrets(message, {db::HostVar::Text(pin, 33).Secret()});
        EXPECT_EQ(message, "[ma-3.1.15]Incorrect string value: ***");
      }
    }
  }
}

}  // namespace
