// The compact save-file text, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/JsonText.h"
#include "platform/io/log.h"

namespace {

// The text has no blanks and a fixed key order. The second record is left at its defaults to show
// that zero fields are written too, not left out.
TEST(JsonWrite, DressUpItemsInFieldOrderWithEveryField) {
  auto top = std::make_shared<BodyJsonObject>();
  top->dressupID = 101;
  top->BigEquipTypeID = BigEquipTypeID::上衣;
  top->isShowStore = 1;
  top->SmallEquipType = 3;
  top->isNew = 1;
  top->productPrice = 120;
  top->colorR = 1.0f;
  top->colorG = 0.5f;
  top->colorB = 0.1f;
  top->layerIndex01 = 40;
  top->tag = -7;
  top->tagValue = 2147483647;
  top->colorId = 18;
  // The records are shared pointers, and the list order is the order in the text.
  std::vector<std::shared_ptr<BodyJsonObject>> list{top, std::make_shared<BodyJsonObject>()};
  EXPECT_EQ(
      ToJsonList(list),
      R"([{"dressupID":101,"BigEquipTypeID":8,"isShowStore":1,"SmallEquipType":3,"isNew":1,"isUnlock":0,)"
      R"("productPrice":120,"colorR":1.0,"colorG":0.5,"colorB":0.1,"layerIndex01":40,"layerIndex02":0,)"
      R"("tag":-7,"tagValue":2147483647,"colorId":18},)"
      R"({"dressupID":0,"BigEquipTypeID":0,"isShowStore":0,"SmallEquipType":0,"isNew":0,"isUnlock":0,)"
      R"("productPrice":0,"colorR":0.0,"colorG":0.0,"colorB":0.0,"layerIndex01":0,"layerIndex02":0,)"
      R"("tag":0,"tagValue":0,"colorId":0}])");
}

// The enumeration is written as its number, here 15 and 100, and whole floats keep a ".0" while
// integer fields do not.
TEST(JsonWrite, RoomObjectsWithNameOrNull) {
  auto sofa = std::make_shared<RoomJsonObject>();
  sofa->dressupId = 1501;
  sofa->categoryId = RoomEquipTypeID::家具;
  sofa->name = "Sofa";
  sofa->myScale = 0.5f;
  sofa->isShow = 1;
  sofa->layerIndex = 1002;
  sofa->xPos = -3.25f;
  sofa->yPos = 120.0f;
  sofa->FlipDir = 1;
  sofa->repeatLimit = 3;
  // The name is never set on this record, so it is written as null rather than as an empty string.
  auto body = std::make_shared<RoomJsonObject>();
  body->categoryId = RoomEquipTypeID::Body;
  body->ratio = 2;
  EXPECT_EQ(ToJsonList(std::vector{sofa, body}),
            R"([{"dressupId":1501,"categoryId":15,"name":"Sofa","myScale":0.5,"isShow":1,"layerIndex":1002,)"
            R"("xPos":-3.25,"yPos":120.0,"ratio":0,"FlipDir":1,"repeatLimit":3},)"
            R"({"dressupId":0,"categoryId":100,"name":null,"myScale":0.0,"isShow":0,"layerIndex":0,)"
            R"("xPos":0.0,"yPos":0.0,"ratio":2,"FlipDir":0,"repeatLimit":0}])");
}

// Covers three states of the nested group: filled, absent, and present with only one of its lists
// set.
TEST(JsonWrite, SuitsWithNestedGroupOrNull) {
  auto rate = std::make_shared<TaoJsonObject>();
  rate->packageId = 13;
  rate->price = 30;
  rate->sort = 1;
  rate->isNew = true;
  rate->isDiamond = true;
  rate->group = std::make_shared<GroupItem>();
  rate->group->itemId = std::vector<std::int32_t>{101, 102};
  rate->group->type = std::vector<std::int16_t>{0, 1};
  auto bare = std::make_shared<TaoJsonObject>();
  bare->dressType = 1;
  bare->isDressup = true;
  bare->isShowIcon = true;
  // An unset list and an empty one stay distinct: itemId was never assigned and becomes null,
  // while type holds an empty vector and becomes [].
  auto half = std::make_shared<TaoJsonObject>();
  half->group = std::make_shared<GroupItem>();
  half->group->type = std::vector<std::int16_t>{};
  EXPECT_EQ(
      ToJsonList(std::vector{rate, bare, half}),
      R"([{"packageId":13,"shopImg":0,"dressType":0,"price":30,"sort":1,"discount":0,"discountPrice":0,)"
      R"("isNew":true,"isDressup":false,"isDiamond":true,"group":{"itemId":[101,102],"type":[0,1]},)"
      R"("isShowIcon":false},)"
      R"({"packageId":0,"shopImg":0,"dressType":1,"price":0,"sort":0,"discount":0,"discountPrice":0,)"
      R"("isNew":false,"isDressup":true,"isDiamond":false,"group":null,"isShowIcon":true},)"
      R"({"packageId":0,"shopImg":0,"dressType":0,"price":0,"sort":0,"discount":0,"discountPrice":0,)"
      R"("isNew":false,"isDressup":false,"isDiamond":false,"group":{"itemId":null,"type":[]},)"
      R"("isShowIcon":false}])");
}

TEST(JsonWrite, RoomSuitsColoursAndStickerPresets) {
  auto roomSuit = std::make_shared<RoomTaoJsonObject>();
  roomSuit->packageId = 2;
  roomSuit->price = -1;
  // In this record isNew is a number and is written as 1; in TaoJsonObject the field of the same
  // name is a bool and is written as true.
  roomSuit->isNew = 1;
  EXPECT_EQ(ToJsonList(std::vector{roomSuit}),
            R"([{"packageId":2,"shopImg":0,"price":-1,"sort":0,"discount":0,"discountPrice":0,"isNew":1,)"
            R"("group":null}])");

  auto white = std::make_shared<ColorJsonObject>();
  white->rowId = 18;
  white->colorLabel = "FFFFFF";
  auto unnamed = std::make_shared<ColorJsonObject>();
  unnamed->rowId = 19;
  unnamed->type = 1;
  EXPECT_EQ(ToJsonList(std::vector{white, unnamed}),
            R"([{"rowId":18,"type":0,"colorLabel":"FFFFFF"},{"rowId":19,"type":1,"colorLabel":null}])");

  auto sticker = std::make_shared<FontJsonObejct>();
  sticker->FontType = 1;
  sticker->iconName = "icon\t1";
  sticker->fontName = "Comic";
  sticker->yPos = -250.5f;
  sticker->zRot = 12.75f;
  // Text outside ASCII is escaped as UTF-16 units. The bytes e4 bd a0 are U+4F60 and need one
  // unit. The bytes f0 9f 98 80 are U+1F600: less 10000 hex that is F600, whose upper ten bits 3D
  // give d83d and lower ten bits 200 give de00.
  sticker->saveText = "Hi \"\xe4\xbd\xa0\" \xf0\x9f\x98\x80\n";
  // An empty pointer in the list is written as null and keeps its place. ListFromJson takes only
  // objects as elements, so such a list does not read back.
  EXPECT_EQ(ToJsonList(std::vector{sticker, std::shared_ptr<FontJsonObejct>()}),
            R"([{"FontType":1,"iconName":"icon\t1","fontName":"Comic","xPos":0.0,"yPos":-250.5,"zRot":12.75,)"
            R"("saveText":"Hi \"\u4f60\" \ud83d\ude00\n"},null])");
}

TEST(JsonWrite, FloatsAreTheShortestTextThatReadsBackWithDotZeroWhenIntegral) {
  // Each text is the shortest that still gives the same float, so 0.1f is "0.1" and not a long run
  // of digits. The ".0" is added only when the text has neither a point nor an exponent: 100
  // becomes "100.0", but 1e+20 stays as it is.
  const std::pair<float, const char*> cases[] = {
      {1.0f, "1.0"},
      {100.0f, "100.0"},
      {-0.0f, "-0.0"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {-3.25f, "-3.25"},
      {123456.79f, "123456.79"},
      {16777216.0f, "16777216.0"},
      {1e20f, "1e+20"},
      {1.5e-7f, "1.5e-07"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(JsonFloat(value), text) << text;
    // Sends the text through the record reader, so writer and reader are checked against each
    // other on the same value.
    auto color = RecordFromJson<FontJsonObejct>(std::string("{\"zRot\":") + JsonFloat(value) + "}");
    // Compares exactly, not within a tolerance, because a saved float must come back as the very
    // same value.
    EXPECT_EQ(color->zRot, value) << text;
    // Needed for -0.0f, which compares equal to 0.0f; without this check a lost minus sign would
    // pass.
    EXPECT_EQ(std::signbit(color->zRot), std::signbit(value)) << text;
  }
  // JSON has no NaN or infinity: they are saved as 0.0 so the file stays readable.
  platform::LogQuietStderr(true);
  EXPECT_EQ(JsonFloat(std::numeric_limits<float>::quiet_NaN()), "0.0");
  EXPECT_EQ(JsonFloat(-std::numeric_limits<float>::infinity()), "0.0");
  // Switches the setting back so that it does not carry over into later tests.
  platform::LogQuietStderr(false);
}

TEST(JsonWrite, StringEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain ~ text / 09", R"("plain ~ text / 09")"},
      {"quote \" backslash \\", R"("quote \" backslash \\")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\x01\x1f\x7f\0", 4), R"("\u0001\u001f\u007f\u0000")"},
      {"caf\xc3\xa9 \xe4\xb8\x8a\xe8\xa1\xa3", R"("caf\u00e9 \u4e0a\u8863")"},
      {"\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
      {"bad \xff byte", R"("bad \ufffd byte")"},
      {"cut \xe4\xb8", R"("cut \ufffd\ufffd")"},
  };
  for (const auto& [value, json] : cases) {
    // AppendJsonString adds to the end of what it is given, so each row starts with an empty
    // string.
    std::string out;
    AppendJsonString(out, value);
    EXPECT_EQ(out, json);
  }
}

// Writes, reads and writes again, then compares the two texts. This covers every field without
// listing them, and the values sit at the ends of their integer ranges.
TEST(JsonWrite, WrittenListsReadBackToTheSameText) {
  auto rate = std::make_shared<TaoJsonObject>();
  rate->packageId = 13;
  rate->group = std::make_shared<GroupItem>();
  rate->group->itemId = std::vector<std::int32_t>{-5, 2147483647};
  rate->group->type = std::vector<std::int16_t>{-32768, 32767};
  auto room = std::make_shared<RoomJsonObject>();
  room->name = "\xe6\xb2\x99\xe5\x8f\x91 \"x\"\n";
  room->xPos = 0.1f;
  room->categoryId = RoomEquipTypeID::地毯;

  const std::string suits = ToJsonList(std::vector{rate});
  EXPECT_EQ(ToJsonList(ListFromJson<TaoJsonObject>(suits)), suits);
  // The clone supplies a second record, so the separator between records is read back too.
  const std::string rooms = ToJsonList(std::vector{room, room->Clone()});
  auto back = ListFromJson<RoomJsonObject>(rooms);
  ASSERT_EQ(back.size(), 2u);
  // Checks the decoded name itself, since equal texts alone would not show that the escapes turned
  // back into the original bytes.
  EXPECT_EQ(back[0]->name, room->name);
  EXPECT_EQ(ToJsonList(back), rooms);
}

}  // namespace
