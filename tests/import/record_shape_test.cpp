// The records that the tests build (tests/common/RecordShape) are those of the registered
// layouts: for the twelve types that the interface describes, with the widths and lengths it
// gives them; for every registered type, a record built of values cuts back into them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/Importers.h"
#include "tests/common/RecordShape.h"

namespace {

using testing_support::RecordField;
using testing_support::RecordShape;
using testing_support::RecordShapeOf;

// The name and two digits: "TswW01".
std::string Numbered(const std::string& name, int number) {
  // Pads a single digit with one zero, so ("TswW", 1) gives "TswW01" and ("TswF", 10) gives
  // "TswF10"; a number of 100 or more would keep all its digits.
  return name + (number < 10 ? "0" : "") + std::to_string(number);
}

// The records of the twelve types, as the interface gives their widths and lengths.
std::vector<RecordShape> InterfaceShapes() {
  // TswIdn, TswSto, Tswliz, TswMnd, TswW01 .. TswW16, TswF01 .. TswF10, TswAmp.
  std::vector<RecordField> sld{{"TswIdn", 50}, {"TswSto", 8}, {"Tswliz", 5}, {"TswMnd", 5}};
  // TswW01 is 8 wide and TswW02 .. TswW16 are 10 wide, so the sixteen fields take 8 + 15 * 10 =
  // 158 characters.
  for (int i = 1; i <= 16; ++i) sld.push_back({Numbered("TswW", i), i == 1 ? 8u : 10u});
  for (int i = 1; i <= 10; ++i) sld.push_back({Numbered("TswF", i), 20});
  // Only this field is set long-only; the others take the default of RecordField. SLD's short
  // fields add up to 68 + 158 + 200 = 426 against its length of 427, and TswAmp brings them to 431
  // against 432.
  sld.push_back({.name = "TswAmp", .width = 5, .longOnly = true});
  // The lengths are given as numbers and are not derived from the widths: FCD's short fields add
  // up to exactly its 65, while SLD's stop one short of 427.
  return {
      {.type = "20P",
       .fields = {{"M20Trm", 255},
                  {"M20Sch", 2},
                  {"M20Tg1", 1},
                  {"M20Zz2", 5},
                  {"M20Ofv", 4},
                  {"M20Ofb", 4}},
       .length = 272},
      {.type = "35P",
       .fields = {{"M35Trm", 255},
                  {"M35Fir", 3},
                  {"M35Bkl", 5},
                  {"M35Les", 2},
                  {"M35Wle", 2},
                  {"M35Wpl", 3},
                  {"M35Zko", 5},
                  {"M35Zzo", 5},
                  {"M35Bch", 1}},
       .length = 282},
      {.type = "41P",
       .fields = {{"M41Trm", 255},
                  {"M41Fir", 3},
                  {"M41Zpl", 3},
                  {"M41Wnr", 2},
                  {"M41Zzo", 5},
                  {"M41Tnr", 1},
                  {"M41Von", 4},
                  {"M41Bis", 4}},
       .length = 278},
      {.type = "MND",
       .fields = {{"GzdLiz", 5},
                  {"GzdNum", 5},
                  {"GzdNam", 50},
                  {"GzdSta", 5},
                  {"GzdDat", 14},
                  {"GzdErf", 50}},
       .length = 130},
      {.type = "FTG",
       .fields = {{"FTGTrm", 255},
                  {"FTGLiz", 5},
                  {"FTGMnd", 5},
                  {"FTGJhr", 4},
                  {"FTGDtm", 8},
                  {"FTGTxt", 20},
                  {"FTGKrt", 1},
                  {.name = "FTGKAL", .width = 3, .longOnly = true}},
       .length = 299,
       .longLength = 303},
      {.type = "MST",
       .fields = {{"MSTLiz", 5},
                  {"MSTMnd", 5},
                  {"MSTAsw", 13},
                  {"MSTSts", 1},
                  {"MSTVbi", 23},
                  {"MSTAbe", 33},
                  {"MSTSbe", 33},
                  {"MSTKrt", 1},
                  {"MSTKst", 50},
                  {"MSTVon", 8},
                  {"MSTAbt", 30},
                  {.name = "MSTUh1", .width = 4, .longOnly = true},
                  {.name = "MSTFcd", .width = 3, .longOnly = true}},
       .length = 203,
       .longLength = 211},
      {.type = "MDT",
       .fields = {{"MDTLiz", 5},
                  {"MDTMnd", 5},
                  {"MDTAsw", 13},
                  {"MDTDtm", 10},
                  {"MDTAbe", 33},
                  {"MDTSbe", 33},
                  {"MDTSts", 1},
                  {"MDTKrt", 1},
                  {.name = "MDTFcd", .width = 3, .longOnly = true}},
       .length = 102,
       .longLength = 106},
      {.type = "FCD",
       .fields = {{"FCDLiz", 5},
                  {"FCDMnd", 5},
                  {"FCDNum", 3},
                  {"FCDKrt", 2},
                  {"FCDTxt", 50},
                  {.name = "FCDTyp", .width = 5, .longOnly = true},
                  {.name = "FCDFcd", .width = 5, .longOnly = true}},
       .length = 65,
       .longLength = 77},
      {.type = "IDN",
       .fields = {{"AswNum", 50}, {"AswSto", 8},  {"AswGvo", 8},
                  {"AswGbi", 8},  {"AswPnr", 8},  {"AswNam", 50},
                  {"AswSpr", 5},  {"AswBkl", 5},  {"AswPin", 32},
                  {"AswCod", 5},  {"AswGrp", 5},  {"AswLiz", 5},
                  {"AswMnd", 5},  {"AswAtp", 2},  {"AswAan", 50},
                  {"AswMta", 2},  {"AswSal", 10}, {"AswBk2", 5},
                  {"AswSta", 5},  {"AswDat", 14}, {"AswErf", 50},
                  {"AswMap", 1},  {"AswKst", 30}, {.name = "AswKal", .width = 3, .longOnly = true}},
       .length = 364,
       .longLength = 368},
      {.type = "SLD", .fields = sld, .length = 427, .longLength = 432},
      {.type = "KST",
       .fields = {{"KidKst", 30},
                  {"KidMnd", 5},
                  {"KidLiz", 5},
                  {"KidNum", 7},
                  {"KidSys", 7},
                  {"KidTxt", 30},
                  {"KidErf", 50}},
       .length = 135},
      {.type = "BKL",
       .fields = {{"AwbAsw", 50}, {"AwbBkl", 5}, {"AwbLiz", 5}, {"AwbMnd", 5}, {"AwbZuv", 1}},
       .length = 67},
  };
}

TEST(RecordShapeTest, TheLayoutsGiveTheWidthsAndLengthsOfTheInterface) {
  for (const RecordShape& expected : InterfaceShapes()) {
    SCOPED_TRACE(expected.type);
    // The shape is looked up by the type's code; the expected list supplies only the twelve types,
    // so registered types beyond them are not checked here.
    const RecordShape& shape = RecordShapeOf(expected.type);
    EXPECT_EQ(shape.length, expected.length);
    EXPECT_EQ(shape.longLength, expected.longLength);
    // This must hold before the loop, which indexes both lists by the same i; a shorter shape
    // would otherwise be read past its end.
    ASSERT_EQ(shape.fields.size(), expected.fields.size());
    // The interface's fields lie one after the other.
    std::size_t position = 0;
    for (std::size_t i = 0; i < expected.fields.size(); ++i) {
      const RecordField& field = shape.fields[i];
      EXPECT_EQ(field.name, expected.fields[i].name);
      EXPECT_EQ(field.width, expected.fields[i].width) << field.name;
      EXPECT_EQ(field.longOnly, expected.fields[i].longOnly) << field.name;
      // The position is a running sum of the expected widths, so for 20P M20Sch must sit at 255
      // and M20Tg1 at 257. A wrong width in the shape fails at its own field and does not shift
      // the positions expected of the fields after it.
      EXPECT_EQ(field.position, position) << field.name;
      position += expected.fields[i].width;
    }
  }
}

// Values that fill their fields, each of its own letter (in upper case the first 26, then in
// lower case), and ending in a digit where the field is wider than one: a field cut at a wrong
// place, or a value given to the wrong field, shows.
std::vector<std::string> FillingValues(const RecordShape& shape, std::size_t count) {
  // The caller must pass a count no larger than shape.fields.size(), because each value takes the
  // width of fields[i].
  std::vector<std::string> values;
  for (std::size_t i = 0; i < count; ++i) {
    // Index 0 gives 'A' and 25 gives 'Z'; 26 gives 'a' and 27 gives 'b'. Past 51 the lower-case
    // letters repeat.
    const char letter = static_cast<char>((i < 26 ? 'A' : 'a') + i % 26);
    std::string value(shape.fields[i].width, letter);
    // A one-wide field keeps only its letter. Field 12 of width 5, for example, becomes "MMMM2".
    if (value.size() > 1) value.back() = static_cast<char>('0' + i % 10);
    values.push_back(value);
  }
  return values;
}

TEST(RecordShapeTest, ARecordBuiltOfValuesIsAcceptedAndCutsBackIntoThem) {
  for (const import::RegisteredType& entry : import::FileTypes()) {
    const import::FileType& type = entry.type;
    const RecordShape& shape = RecordShapeOf(std::string(entry.code()));
    for (const bool isLong : {false, true}) {
      // Types without a long length are only built short.
      if (isLong && shape.longLength == 0) continue;
      SCOPED_TRACE(std::string(entry.code()) + (isLong ? " long" : " short"));
      // A short record gets values only for the fields in front of the long-only ones, so those
      // fields are left for the check below to expect empty.
      const std::size_t count = isLong ? shape.fields.size() : shape.ShortFieldCount();
      const std::vector<std::string> values = FillingValues(shape, count);
      const std::string record = shape.FullRecord(values);
      // The built record must have exactly the length that the registered type gives its short or
      // long form.
      EXPECT_EQ(record.size(), isLong ? type.LongLength() : type.ShortLength());
      import::Record cut;
      import::CutRecord(type.layout, record, isLong, cut);
      std::size_t given = 0;
      for (std::size_t i = 0; i < type.layout.size(); ++i) {
        const import::Field& field = type.layout[i];
        // Layout entries whose names begin with "(" have no counterpart in the shape; they are
        // skipped without using up a value.
        if (field.name.starts_with("(")) continue;
        // Fields past count are long-only fields of a short record, and the cut must leave them
        // empty.
        const std::string expected = given < count ? values[given] : "";
        EXPECT_EQ(cut[i], expected) << field.name;
        ++given;
      }
      // The named fields of the layout and the fields of the shape must match in number, checked
      // in both the short and the long case.
      EXPECT_EQ(given, shape.fields.size());
    }
  }
}

}  // namespace
