// The registry of the file types: every type registered once, under a code that the run can
// find, in its place among the others, with its line of the usage text. And every place
// outside its own Import<type>.cpp that a type needs, each named with the type when it is
// missing: its tables in both schema scripts, its sample and what the sample leaves, its
// mention in the README, the deployment guide and the samples README.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/CommandLine.h"
#include "import/Importers.h"
#include "support/Text.h"
#include "tests/common/ExpectedRows.h"
#include "tests/common/ImportLog.h"
#include "tests/common/Testing.h"

namespace {

std::vector<std::string> TypeCodes() {
  std::vector<std::string> codes;
  for (const import::RegisteredType& type : import::FileTypes()) codes.emplace_back(type.code());
  return codes;
}

TEST(RegistryTest, EveryTypeHasACodeOfItsOwnThatTheRunFinds) {
  std::set<std::string_view> codes;
  for (const import::RegisteredType& type : import::FileTypes()) {
    SCOPED_TRACE(std::string(type.code()));
    EXPECT_TRUE(import::IsTypeCode(type.code()))
        << "a type code is three upper-case letters or digits";
    EXPECT_TRUE(codes.insert(type.code()).second) << "registered twice";
    // As the run reads a type argument: any letter case, the first three characters.
    const std::string argument = testing_support::Lower(std::string(type.code())) + "_datei";
    EXPECT_EQ(import::FindFileType(driver::FileTypeOf(argument)), &type);
  }
}

TEST(RegistryTest, TheTypeArgumentOfTheTestsThatNamesNoTypeCanBeNoType) {
  const std::string code = driver::FileTypeOf(testing_support::kNoFileType);
  EXPECT_FALSE(import::IsTypeCode(code)) << code;
  EXPECT_EQ(import::FindFileType(code), nullptr) << code;
}

TEST(RegistryTest, TheRunComparesTheTypesInTheirCompareOrder) {
  const std::span<const import::RegisteredType> types = import::FileTypes();
  for (std::size_t i = 1; i < types.size(); ++i) {
    EXPECT_LT(types[i - 1].compareOrder, types[i].compareOrder)
        << types[i - 1].code() << " and " << types[i].code() << ": a compare order is unique";
  }
  // The types the run has always known keep their order; a type added since may stand
  // anywhere among them.
  const std::vector<std::string> known = {"20P", "35P", "41P", "MND", "IDN", "SLD",
                                          "KST", "BKL", "FTG", "MST", "MDT", "FCD"};
  std::vector<std::string> registered;
  for (const std::string& code : TypeCodes()) {
    if (std::find(known.begin(), known.end(), code) != known.end()) registered.push_back(code);
  }
  EXPECT_EQ(registered, known);
}

// "Mnd  f. Datei MNDSTAMM": the code in the type's own spelling, two blanks, the file.
TEST(RegistryTest, EveryTypeHasItsLineInTheUsageText) {
  const std::regex line("(\\S{3})  f\\. Datei \\S.*");
  std::set<int> orders;
  for (const import::RegisteredType& type : import::FileTypes()) {
    SCOPED_TRACE(std::string(type.code()));
    const std::string text(type.usageLine);
    std::smatch match;
    if (!std::regex_match(text, match, line)) {
      ADD_FAILURE() << "usageLine '" << text << "' is not \"" << type.code()
                    << "  f. Datei <file>\" (the code in any letter case)";
    } else {
      EXPECT_EQ(support::Uppercased(match[1].str()), type.code()) << "usageLine '" << text << "'";
    }
    EXPECT_TRUE(orders.insert(type.usageOrder).second)
        << "usageOrder " << type.usageOrder << " is another type's";
  }
  const std::vector<const import::RegisteredType*> listed = import::FileTypesInUsageOrder();
  EXPECT_EQ(listed.size(), import::FileTypes().size());
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), [](const auto* a, const auto* b) {
    return a->usageOrder < b->usageOrder;
  }));
}

// ---- What a type needs outside its own file ------------------------------------------------

std::string SourceFile(const std::string& path) {
  return testing_support::ReadFile(testing_support::SourceDir() + "/" + path);
}

// The tables that a type's statements write, upper case.
std::set<std::string> TablesOf(const import::RegisteredType& type) {
  const std::regex table("GZSYSTEM\\.(\\w+)", std::regex::icase);
  std::set<std::string> tables;
  for (const import::TypeStatement& named : type.statements) {
    const std::string text(named.statement->text);
    std::smatch match;
    if (std::regex_search(text, match, table)) tables.insert(support::Uppercased(match[1].str()));
  }
  return tables;
}

// The tables that a schema script creates, upper case.
std::set<std::string> TablesCreatedBy(const std::string& script) {
  const std::regex create("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)",
                          std::regex::icase);
  const std::string text = SourceFile(script);
  std::set<std::string> tables;
  for (std::sregex_iterator it(text.begin(), text.end(), create), end; it != end; ++it) {
    tables.insert(support::Uppercased((*it)[1].str()));
  }
  return tables;
}

// The item of README.md's "Running" section that starts with "- `<name>`", up to the next
// item or the end of the list.
std::string RunningItem(const std::string& name) {
  const std::string readme = SourceFile("README.md");
  const std::size_t section = readme.find("\n## Running\n");
  if (section == std::string::npos) return "";
  const std::size_t start = readme.find("\n- `" + name + "`", section);
  const std::size_t next = readme.find("\n#", section + 1);
  if (start == std::string::npos || start > next) return "";
  std::size_t end = start + 1;
  while (end < readme.size()) {
    end = readme.find('\n', end);
    if (end == std::string::npos || readme.compare(end, 3, "\n  ") != 0) break;
    ++end;
  }
  return readme.substr(start + 1, end == std::string::npos ? end : end - start - 1);
}

class TypePlacesTest : public ::testing::TestWithParam<std::string> {
 protected:
  const std::string& code() const { return GetParam(); }
  const import::RegisteredType& type() const { return *import::FindFileType(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(RegisteredTypes, TypePlacesTest, ::testing::ValuesIn(TypeCodes()),
                         [](const auto& param) { return param.param; });

TEST_P(TypePlacesTest, ItsTablesAreInBothSchemaScripts) {
  const std::set<std::string> tables = TablesOf(type());
  EXPECT_FALSE(tables.empty()) << code() << ": no statement names a table GZSYSTEM.<table>";
  for (const char* script : {"schema/sqlite.sql", "schema/mariadb.sql"}) {
    const std::set<std::string> created = TablesCreatedBy(script);
    for (const std::string& table : tables) {
      EXPECT_EQ(created.count(table), 1u)
          << "The file type " << code() << " writes " << table << ", which " << script
          << " does not create: add its CREATE TABLE there.";
    }
  }
}

TEST_P(TypePlacesTest, ItHasItsSampleAndWhatTheSampleLeaves) {
  const std::string sample = testing_support::SampleName(code());
  const std::string hint =
      "give samples/make_samples.py its records, layout and tables, and run it";
  EXPECT_TRUE(testing_support::FileExists(testing_support::SamplePath(code())))
      << "The file type " << code() << " has no sample " << testing_support::SamplePath(code())
      << ": " << hint << ".";
  bool rows = false;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::ExpectedDir())) {
    const std::string name = entry.path().filename().string();
    rows = rows || (name.starts_with(sample + ".") && name.ends_with(".tsv") &&
                    !name.ends_with(".before.tsv"));
  }
  EXPECT_TRUE(rows) << "The file type " << code() << " has no rows in samples/expected (" << sample
                    << ".<TABLE>.tsv): " << hint << ".";
  EXPECT_TRUE(testing_support::FileExists(testing_support::ExpectedDir() + "/" + sample + ".log"))
      << "The file type " << code() << " has no samples/expected/" << sample << ".log: " << hint
      << ".";
}

// The README's list of the types under "Running", and what update mode does to each.
TEST_P(TypePlacesTest, TheReadmeNamesItUnderRunning) {
  const std::regex named("\\b" + code() + "\\b");
  for (const char* item : {"Dateityp", "UPD"}) {
    EXPECT_TRUE(std::regex_search(RunningItem(item), named))
        << "The file type " << code() << " is not named in README.md under \"Running\", in the "
        << "item \"- `" << item << "`\".";
  }
}

// The item of a Markdown list in text that starts with start, with its continuation lines.
std::string ListItem(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return "";
  std::size_t end = at + 1;
  while (end < text.size()) {
    end = text.find('\n', end);
    if (end == std::string::npos || text.compare(end, 3, "\n  ") != 0) break;
    ++end;
  }
  return text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
}

// The deployment guide names the types where it explains the task's arguments, and the
// samples README gives each sample its row.
TEST_P(TypePlacesTest, TheGuideAndTheSamplesReadmeNameIt) {
  const std::string item = ListItem(SourceFile("docs/deployment.md"), "- *File type*:");
  ASSERT_NE(item, "") << "docs/deployment.md has no item \"- *File type*: one of ...\"";
  EXPECT_TRUE(std::regex_search(item, std::regex("\\b" + code() + "\\b")))
      << "The file type " << code() << " is not named in docs/deployment.md, in the item \"- "
      << "*File type*: one of ...\": " << item;
  const std::string sample = testing_support::SampleName(code());
  EXPECT_NE(SourceFile("samples/README.md").find("\n| `" + sample + "` | " + code() + " |"),
            std::string::npos)
      << "The file type " << code() << " has no row \"| `" << sample << "` | " << code()
      << " | ...\" in the table of samples/README.md";
}

}  // namespace
