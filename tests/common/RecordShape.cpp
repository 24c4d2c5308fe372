#include "tests/common/RecordShape.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace testing_support {

namespace {

// The name and two digits: "TswW01".
std::string Numbered(const std::string& name, int number) {
  return name + (number < 10 ? "0" : "") + std::to_string(number);
}

// The records of the twelve types, as the interface gives their widths and lengths.
std::vector<RecordShape> AllShapes() {
  // TswIdn, TswSto, Tswliz, TswMnd, TswW01 .. TswW16, TswF01 .. TswF10, TswAmp.
  std::vector<RecordField> sld{{"TswIdn", 50}, {"TswSto", 8}, {"Tswliz", 5}, {"TswMnd", 5}};
  for (int i = 1; i <= 16; ++i) sld.push_back({Numbered("TswW", i), i == 1 ? 8u : 10u});
  for (int i = 1; i <= 10; ++i) sld.push_back({Numbered("TswF", i), 20});
  sld.push_back({.name = "TswAmp", .width = 5, .longOnly = true});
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

// The body brought to end: the positions behind the fields filled with unread, or with blanks
// where unread is empty; where the fields reach beyond end, only their trailing blanks give way.
std::string Fitted(std::string body, std::size_t end, const std::string& unread,
                   const std::string& type) {
  if (body.size() > end) {
    EXPECT_EQ(unread, "") << "the " << type << " record leaves no position unread";
    EXPECT_EQ(body.find_first_not_of(' ', end), std::string::npos)
        << "'" << body.substr(end) << "' lies beyond the end of the " << type << " record";
    body.resize(end);
  } else if (unread.empty()) {
    body.resize(end, ' ');
  } else {
    EXPECT_EQ(unread.size(), end - body.size())
        << "'" << unread << "' for the positions that the " << type << " record leaves unread";
    body += unread;
  }
  return body;
}

// The length of the record that values are for: the long one where they go beyond the short.
std::size_t RecordLength(const RecordShape& shape, const std::vector<std::string>& values) {
  return shape.longLength != 0 && values.size() > shape.ShortFieldCount() ? shape.longLength
                                                                          : shape.length;
}

}  // namespace

std::size_t RecordShape::ShortFieldCount() const {
  std::size_t count = 0;
  while (count < fields.size() && !fields[count].longOnly) ++count;
  return count;
}

std::string RecordShape::Body(const std::vector<std::string>& values) const {
  EXPECT_TRUE(values.size() == ShortFieldCount() || values.size() == fields.size())
      << values.size() << " values for the " << ShortFieldCount() << " fields of the " << type
      << " record"
      << (longLength != 0 ? " or the " + std::to_string(fields.size()) + " of its long one" : "");
  std::string body;
  for (std::size_t i = 0; i < values.size() && i < fields.size(); ++i) {
    body += Padded(values[i], fields[i].width, type + " field " + fields[i].name);
  }
  return body;
}

std::string RecordShape::Line(const std::vector<std::string>& values,
                              const std::string& unread) const {
  return Fitted(Body(values), RecordLength(*this, values) - 1, unread, type) + "\n";
}

std::string RecordShape::FullRecord(const std::vector<std::string>& values,
                                    const std::string& unread) const {
  return Fitted(Body(values), RecordLength(*this, values), unread, type);
}

const RecordShape& RecordShapeOf(const std::string& type) {
  static const std::vector<RecordShape> shapes = AllShapes();
  for (const RecordShape& shape : shapes) {
    if (shape.type == type) return shape;
  }
  throw std::invalid_argument("no record of the type " + type);
}

std::string Padded(const std::string& value, std::size_t width, const std::string& what) {
  EXPECT_LE(value.size(), width) << "'" << value << "' is wider than the " << width
                                 << " positions of " << what;
  std::string padded = value;
  padded.resize(width, ' ');
  return padded;
}

}  // namespace testing_support
