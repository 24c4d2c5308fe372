// The statement cache finds an entry by the text, whatever address the text comes at.
#include <gtest/gtest.h>

#include <string>

#include "db/StatementCache.h"

namespace {

TEST(StatementCacheTest, FindsByTextNotByAddress) {
  db::StatementCache<int> cache;
  static const char kUpdate[] = "update T  set A=:b0";
  EXPECT_EQ(cache.Find(kUpdate), nullptr);
  cache.Insert(kUpdate, 1);
  ASSERT_NE(cache.Find(kUpdate), nullptr);
  EXPECT_EQ(*cache.Find(kUpdate), 1);

  // The same text at another address finds the same entry ...
  std::string copy = kUpdate;
  ASSERT_NE(cache.Find(copy), nullptr);
  EXPECT_EQ(*cache.Find(copy), 1);
  // ... and another text at an address that served before does not.
  copy.replace(0, 6, "delete");
  EXPECT_EQ(cache.Find(copy), nullptr);
  cache.Insert(copy, 2);
  EXPECT_EQ(*cache.Find(copy), 2);
  EXPECT_EQ(*cache.Find(kUpdate), 1);

  // Many texts at new addresses keep every entry findable.
  for (int i = 0; i < 1000; ++i) cache.Insert("select " + std::to_string(i), i);
  for (int i = 0; i < 1000; ++i) {
    const std::string text = "select " + std::to_string(i);
    ASSERT_NE(cache.Find(text), nullptr) << text;
    EXPECT_EQ(*cache.Find(text), i);
  }
  cache.Clear();
  EXPECT_EQ(cache.Find(kUpdate), nullptr);
}

}  // namespace
