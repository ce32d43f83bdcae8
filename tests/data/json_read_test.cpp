// Reading catalogue lines and whole-text lists into records.
#include <gtest/gtest.h>

#include "data/JsonText.h"
#include "platform/io/files.h"

namespace {

// One row pairs a JSON line with the four fields expected after reading it. A field the line does
// not set is expected at its zero default, so each row also checks that nothing leaks in from
// skipped or misspelt keys.
struct LineCase {
  const char* what;
  const char* line;
  std::int16_t dressupID;
  std::int16_t isShowStore;
  float colorR;
  std::int16_t colorId;
};

// The reader matches keys by exact spelling, in any order, and stops at the closing brace. That is
// why a record line may keep its list comma or carriage return.
TEST(JsonRead, CatalogueLineCases) {
  const LineCase cases[] = {
      {"all keys", R"({"dressupID":5,"isShowStore":1,"colorR":0.25,"colorId":18})", 5, 1, 0.25f, 18},
      {"missing key keeps the default", R"({"dressupID":5,"colorR":0.25})", 5, 0, 0.25f, 0},
      {"extra keys are skipped",
       R"({"comment":"x","dressupID":5,"note":{"a":[1,{"b":null}]},"list":[[]],"isShowStore":1})", 5, 1, 0.0f,
       0},
      {"trailing comma and carriage return", "{\"dressupID\":5,\"isShowStore\":1},\r", 5, 1, 0.0f, 0},
      {"anything after the closing brace", R"({"dressupID":5} ] trailing {not json)", 5, 0, 0.0f, 0},
      {"integer where a float is expected", R"({"dressupID":5,"colorR":1})", 5, 0, 1.0f, 0},
      {"keys out of order", R"({"colorId":3,"colorR":-2e-1,"dressupID":-32768})", -32768, 0, -0.2f, 3},
      {"keys are case-sensitive", R"({"dressupId":5,"IsShowStore":1})", 0, 0, 0.0f, 0},
      {"leading blanks", "  \t{\"dressupID\":7}", 7, 0, 0.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Values land in a freshly made record: "dressupId" differs from "dressupID" only in case,
    // counts as an extra key, and leaves the field at 0.
    auto item = RecordFromJson<BodyJsonObject>(c.line);
    EXPECT_EQ(item->dressupID, c.dressupID);
    EXPECT_EQ(item->isShowStore, c.isShowStore);
    EXPECT_FLOAT_EQ(item->colorR, c.colorR);
    EXPECT_EQ(item->colorId, c.colorId);
  }
}

// Unlike an unknown key, a known key with a value of the wrong type or range is an error. 40000 is
// refused because the field is 16 bits wide and ends at 32767.
TEST(JsonRead, LinesThatHoldNoRecordAreErrors) {
  const char* cases[] = {
      "",                          // an empty line
      "]",                         // the closing bracket on a record line
      "[{\"dressupID\":1}]",       // an array, not an object
      "{\"dressupID\":1",          // cut short
      "{\"dressupID\":1.5}",       // a fraction in an integer field
      "{\"dressupID\":40000}",     // beyond a short
      "{\"dressupID\":\"5\"}",     // a string for a number
      "{\"dressupID\":null}",      // null for a number
      "{\"colorR\":true}",         // a bool for a float
      "{\"BigEquipTypeID\":[8]}",  // an array for an enumeration
  };
  for (const char* line : cases) EXPECT_THROW(RecordFromJson<BodyJsonObject>(line), JsonFormatError) << line;
}

TEST(JsonRead, EnumerationsAndNestedSuitMembers) {
  auto room =
      RecordFromJson<RoomJsonObject>(R"({"dressupId":3,"categoryId":100,"name":"A\u00e9\n","myScale":2})");
  EXPECT_EQ(room->categoryId, RoomEquipTypeID::Body);
  EXPECT_EQ(room->name, "A\xc3\xa9\n");
  EXPECT_EQ(room->myScale, 2.0f);

  // The unknown "extra" key sits inside the group, and isShowIcon follows it, so the reader must
  // leave the nested object at the right place to go on.
  auto suit = RecordFromJson<TaoJsonObject>(
      R"({"packageId":13,"isDiamond":true,"group":{"itemId":[101,102],"type":[0,1],"extra":1},"isShowIcon":true})");
  // Stops the test here if a pointer or list is missing, because the next lines dereference them.
  ASSERT_TRUE(suit->group && suit->group->itemId && suit->group->type);
  EXPECT_EQ(*suit->group->itemId, (std::vector<std::int32_t>{101, 102}));
  EXPECT_EQ(*suit->group->type, (std::vector<std::int16_t>{0, 1}));
  EXPECT_TRUE(suit->isShowIcon);

  // Null is accepted for a nested group or a text field, where it means no value. For a number it
  // is an error.
  auto bare = RecordFromJson<TaoJsonObject>(R"({"packageId":1,"group":null,"isNew":true})");
  EXPECT_EQ(bare->group, nullptr);
  auto named = RecordFromJson<ColorJsonObject>(R"({"rowId":4,"colorLabel":null})");
  EXPECT_FALSE(named->colorLabel.has_value());

  // A bad element deep inside a list fails the whole record; no half-read group is returned.
  EXPECT_THROW(RecordFromJson<TaoJsonObject>(R"({"group":{"itemId":[1,"2"]}})"), JsonFormatError);
  EXPECT_THROW(RecordFromJson<TaoJsonObject>(R"({"group":{"type":[70000]}})"), JsonFormatError);
  EXPECT_THROW(RecordFromJson<TaoJsonObject>(R"({"group":5})"), JsonFormatError);
  EXPECT_THROW(RecordFromJson<TaoJsonObject>(R"({"isNew":1})"), JsonFormatError);
}

TEST(JsonRead, OneRecordPerLineSkipsTheFirstAndLastLine) {
  // "[" LF record LF "]": one record.
  auto one = RecordsFromLines<BodyJsonObject>(SplitLines("[\n{\"dressupID\":9}\n]"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0]->dressupID, 9);

  // Whatever the first and last lines hold, and CR LF line ends.
  auto two = RecordsFromLines<BodyJsonObject>(
      SplitLines("header\r\n{\"dressupID\":1},\r\n{\"dressupID\":2}\r\nfooter"));
  // Four lines go in; the first and last are dropped by position, whatever they say, leaving two
  // records.
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1]->dressupID, 2);

  // One more line feed leaves "]" on a record line: invalid build data, reported with its line.
  try {
    // The final line feed makes a fourth, empty line. That one is now the skipped last line, so
    // "]" is read as a record and fails.
    RecordsFromLines<BodyJsonObject>(SplitLines("[\n{\"dressupID\":9}\n]\n"));
    FAIL() << "expected an error";
  } catch (const JsonFormatError& e) {
    // The number counts from one over the whole text, including the skipped first line.
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(RecordsFromLines<BodyJsonObject>(SplitLines("[\n]")).empty());
  EXPECT_EQ(SplitLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b", ""}));
}

TEST(JsonRead, WholeTextLists) {
  auto rooms = ListFromJson<RoomJsonObject>(" [ {\"dressupId\":1} ,\n {\"dressupId\":2,\"xPos\":-1} ] \n");
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(rooms[1]->xPos, -1.0f);
  EXPECT_TRUE(ListFromJson<RoomJsonObject>("[]").empty());

  const char* bad[] = {
      "",       "   ", "null", "{\"dressupId\":1}",   "[{\"dressupId\":1}", "[{\"dressupId\":1}] x",
      "[null]", "[1]", "[[]]", "[{\"dressupId\":1}]]"};
  // Here the text must be exactly one array of objects. Only blanks may follow it, while the line
  // reader ignores whatever comes after the brace.
  for (const char* text : bad) EXPECT_THROW(ListFromJson<RoomJsonObject>(text), JsonFormatError) << text;
}

}  // namespace

namespace {

std::vector<std::string> CatalogueOf(std::size_t records, std::size_t recordBytes) {
  std::vector<std::string> lines{"["};
  std::string record = "{\"dressupID\":1,\"pad\":\"" + std::string(recordBytes - 24, 'x') + "\"}";
  for (std::size_t n = 0; n < records; ++n) lines.push_back(record);
  lines.push_back("]");
  return lines;
}

std::string ListOf(std::size_t records, std::size_t recordBytes) {
  std::string text = "[";
  for (std::size_t n = 0; n < records; ++n)
    text += (n ? ",\n  " : "") + std::string("{\"packageId\":1,\"pad\":\"") + std::string(recordBytes - 24, '}') + "\"}";
  return text + "]";
}

// A catalogue is refused whole, before it is parsed, once it has too many records or one too long; the
// message names the resource and what it went past.
TEST(CatalogueLimits, ACataloguePastItsBoundsIsRefusedWithAMessageThatSaysWhy) {
  const CatalogueLimits limits{100, 200};
  struct Case {
    const char* name;
    std::size_t records, bytes;
    const char* says;  // nullptr: accepted
  };
  const Case cases[] = {
      {"at both bounds", 100, 200, nullptr},
      {"one record too many", 101, 40, "101 records"},
      {"one record a byte too long", 3, 201, "201 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = CatalogueOf(c.records, c.bytes);
    const std::string list = ListOf(c.records, c.bytes);
    ASSERT_EQ(lines[1].size(), c.bytes);
    for (int kind = 0; kind < 2; ++kind) {
      try {
        if (kind == 0)
          CheckCatalogueLines(lines, "total_dressup", limits);
        else
          CheckCatalogueList(list, "total_suit", limits);
        EXPECT_EQ(c.says, nullptr) << "accepted";
      } catch (const CatalogueTooLarge& e) {
        ASSERT_NE(c.says, nullptr) << e.what();
        const std::string what = e.what();
        EXPECT_NE(what.find(kind == 0 ? "total_dressup" : "total_suit"), std::string::npos) << what;
        if (kind == 0 || c.records <= limits.records)
          EXPECT_NE(what.find(c.says), std::string::npos) << what;
        else
          EXPECT_NE(what.find("more than the 100 records"), std::string::npos) << what;
      }
    }
  }
  // What ships is well inside the bounds.
  const std::string shipped = std::string(LUMORIA_SOURCE_DIR) + "/assets/Resources/";
  auto read = [&](const char* name) { return platform::Files::Read(shipped + name + ".json"); };
  for (const char* name : {"total_dressup", "total_room", "total_color"}) {
    auto text = read(name);
    ASSERT_TRUE(text) << name;
    EXPECT_NO_THROW(CheckCatalogueLines(SplitLines(*text), name)) << name;
  }
  for (const char* name : {"total_suit", "RoomSaveInit"}) {
    auto text = read(name);
    ASSERT_TRUE(text) << name;
    EXPECT_NO_THROW(CheckCatalogueList(*text, name)) << name;
  }
}

}  // namespace
