// Found rows on MariaDB and MySQL: what the ODBC backend does with a data source's options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/FoundRows.h"

namespace {

using db::DataSourceOptions;
using db::FoundRowsPlan;
using Action = FoundRowsPlan::Action;
using Entries = std::vector<std::pair<std::string, std::string>>;

// A data source of the driver with these entries besides its driver and socket.
DataSourceOptions Source(Entries entries) {
  // Driver and SOCKET come first, so each case's own entries follow entries that must never decide
  // the plan; OnlyTheOptionEntriesAreRead shows that Driver is no flag entry.
  Entries all{{"Driver", "MariaDB"}, {"SOCKET", "/run/mysqld/mysqld.sock"}};
  all.insert(all.end(), entries.begin(), entries.end());
  // The leading true marks the entries as readable; the one case built as {false, {}} is the
  // unreadable data source, whose reason must contain "nicht lesbar".
  return {true, all};
}

// One row of a table-driven check; the driver's file name is given apart from the data source, so
// the same entries can be planned for MariaDB's or MySQL's driver.
struct Case {
  const char* what;
  const char* driver;
  DataSourceOptions dataSource;
  Action action;
  // For kReconnect it must equal plan.attribute whole, for kNotEnsured it need only be a substring
  // of plan.reason, and for kCounted it is empty and unused.
  const char* attributeOrReason;  // the attribute of kReconnect, a part of the reason else
};

// Worked numbers: OPTION 16 plus bit 2 gives 18, Options 64 gives 66, and " 3 " already holds bit
// 2 (3 = 2 + 1), so blanks around a number are allowed; 4294967296 is 2^32, one past the largest
// 32-bit value, so it is refused like 99999999999.
TEST(FoundRowsTest, PlanFromDriverAndDataSource) {
  const Case cases[] = {
      {"MariaDB, no OPTION: found rows added", "libmaodbc.so", Source({}), Action::kReconnect,
       ";OPTION=2"},
      {"MariaDB keeps the data source's other bits", "maodbc.dll", Source({{"OPTION", "16"}}),
       Action::kReconnect, ";OPTION=18"},
      {"MariaDB, OPTIONS as the alias", "libmaodbc.so", Source({{"Options", "64"}}),
       Action::kReconnect, ";OPTION=66"},
      {"MariaDB, OPTION with bit 2 already", "libmaodbc.so", Source({{"OPTION", " 3 "}}),
       Action::kCounted, ""},
      {"MariaDB ignores MySQL's named found rows: it is added to the reconnect", "libmaodbc.so",
       Source({{"OPTION", "0"}, {"FOUND_ROWS", "1"}}), Action::kReconnect, ";OPTION=2"},
      {"MySQL: the named option, which keeps every other", "libmyodbc8a.so",
       Source({{"OPTION", "16"}, {"USE_MYCNF", "1"}, {"Setting", "x"}}), Action::kReconnect,
       ";FOUND_ROWS=1"},
      {"MySQL with FOUND_ROWS=1", "myodbc8w.dll", Source({{"FOUND_ROWS", "1"}}), Action::kCounted,
       ""},
      {"MySQL with OPTION bit 2", "MYODBC5A.DLL", Source({{"OPTION", "2"}}), Action::kCounted, ""},
      {"an unknown driver for MariaDB", "libsomeodbc.so", Source({{"OPTION", "2"}}),
       Action::kNotEnsured, "weder MariaDB noch MySQL"},
      {"a data source whose entries cannot be read",
       "libmaodbc.so",
       {false, {}},
       Action::kNotEnsured,
       "nicht lesbar"},
      {"an OPTION that is no number", "libmaodbc.so", Source({{"OPTION", "0x2"}}),
       Action::kNotEnsured, "OPTION der Datenquelle ist keine Zahl"},
      {"an OPTION out of range", "libmaodbc.so", Source({{"OPTION", "99999999999"}}),
       Action::kNotEnsured, "OPTION der Datenquelle ist keine Zahl"},
      {"an OPTION of 32 bits at most", "libmaodbc.so", Source({{"OPTION", "4294967296"}}),
       Action::kNotEnsured, "OPTION der Datenquelle ist keine Zahl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoundRowsPlan plan = db::PlanFoundRows(c.driver, c.dataSource);
    EXPECT_EQ(plan.action, c.action);
    if (c.action == Action::kReconnect) {
      EXPECT_EQ(plan.attribute, c.attributeOrReason);
    }
    // Every refusal says why, for the log.
    EXPECT_EQ(plan.reason.empty(), c.action != Action::kNotEnsured) << plan.reason;
    if (c.action == Action::kNotEnsured) {
      EXPECT_THAT(plan.reason, ::testing::HasSubstr(c.attributeOrReason));
    }
  }
}

// OPTION=<n> replaces every flag that MariaDB's driver took from the data source, named ones
// included: the reconnect carries them in n, as the driver reads them.
TEST(FoundRowsTest, MariaDbCarriesTheNamedFlagsIntoOption) {
  // Worked numbers: USE_MYCNF=1 gives 65536 + 2 = 65538; Auto_Reconnect with no_prompt=0 over
  // OPTION 16 gives 4194304 + 2, with 16 gone; TCPIP=0 with FORWARDONLY=1 gives 8192 + 2097152 + 2
  // = 2105346, and TCPIP=1 clears the 8192 that OPTIONS sets; NO_SCHEMA and MULTI_STATEMENTS give
  // 64 + 67108864 + 2, while COMPRESSED_PROTO=0 adds nothing.
  const Case cases[] = {
      {"USE_MYCNF", "libmaodbc.so", Source({{"USE_MYCNF", "1"}}), Action::kReconnect,
       ";OPTION=65538"},
      {"named flags over OPTION, any letter case", "libmaodbc.so",
       Source({{"OPTION", "16"}, {"no_prompt", "0"}, {"Auto_Reconnect", " 1 "}}),
       Action::kReconnect, ";OPTION=4194306"},
      {"a flag set to 0 clears the bit OPTION sets", "libmaodbc.so",
       Source({{"OPTION", "65536"}, {"USE_MYCNF", "0"}}), Action::kReconnect, ";OPTION=2"},
      {"an empty flag is no flag", "libmaodbc.so", Source({{"OPTION", "16"}, {"NO_PROMPT", ""}}),
       Action::kReconnect, ";OPTION=18"},
      {"TCPIP=0 chooses the named pipe, TCPIP=1 not", "maodbc.dll",
       Source({{"TCPIP", "0"}, {"FORWARDONLY", "1"}}), Action::kReconnect, ";OPTION=2105346"},
      {"TCPIP=1 over NamedPipe", "maodbc.dll",
       Source({{"OPTIONS", "8192"}, {"NamedPipe", "1"}, {"TCPIP", "1"}}), Action::kReconnect,
       ";OPTION=2"},
      {"the names of MySQL's driver add their bits", "libmaodbc.so",
       Source({{"NO_SCHEMA", "1"}, {"MULTI_STATEMENTS", "1"}, {"COMPRESSED_PROTO", "0"}}),
       Action::kReconnect, ";OPTION=67108930"},
      {"the driver's other settings stay in the data source", "libmaodbc.so",
       Source({{"Description", "GZ"},
               {"SERVER", "db"},
               {"PORT", "3306"},
               {"DATABASE", "GZ"},
               {"UID", "u"},
               {"PASSWORD", "p"},
               {"CHARSET", "latin1"},
               {"INITSTMT", "SET x=1"},
               {"SSLVERIFY", "1"},
               {"Trace", "No"},
               {"TraceFile", "/tmp/t"}}),
       Action::kReconnect, ";OPTION=2"},
      {"a flag that is no number", "libmaodbc.so", Source({{"USE_MYCNF", "yes"}}),
       Action::kNotEnsured, "der Eintrag 'USE_MYCNF' der Datenquelle ist keine Zahl"},
      {"an entry the system does not know", "libmaodbc.so",
       Source({{"OPTION", "16"}, {"STRICT_MODE", "1"}}), Action::kNotEnsured,
       "der Eintrag 'STRICT_MODE' der Datenquelle ist unbekannt"},
      {"an unknown entry does not matter where OPTION counts found rows", "libmaodbc.so",
       Source({{"OPTION", "2"}, {"STRICT_MODE", "1"}}), Action::kCounted, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoundRowsPlan plan = db::PlanFoundRows(c.driver, c.dataSource);
    // The reason is streamed on a mismatch so that a wrong action shows why the plan refused.
    EXPECT_EQ(plan.action, c.action) << plan.reason;
    if (c.action == Action::kReconnect) {
      EXPECT_EQ(plan.attribute, c.attributeOrReason);
    }
    if (c.action == Action::kNotEnsured) {
      EXPECT_THAT(plan.reason, ::testing::HasSubstr(c.attributeOrReason));
    }
  }
}

// A data source may give its flags under both names. MariaDB's driver reads OPTIONS where it is
// not 0, else OPTION, whatever their order; a plan that read the other one would take found
// rows for counted where the driver counts changed rows, or drop the flags of OPTIONS on the
// reconnect. Each case is given in both orders, as an administrator may write them.
TEST(FoundRowsTest, OptionsOverOptionAsMariaDbsDriverReadsThem) {
  // The two values are given apart from their order, so each case can be built with either entry
  // first.
  struct BothCase {
    const char* what;
    const char* option;
    const char* options;
    Action action;
    const char* attributeOrReason;
  };
  // Traced: OPTION "2" with OPTIONS "65536" takes OPTIONS, which lacks bit 2, so the reconnect
  // sends 65536 | 2 = 65538; OPTIONS "0" or "" falls back to OPTION, so "65536" again gives 65538
  // and "2" counts already.
  const BothCase cases[] = {
      {"OPTIONS without found rows over OPTION with them", "2", "65536", Action::kReconnect,
       ";OPTION=65538"},
      {"OPTIONS over an OPTION of 0, its flags kept", "0", "65536", Action::kReconnect,
       ";OPTION=65538"},
      {"OPTIONS with found rows over OPTION without them", "65536", "2", Action::kCounted, ""},
      {"an OPTIONS of 0 leaves it to OPTION", "65536", "0", Action::kReconnect, ";OPTION=65538"},
      {"an empty OPTIONS leaves it to OPTION", "2", "", Action::kCounted, ""},
      {"an OPTIONS that is no number", "2", "x", Action::kNotEnsured,
       "OPTIONS der Datenquelle ist keine Zahl"},
      {"an OPTION that is no number beside OPTIONS", "x", "2", Action::kNotEnsured,
       "OPTION der Datenquelle ist keine Zahl"},
  };
  for (const BothCase& c : cases) {
    for (bool optionFirst : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << c.what << (optionFirst ? ", OPTION first" : ", OPTIONS first"));
      Entries entries{{"OPTION", c.option}, {"OPTIONS", c.options}};
      // The swap puts OPTIONS first, so the same expectation holds for both orders and the plan
      // must not depend on which entry comes first.
      if (!optionFirst) std::swap(entries[0], entries[1]);
      const FoundRowsPlan plan = db::PlanFoundRows("libmaodbc.so", Source(entries));
      EXPECT_EQ(plan.action, c.action) << plan.reason;
      if (c.action == Action::kReconnect) {
        EXPECT_EQ(plan.attribute, c.attributeOrReason);
      }
      if (c.action == Action::kNotEnsured) {
        EXPECT_THAT(plan.reason, ::testing::HasSubstr(c.attributeOrReason));
      }
    }
  }
}

// MySQL's driver gets FOUND_ROWS=1 on the reconnect, which adds itself to every other option:
// a data source counts found rows already only where its OPTION says so, and an OPTIONS beside it
// as well.
TEST(FoundRowsTest, MySqlTakesFoundRowsForCountedOnlyWhereOptionAndOptionsSaySo) {
  // Bit 2 must be set in OPTION and in any OPTIONS beside it: "3" holds bit 2 (3 = 2 + 1), so only
  // the third case counts; OPTIONS "2" alone still reconnects.
  const Case cases[] = {
      {"OPTION with bit 2, OPTIONS without", "libmyodbc8a.so",
       Source({{"OPTION", "2"}, {"OPTIONS", "16"}}), Action::kReconnect, ";FOUND_ROWS=1"},
      {"OPTIONS with bit 2, OPTION without", "libmyodbc8a.so",
       Source({{"OPTIONS", "3"}, {"OPTION", "0"}}), Action::kReconnect, ";FOUND_ROWS=1"},
      {"both with bit 2", "libmyodbc8a.so", Source({{"OPTIONS", "3"}, {"OPTION", "2"}}),
       Action::kCounted, ""},
      {"OPTIONS alone with bit 2", "libmyodbc8a.so", Source({{"OPTIONS", "2"}}), Action::kReconnect,
       ";FOUND_ROWS=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FoundRowsPlan plan = db::PlanFoundRows(c.driver, c.dataSource);
    EXPECT_EQ(plan.action, c.action) << plan.reason;
    if (c.action == Action::kReconnect) {
      EXPECT_EQ(plan.attribute, c.attributeOrReason);
    }
  }
}

// Checks how a refusal names an entry the plan does not know, using a name with a control byte
// that is too long to show whole.
TEST(FoundRowsTest, AnUnknownEntryIsNamedPrintableAndShort) {
  // 72 characters: 'X', the byte 0x01 and 70 letters 'Y'.
  const std::string name = "X\x01" + std::string(70, 'Y');
  FoundRowsPlan plan = db::PlanFoundRows("libmaodbc.so", Source({{name, ""}}));
  EXPECT_EQ(plan.action, Action::kNotEnsured);
  // Expected: the control byte shown as '?', the name cut to 60 characters (X, ?, 58 Y) inside
  // quotes, and "..." after the closing quote to mark the cut.
  EXPECT_THAT(plan.reason, ::testing::HasSubstr("'X?" + std::string(58, 'Y') + "'... der"));
}

// Names are matched without regard to letter case ("options"); password, server and driver
// entries, and a name the system does not know, are not flag entries, so their values do not take
// part in the flags.
TEST(FoundRowsTest, OnlyTheOptionEntriesAreRead) {
  for (const char* name : {"OPTION", "options", "USE_MYCNF", "TCPIP", "FOUND_ROWS", "NO_I_S"}) {
    EXPECT_TRUE(db::DecidesFlags(name)) << name;
  }
  for (const char* name : {"PWD", "Password", "TLSKEYPWD", "SERVER", "Driver", "Unbekannt"}) {
    EXPECT_FALSE(db::DecidesFlags(name)) << name;
  }
}

}  // namespace
