// Found rows on MariaDB and MySQL: what the ODBC backend does with a data source's options.
#include <gtest/gtest.h>

#include "db/FoundRows.h"

namespace {

using db::DataSourceOptions;
using db::FoundRowsPlan;
using Action = FoundRowsPlan::Action;

struct Case {
  const char* what;
  const char* driver;
  DataSourceOptions dataSource;
  Action action;
  const char* attribute;  // for kReconnect
};

TEST(FoundRowsTest, PlanFromDriverAndDataSource) {
  const Case cases[] = {
      {"MariaDB, no OPTION: found rows added",
       "libmaodbc.so",
       {true, "", ""},
       Action::kReconnect,
       ";OPTION=2"},
      {"MariaDB keeps the data source's other bits",
       "maodbc.dll",
       {true, "16", ""},
       Action::kReconnect,
       ";OPTION=18"},
      {"MariaDB, OPTION with bit 2 already",
       "libmaodbc.so",
       {true, " 3 ", ""},
       Action::kCounted,
       ""},
      {"MariaDB ignores MySQL's named option",
       "libmaodbc.so",
       {true, "0", "1"},
       Action::kReconnect,
       ";OPTION=2"},
      {"MySQL: the named option, which keeps every other",
       "libmyodbc8a.so",
       {true, "16", ""},
       Action::kReconnect,
       ";FOUND_ROWS=1"},
      {"MySQL with FOUND_ROWS=1", "myodbc8w.dll", {true, "", "1"}, Action::kCounted, ""},
      {"MySQL with OPTION bit 2", "MYODBC5A.DLL", {true, "2", ""}, Action::kCounted, ""},
      {"an unknown driver for MariaDB", "libsomeodbc.so", {true, "2", ""}, Action::kNotEnsured, ""},
      {"a data source whose entries cannot be read",
       "libmaodbc.so",
       {false, "", ""},
       Action::kNotEnsured,
       ""},
      {"an OPTION that is no number", "libmaodbc.so", {true, "0x2", ""}, Action::kNotEnsured, ""},
      {"an OPTION out of range",
       "libmaodbc.so",
       {true, "99999999999", ""},
       Action::kNotEnsured,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoundRowsPlan plan = db::PlanFoundRows(c.driver, c.dataSource);
    EXPECT_EQ(plan.action, c.action);
    if (c.action == Action::kReconnect) {
      EXPECT_EQ(plan.attribute, c.attribute);
    }
    // Every refusal says why, for the log.
    EXPECT_EQ(plan.reason.empty(), c.action != Action::kNotEnsured) << plan.reason;
  }
}

}  // namespace
