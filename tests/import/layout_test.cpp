// The description of every file type: layouts inside the record, without gaps or overlaps,
// and statements whose binds name fields of the layout, one per placeholder.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "import/Importers.h"
#include "import/LadomatSQL.h"

namespace {

const import::FileType* TypeNamed(std::string_view name) {
  const import::RegisteredType* entry = import::FindFileType(name);
  return entry != nullptr ? &entry->type : nullptr;
}

TEST(LayoutTest, EveryFieldSitsAtTheIndexOfItsEnumValue) {
  for (const import::RegisteredType& entry : import::FileTypes()) {
    SCOPED_TRACE(std::string(entry.code()));
    for (std::size_t i = 0; i < entry.type.layout.size(); ++i) {
      EXPECT_EQ(entry.type.layout[i].id, static_cast<int>(i)) << entry.type.layout[i].name;
    }
  }
}

TEST(LayoutTest, FieldsLieInsideTheRecordInOrderWithoutOverlap) {
  for (const import::RegisteredType& entry : import::FileTypes()) {
    const import::FileType* type = &entry.type;
    SCOPED_TRACE(std::string(type->name));
    std::size_t shortLength =
        type->lengths[1] == 0 ? type->lengths[0] : std::min(type->lengths[0], type->lengths[1]);
    std::size_t longLength = std::max(type->lengths[0], type->lengths[1]);
    std::size_t next = 0;
    bool longOnlySeen = false;
    for (const import::Field& field : type->layout) {
      EXPECT_GE(field.position, next) << field.name << " overlaps the field before it";
      EXPECT_GT(field.width, 0) << field.name;
      EXPECT_GT(field.BufferSize(), field.width) << field.name;
      std::size_t end = field.position + std::size_t{field.width};
      EXPECT_LE(end, field.longOnly ? longLength : shortLength) << field.name;
      // The long layout only adds fields at the end.
      EXPECT_TRUE(field.longOnly || !longOnlySeen) << field.name;
      longOnlySeen = longOnlySeen || field.longOnly;
      next = end;
    }
    EXPECT_EQ(longOnlySeen, type->lengths[1] != 0) << "two lengths, and only then, long fields";
    // What the layout leaves unread at the end is at most the place of the line break.
    EXPECT_GE(next + 1, shortLength);
  }
}

TEST(LayoutTest, EveryPlaceholderBindsAFieldOfItsType) {
  const std::regex placeholder(":b([0-9]+)");
  std::set<std::string> typesWithStatements;
  for (const import::NamedStatement& named : import::StatementsWithBinds()) {
    SCOPED_TRACE(std::string(named.operation) + ": " + std::string(named.statement->text));
    const import::FileType* type = TypeNamed(named.fileType);
    ASSERT_NE(type, nullptr);
    typesWithStatements.insert(std::string(named.fileType));
    std::set<int> numbers;
    std::string text(named.statement->text);
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
      numbers.insert(std::stoi((*it)[1]));
    }
    // :b0 .. :bN, each with its field or integer; nothing bound twice under different numbers.
    ASSERT_EQ(numbers.size(), named.statement->binds.size());
    EXPECT_EQ(*numbers.rbegin() + 1, static_cast<int>(numbers.size()));
    std::set<std::pair<import::Bind::Kind, int>> bound;
    for (const import::Bind& bind : named.statement->binds) {
      ASSERT_GE(bind.index, 0);
      const std::size_t limit =
          bind.kind == import::Bind::Kind::kInt ? import::kIntSlots : type->layout.size();
      ASSERT_LT(static_cast<std::size_t>(bind.index), limit);
      EXPECT_TRUE(bound.insert({bind.kind, bind.index}).second) << "bound twice: " << bind.index;
    }
  }
  EXPECT_EQ(typesWithStatements.size(), import::FileTypes().size());
}

}  // namespace
