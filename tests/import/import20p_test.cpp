// 20P end to end: the program in a working tree on the embedded database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/common/WorkTree.h"

namespace {

using ::testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;

// A 20P record: the fields at their widths, 272 characters with the line break.
std::string Record20P(const std::string& trm, const std::string& sch, const std::string& tg1,
                      const std::string& zz2, const std::string& ofv, const std::string& ofb) {
  // Resizing pads a short field with spaces and cuts a long one, so every record keeps its fixed
  // width whatever the arguments hold.
  auto pad = [](std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
  };
  // The widths add up to 255 + 2 + 1 + 5 + 4 + 4 = 271, plus the line break gives the 272 that the
  // wrong-length message names as the expected length.
  return pad(trm, 255) + pad(sch, 2) + pad(tg1, 1) + pad(zz2, 5) + pad(ofv, 4) + pad(ofb, 4) +
         "\n";
}

class Import20PTest : public ::testing::Test {
 protected:
  void SetUp() override { tree.WriteConfig("gzimport", "geheim", "ORACLE", "GZDEMO"); }

  // Each call writes the content as in.20p, replacing any earlier file; the options follow the
  // file name and type, and the environment points the program at this fixture's SQLite database.
  testing_support::WorkTree::Result Import(const std::string& content,
                                           std::vector<std::string> options = {}) {
    tree.Put("in.20p", content);
    std::vector<std::string> args{"in.20p", "20p"};
    args.insert(args.end(), options.begin(), options.end());
    return tree.Run(args, {{"LADOMAT_DB", db.Setting()}});
  }

  Rows Table() {
    // Ordering by the first five columns makes the comparison independent of the order in which
    // the rows were written.
    return db.Rows("select M20Trm,M20Sch,M20Tg1,M20Zz2,M20Ofv,M20Ofb from MGSST20P order by 1,2,3,4,5");
  }

  testing_support::WorkTree tree;
  testing_support::SqliteDb db;
};

TEST_F(Import20PTest, InsertsUpdatesAndSweeps) {
  db.Exec(
      "insert into MGSST20P values ('T1','01','A','12345','0600','0700','2020-01-01 00:00:00');"
      "insert into MGSST20P values ('OLD','01','A','12345','0600','0700','2020-01-01 00:00:00');");
  // T1 is updated (0700 to 0800), T2 inserted and OLD swept; the trailing empty line is not
  // counted, since the log reports 2 of 2.
  auto result = Import(Record20P("T1", "01", "A", "12345", "0600", "0800") +
                       Record20P("T2", "02", "B", "12   ", "0600", "1800") + "\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(Table(), (Rows{{"T1", "01", "A", "12345", "0600", "0800"},
                           {"T2", "02", "B", "12   ", "0600", "1800"}}));
  EXPECT_THAT(tree.LogMessages(),
              ElementsAre("2 von 2 Datensaetze in MGSST20P eingefuegt",
                          "Die Schnittstellendatei vom Dateityp '20P' wurde importiert!"));
  // After a successful run the input file is gone and its work file in.wrk remains.
  EXPECT_TRUE(testing_support::FileExists(tree.Path("in.wrk")));
  EXPECT_FALSE(testing_support::FileExists(tree.Path("in.20p")));
}

TEST_F(Import20PTest, WrongLengthRollsBackAfterFiveAttempts) {
  db.Exec("insert into MGSST20P values ('KEEP','01','A','1','2','3','2020-01-01 00:00:00');");
  std::string bad = "short line\n";
  // The short line is 11 characters with its break, against 272 expected.
  auto result = Import(Record20P("T1", "01", "A", "1", "2", "3") + bad);
  EXPECT_EQ(result.exitCode, 99) << result.output;
  // Only KEEP with its old date remains, so the valid first record was rolled back along with the
  // failure.
  EXPECT_EQ(db.Rows("select M20Trm, M20Dat from MGSST20P"),
            (Rows{{"KEEP", "2020-01-01 00:00:00"}}));
  std::vector<std::string> messages = tree.LogMessages();
  ASSERT_EQ(messages.size(), 11u);  // five messages over two lines each, then the closing line
  // The quoted record's line break splits each message over two log lines.
  EXPECT_EQ(messages[0], "Falsche Satzlaenge! 'short line");
  EXPECT_EQ(messages[1], "' Laenge Soll/Ist (272/11)");
  EXPECT_EQ(messages[10],
            "Die Schnittstellendatei vom Dateityp '20P' konnte nicht importiert werden!");
  EXPECT_TRUE(testing_support::FileExists(tree.Path("in.wrk")));
}

}  // namespace
