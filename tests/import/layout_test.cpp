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
  for (const import::FileType* type : {&import::FileType20P(), &import::FileType35P(),
                                       &import::FileType41P(), &import::FileTypeMnd()}) {
    if (type->name == name) return type;
  }
  return nullptr;
}

TEST(LayoutTest, FieldsLieInsideTheRecordInOrderWithoutOverlap) {
  for (const import::ImporterEntry& entry : import::kImporters) {
    const import::FileType* type = TypeNamed(entry.fileType);
    ASSERT_NE(type, nullptr) << entry.fileType;
    SCOPED_TRACE(std::string(type->name));
    std::size_t shortLength =
        type->lengths[1] == 0 ? type->lengths[0] : std::min(type->lengths[0], type->lengths[1]);
    std::size_t longLength = std::max(type->lengths[0], type->lengths[1]);
    EXPECT_EQ(type->readLimit, longLength);
    std::size_t next = 0;
    for (const import::Field& field : type->layout) {
      EXPECT_GE(field.position, next) << field.name << " overlaps the field before it";
      EXPECT_GT(field.width, 0) << field.name;
      std::size_t end = field.position + std::size_t{field.width};
      EXPECT_LE(end, field.longOnly ? longLength : shortLength) << field.name;
      next = end;
    }
    // What the layout leaves unread at the end is at most the place of the line break.
    EXPECT_GE(next + 1, shortLength);
  }
}

TEST(LayoutTest, EveryPlaceholderBindsAFieldOfItsType) {
  const std::regex placeholder(":b([0-9]+)");
  for (const import::NamedStatement& named : import::StatementsWithBinds()) {
    SCOPED_TRACE(std::string(named.operation) + ": " + std::string(named.statement->text));
    const import::FileType* type = TypeNamed(named.fileType);
    ASSERT_NE(type, nullptr);
    std::set<int> numbers;
    std::string text(named.statement->text);
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
      numbers.insert(std::stoi((*it)[1]));
    }
    // :b0 .. :bN, each with its field; no field bound twice under different numbers.
    ASSERT_EQ(numbers.size(), named.statement->binds.size());
    EXPECT_EQ(*numbers.rbegin() + 1, static_cast<int>(numbers.size()));
    std::set<int> fields;
    for (int field : named.statement->binds) {
      ASSERT_GE(field, 0);
      ASSERT_LT(static_cast<std::size_t>(field), type->layout.size());
      EXPECT_TRUE(fields.insert(field).second) << "field bound twice: " << field;
    }
  }
}

}  // namespace
