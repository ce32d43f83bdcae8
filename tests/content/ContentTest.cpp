// The built Resources/ folder is consistent: every catalogue entry has its pictures, suits name real
// items, the fixed ids exist, pictures have the sizes the screens rely on, and the text resources
// are in the layout the game reads; what is worn on the legs fits the legs, nothing is cut at the canvas
// edge, and thumbnails fill their cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dressup/TextSticker.h"
#include "platform/io/resources.h"
#include "platform/render/render.h"
#include "platform/ui/font_files.h"
#include "platform/ui/ui.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The tests read the built copy here; kSource is the checked-in text it is compared with. Both
// roots come from compile-time definitions, so the tests do not depend on the working directory.
const fs::path kResources = fs::path(LUMORIA_BUILD_DIR) / "Resources";
const fs::path kSource = fs::path(LUMORIA_SOURCE_DIR) / "assets" / "Resources";

std::string Slurp(const fs::path& file) {
  // Binary mode keeps the bytes as they are, which the line-feed checks and the comparisons with
  // the source need. A file that cannot be opened reads as empty text.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// One record per line; the first and the last line are skipped whatever they hold.
std::vector<json> RecordLines(const fs::path& file) {
  const std::string text = Slurp(file);
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string line; std::getline(ss, line, '\n');) lines.push_back(line);
  if (!text.empty() && text.back() == '\n') lines.push_back("");  // getline drops a final empty line
  std::vector<json> out;
  // Written as i + 1 < size because size() - 1 would wrap round on an empty list. The text
  // "[\n{..},\n{..}\n]" splits into four lines, and those at 1 and 2 are parsed.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    // Cutting after the last brace drops the comma between records, which json::parse would
    // reject. Taking the last one rather than the first keeps a nested object whole.
    const auto end = lines[i].rfind('}');
    EXPECT_NE(end, std::string::npos) << file << " line " << i + 1 << " holds no record";
    if (end == std::string::npos) continue;
    out.push_back(json::parse(lines[i].substr(0, end + 1)));
  }
  return out;
}

struct Size {
  // The default of 0x0 doubles as the failure value of PngSize, so a missing picture fails a
  // comparison with a real size instead of needing its own check.
  uint32_t w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

// Width and height from the PNG header; {0,0} when the file is missing or not a PNG.
Size PngSize(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width at 16 and height at 20. A shorter file fails the read and gives 0x0.
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return {};
  if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {};
  auto be = [&](int at) {
    // PNG stores numbers high byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The high byte is
    // widened to unsigned before the shift, because a plain int has no room for a byte of 128 or
    // more moved up by 24.
    return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 | uint32_t(head[at + 2]) << 8 |
           head[at + 3];
  };
  return {be(16), be(20)};
}

// GoogleTest picks this up when it prints a failed comparison, so the message reads 640x1280
// instead of a dump of raw bytes.
std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << s.w << "x" << s.h;
}

std::vector<std::string> Keys(const json& obj) {
  std::vector<std::string> keys;
  for (auto it = obj.begin(); it != obj.end(); ++it) keys.push_back(it.key());
  return keys;
}

// nlohmann sorts keys, so the written order is checked on the text of each record.
void ExpectKeyOrder(const std::string& text, const std::vector<std::string>& order, const std::string& what) {
  // The search for a key starts where the previous one was found, so a key that stands earlier in
  // the record counts as missing. The ASSERT leaves just this helper: a bad record gives one
  // failure and the caller goes on to the next.
  size_t at = 0;
  for (const auto& key : order) {
    // The quotes and the colon are part of the search text, so "tag" does not match inside
    // "tagValue", nor a string value that happens to spell a key.
    const std::string quoted = std::string(1, '"').append(key).append("\":");
    const size_t found = text.find(quoted, at);
    ASSERT_NE(found, std::string::npos) << what << ": key " << key << " missing or out of order in " << text;
    at = found;
  }
}

// The tables differ in the case of their id: dressupID here, dressupId in the room table. JSON
// keys are case-sensitive, so a lookup has to use the spelling of its own table.
const std::vector<std::string> kBodyKeys = {"dressupID", "BigEquipTypeID", "isShowStore",  "SmallEquipType",
                                            "isNew",     "isUnlock",       "productPrice", "colorR",
                                            "colorG",    "colorB",         "layerIndex01", "layerIndex02",
                                            "tag",       "tagValue",       "colorId"};
// The length of this list also serves FirstRoomUsesCatalogueItems as the number of fields a saved
// room record must have.
const std::vector<std::string> kRoomKeys = {"dressupId", "categoryId", "name",       "myScale",
                                            "isShow",    "layerIndex", "xPos",       "yPos",
                                            "ratio",     "FlipDir",    "repeatLimit"};
const std::vector<std::string> kSuitKeys = {"packageId", "shopImg",   "dressType",     "price",
                                            "sort",      "discount",  "discountPrice", "isNew",
                                            "isDressup", "isDiamond", "group",         "isShowIcon"};

// The catalogue is parsed once per test suite into static members that the tests share. Records
// are keyed by id, so a repeated id would replace the earlier record, and loading again for a
// derived fixture leaves the same contents.
class Content : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const auto& r : RecordLines(kResources / "total_dressup.json")) dress[r["dressupID"].get<int>()] = r;
    for (const auto& r : RecordLines(kResources / "total_room.json")) room[r["dressupId"].get<int>()] = r;
    for (const auto& r : RecordLines(kResources / "total_color.json")) colors[r["rowId"].get<int>()] = r;
    suits = json::parse(Slurp(kResources / "total_suit.json"));
    init = json::parse(Slurp(kResources / "RoomSaveInit.json"));
    for (const auto& r : json::parse(Slurp(kResources / "total_style.json")))
      styles[r["dressupID"].get<int>()] = r;
  }
  // These maps are not const, and operator[] on an id that is absent inserts a null record, which
  // would also change size(). Test with count() first when an id may be missing.
  static inline std::map<int, json> dress, room, colors, styles;
  static inline json suits, init;

  // The suffix names the kind of picture: id 899 with "thumb" gives
  // SoureImage/store_dressup_thumb/899thumb.png. The folder holds the full pictures and masks as
  // well as the thumbnails.
  static fs::path DressPic(int id, const char* suffix) {
    return kResources / ("SoureImage/store_dressup_thumb/" + std::to_string(id) + suffix + ".png");
  }
  static fs::path RoomPic(int id, const char* suffix) {
    return kResources / ("SoureImage/store_room_thumb/" + std::to_string(id) + suffix + ".png");
  }
};

TEST_F(Content, TextResourcesAreCopiedAndInTheLineLayout) {
  for (const char* name : {"total_dressup.json", "total_room.json", "total_color.json"}) {
    const std::string text = Slurp(kResources / name);
    EXPECT_EQ(text, Slurp(kSource / name)) << name << " differs from its source";
    ASSERT_FALSE(text.empty()) << name;
    // A final line feed would leave "]" on a record line.
    EXPECT_NE(text.back(), '\n') << name << " must not end with a line feed";
    const auto first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first, "[") << name;
    // When there is no line feed at all, rfind gives npos, and npos + 1 wraps to 0, so the whole
    // text is compared with "]" and fails.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "]") << name;
    // The whole text is also a valid JSON array with one element per record line.
    const json all = json::parse(text);
    // A JSON parser does not care about line breaks, but RecordLines does. Equal counts tie the
    // two readings together: an array of three elements must give three record lines.
    EXPECT_EQ(all.size(), RecordLines(kResources / name).size()) << name;
  }
  for (const char* name : {"total_suit.json", "RoomSaveInit.json"}) {
    EXPECT_EQ(Slurp(kResources / name), Slurp(kSource / name)) << name;
    EXPECT_TRUE(json::parse(Slurp(kResources / name)).is_array()) << name;
  }
}

TEST_F(Content, RecordsCarryEveryFieldInOrder) {
  std::stringstream lines(Slurp(kResources / "total_dressup.json"));
  std::string line;
  // Steps over the opening "[" line; the loop then stops at the closing "]", so just the records
  // between them are checked.
  std::getline(lines, line);
  while (std::getline(lines, line) && line != "]") ExpectKeyOrder(line, kBodyKeys, "total_dressup");
  std::stringstream roomLines(Slurp(kResources / "total_room.json"));
  std::getline(roomLines, line);
  while (std::getline(roomLines, line) && line != "]") ExpectKeyOrder(line, kRoomKeys, "total_room");
  for (const auto& s : suits)
    ExpectKeyOrder(s.dump(), {"group", "isDiamond"}, "sorted dump");  // sanity of dump
  const std::string suitText = Slurp(kResources / "total_suit.json");
  size_t at = 0;
  for (size_t i = 0; i < suits.size(); ++i) {
    // The suit file is checked by searching its text, not line by line. The parsed count drives
    // the loop, so the text must hold a brace followed directly by packageId for each parsed suit,
    // which also fixes packageId as the first key.
    const size_t start = suitText.find("{\"packageId\"", at);
    ASSERT_NE(start, std::string::npos);
    const size_t end = suitText.find("\"isShowIcon\"", start);
    // The slice ends 20 characters after the start of the last key. The quoted key and its colon
    // take 13, so the helper can still match it, while the next suit's text stays out of reach of
    // most of the search.
    ExpectKeyOrder(suitText.substr(start, end - start + 20), kSuitKeys, "total_suit");
    at = end;
  }
}

TEST_F(Content, FixedIdsExist) {
  // ASSERT comes before the lookup because operator[] would otherwise add the missing id to the
  // shared map and later tests would see it.
  ASSERT_TRUE(dress.count(899));
  EXPECT_EQ(dress[899]["BigEquipTypeID"], 2);
  ASSERT_TRUE(dress.count(990));
  EXPECT_EQ(dress[990]["BigEquipTypeID"], 6);
  ASSERT_TRUE(dress.count(991));
  EXPECT_EQ(dress[991]["BigEquipTypeID"], 10);
  EXPECT_TRUE(colors.count(18));
  EXPECT_TRUE(colors.count(19));
  bool rate = false;
  for (const auto& s : suits) rate = rate || s["packageId"] == 13;
  EXPECT_TRUE(rate);
  int hair = 0;
  // A comparison yields 0 or 1, so adding it counts the rows of type 0, the hair palette.
  for (const auto& [id, c] : colors) hair += c["type"] == 0;
  EXPECT_GE(hair, 24);
  EXPECT_EQ(colors[18]["type"], 0) << "the no-tint swatch belongs to the hair palette";
}

TEST_F(Content, DressUpItemsHaveTheirPictures) {
  const Size canvas{640, 1280}, thumb{200, 200}, scene{1080, 1920};
  for (const auto& [id, r] : dress) {
    const int cat = r["BigEquipTypeID"];
    EXPECT_EQ(PngSize(DressPic(id, "thumb")), thumb) << id;
    // Category 3 is the exception in size: its pictures are 1080x1920 scenes, while the rest share
    // the 640x1280 canvas, so that layers line up without offsets.
    EXPECT_EQ(PngSize(DressPic(id, "img")), cat == 3 ? scene : canvas) << id;
    if (cat == 2 || cat == 6 || cat == 10) {
      EXPECT_EQ(PngSize(DressPic(id, "white")), canvas) << id << " white";
      EXPECT_EQ(PngSize(DressPic(id, "line")), canvas) << id << " line";
    }
    EXPECT_TRUE(colors.count(r["colorId"].get<int>())) << id << " names a missing palette row";
  }
}

// Every item carries its style tags, and a top, dress, skirt or trousers marked to tint has its white mask
// and line art (and one not marked has none: nothing else may show a tint).
TEST_F(Content, EveryItemHasStyleTagsAndEveryTintablePieceItsMask) {
  EXPECT_EQ(Slurp(kResources / "total_style.json"), Slurp(kSource / "total_style.json"));
  const std::set<std::string> known = {"beach", "winter", "formal", "garden", "sporty", "cute", "party",
                                       "casual", "school", "cosy", "cool", "dress"};
  int tinting = 0;
  for (const auto& [id, r] : dress) {
    ASSERT_TRUE(styles.count(id)) << id << " has no style entry";
    const json& s = styles[id];
    EXPECT_FALSE(s["tags"].empty()) << id;
    for (const auto& tag : s["tags"]) EXPECT_TRUE(known.count(tag.get<std::string>())) << id << " " << tag;
    const int cat = r["BigEquipTypeID"];
    const bool tint = s["tint"] == 1;
    if (cat == 5 || cat == 8 || cat == 9) {
      // Comparing existence with the flag checks both directions: a tintable item without its mask
      // fails, and so does a mask left behind for an item that is not marked to tint.
      EXPECT_EQ(fs::exists(DressPic(id, "white")), tint) << id << " white";
      EXPECT_EQ(fs::exists(DressPic(id, "line")), tint) << id << " line";
      if (tint) {
        EXPECT_EQ(PngSize(DressPic(id, "white")), (Size{640, 1280})) << id;
      }
      tinting += tint;
    } else {
      EXPECT_FALSE(tint) << id << ": only tops, dresses, skirts and trousers take a clothes tint";
    }
  }
  // By now each catalogue id is known to have a style, so equal sizes prove that there are no
  // extra ones: 180 items with 181 styles means one style names an unknown id.
  EXPECT_EQ(styles.size(), dress.size()) << "an entry for an item the catalogue does not have";
  EXPECT_GE(tinting, 30);
}

TEST_F(Content, DressUpSlotsAndOrdersMakeSense) {
  std::map<int, std::set<int>> slotsOfCategory;
  std::map<int, std::set<int>> ordersOfCategory;
  std::set<int> hairAndCoatOrders;
  for (const auto& [id, r] : dress) {
    const int cat = r["BigEquipTypeID"];
    slotsOfCategory[cat].insert(r["SmallEquipType"].get<int>());
    ordersOfCategory[cat].insert(r["layerIndex01"].get<int>());
    // Collects the base orders of the pieces that can carry tint and line overlays: categories 2,
    // 6 and 10, and whatever else is marked to tint. The collision check at the end of the test
    // starts from these.
    if (cat == 2 || cat == 6 || cat == 10 || styles[id]["tint"] == 1)
      hairAndCoatOrders.insert(r["layerIndex01"].get<int>());
    if (cat == 10) {
      EXPECT_EQ(r["layerIndex02"], r["layerIndex01"]) << id;
    }
    const int unlock = r["isUnlock"], price = r["productPrice"];
    // The price range depends on how the item is unlocked: 20 to 200 for 0, and 5 to 50 for 2,
    // both ends included. Other values have no price check here.
    if (unlock == 0) {
      EXPECT_TRUE(price >= 20 && price <= 200) << id;
    }
    if (unlock == 2) {
      EXPECT_TRUE(price >= 5 && price <= 50) << id;
    }
  }
  // A category is represented by its smallest slot, as the set is sorted; order() does the same
  // for layers. The category must have at least one item, since the first element is dereferenced.
  auto slot = [&](int cat) { return *slotsOfCategory[cat].begin(); };
  auto order = [&](int cat) { return *ordersOfCategory[cat].begin(); };
  EXPECT_EQ(slot(5), slot(9)) << "skirts and trousers share one slot";
  EXPECT_NE(slot(11), slot(12)) << "socks and shoes stack";
  EXPECT_LT(order(6), order(0)) << "back hair behind the body";
  EXPECT_GT(order(2), order(1)) << "fringe in front of the face";
  EXPECT_GT(order(12), order(11)) << "shoes over socks";
  EXPECT_GT(order(10), order(8)) << "coat over top";
  // The tint (+1) and line (+2) overlays must not collide with another layer's order.
  std::set<int> all;
  for (const auto& [cat, orders] : ordersOfCategory) all.insert(orders.begin(), orders.end());
  // With a base order of 40, no item may sit at 41 or 42, because the overlays go there. Order 40
  // itself may be shared.
  for (int base : hairAndCoatOrders)
    for (int k : {1, 2}) EXPECT_FALSE(all.count(base + k)) << base;
}

TEST_F(Content, RoomItemsHaveTheirPictures) {
  for (const auto& [id, r] : room) {
    const int cat = r["categoryId"];
    EXPECT_EQ(PngSize(RoomPic(id, "thumb")), (Size{200, 200})) << id;
    const Size img = PngSize(RoomPic(id, "img"));
    // Wall pictures (13) are 1080x1240 and floor pictures (14) 1080x680. Their heights add up to
    // 1920, so the two stacked are as large as a 1080x1920 scene.
    if (cat == 13) {
      EXPECT_EQ(img, (Size{1080, 1240})) << id;
    }
    if (cat == 14) {
      EXPECT_EQ(img, (Size{1080, 680})) << id;
    }
    // Other categories may have any size, so this catches a missing or unreadable picture, for
    // which PngSize gives a width of 0.
    EXPECT_GT(img.w, 0u) << id;
    EXPECT_GE(r["repeatLimit"].get<int>(), 1) << id;
    if (cat == 13 || cat == 14 || cat == 17) {
      EXPECT_EQ(r["repeatLimit"], 1) << id;
    }
  }
}

TEST_F(Content, SuitsNameRealItemsAndHaveBanners) {
  int dressSuits = 0, roomSuits = 0;
  bool coins = false, diamonds = false, hidden = false;
  for (const auto& s : suits) {
    const int pid = s["packageId"], type = s["dressType"];
    EXPECT_EQ(PngSize(kResources / ("SoureImage/tao/" + std::to_string(pid) + "img.png")), (Size{600, 300})) << pid;
    // Type 1 suits take their members from the room catalogue, the others from the dress-up one.
    // The same split is used below when members are gathered.
    for (int id : s["group"]["itemId"].get<std::vector<int>>()) {
      EXPECT_TRUE(type == 1 ? room.count(id) : dress.count(id)) << "suit " << pid << " member " << id;
    }
    // itemId and type are parallel lists, one type for each member, so their lengths must agree.
    EXPECT_EQ(s["group"]["itemId"].size(), s["group"]["type"].size()) << pid;
    (type == 1 ? roomSuits : dressSuits)++;
    (s["isDiamond"].get<bool>() ? diamonds : coins) = true;
    hidden = hidden || !s["isShowIcon"].get<bool>();
  }
  EXPECT_GE(dressSuits, 8);
  EXPECT_GE(roomSuits, 4);
  // The catalogue has to hold at least one suit of each sort: priced in coins, priced in diamonds,
  // and with its contents hidden.
  EXPECT_TRUE(coins && diamonds && hidden);
  // Items left out of the grids must be reachable through a suit.
  std::set<int> inDressSuit, inRoomSuit;
  for (const auto& s : suits)
    for (int id : s["group"]["itemId"].get<std::vector<int>>())
      (s["dressType"] == 1 ? inRoomSuit : inDressSuit).insert(id);
  // An item with isShowStore 0 is not offered in a grid. Unless some dress-up suit contains it,
  // the player has no way to get it; the room loop below applies the same rule to isShow.
  for (const auto& [id, r] : dress)
    if (r["isShowStore"] == 0) {
      EXPECT_TRUE(inDressSuit.count(id)) << id;
    }
  for (const auto& [id, r] : room)
    if (r["isShow"] == 0) {
      EXPECT_TRUE(inRoomSuit.count(id)) << id;
    }
}

// Every grid holds enough to scroll through, and about two in five dress-up items are for sale.
TEST_F(Content, EveryGridIsWellStocked) {
  std::map<int, int> dressCount, roomCount;
  int locked = 0;
  for (const auto& [id, r] : dress) {
    ++dressCount[r["BigEquipTypeID"].get<int>()];
    locked += r["isUnlock"] != 1;
  }
  for (const auto& [id, r] : room) ++roomCount[r["categoryId"].get<int>()];
  const std::map<int, int> dressAtLeast = {{1, 10}, {2, 14}, {6, 14}, {7, 10}, {8, 20}, {5, 16}, {9, 12},
                                           {10, 12}, {11, 10}, {12, 16}, {13, 12}, {14, 16}, {3, 12}};
  // operator[] gives 0 for a category without items, so an empty grid fails its minimum like any
  // other short one.
  for (const auto& [cat, n] : dressAtLeast) EXPECT_GE(dressCount[cat], n) << "dress-up category " << cat;
  const std::map<int, int> roomAtLeast = {{13, 8}, {14, 8}, {15, 18}, {16, 10}, {17, 10}, {18, 10}, {19, 10}, {20, 16}};
  for (const auto& [cat, n] : roomAtLeast) EXPECT_GE(roomCount[cat], n) << "room category " << cat;
  EXPECT_GE(dress.size(), 180u);
  EXPECT_GE(room.size(), 90u);
  // Both sides are converted to double, as integer division would give 0. With 72 of 180 items
  // locked the share is 0.40, inside the allowed 0.35 to 0.47.
  const double share = double(locked) / double(dress.size());
  EXPECT_GT(share, 0.35);
  EXPECT_LT(share, 0.47);
}

TEST_F(Content, FirstRoomUsesCatalogueItems) {
  ASSERT_FALSE(init.empty());
  bool wall = false, floor = false;
  for (const auto& r : init) {
    const int id = r["dressupId"];
    ASSERT_TRUE(room.count(id)) << id;
    EXPECT_EQ(r["categoryId"], room[id]["categoryId"]) << id;
    // Compares the number of fields, not their names: a saved record must have as many as a room
    // catalogue record, 11.
    EXPECT_EQ(Keys(r).size(), kRoomKeys.size()) << id;
    wall = wall || r["categoryId"] == 13;
    floor = floor || r["categoryId"] == 14;
  }
  EXPECT_TRUE(wall && floor);
}

// Every font the game asks for is a Debian font package's file, found where that package puts it; the
// resources carry none of their own.
TEST_F(Content, FontsComeFromTheFontPackagesAndSoundsAreThere) {
  const std::string root_before = platform::Resources::Root();
  platform::Resources::SetRoot(kResources.string());
  // The three fixed names are checked together with the font of each sticker style, so a new style
  // brings its font into this test without a change here.
  std::vector<std::string> wanted = {"DejaVuSans", "DejaVuSans-Bold", "DroidSansFallbackFull"};
  for (const auto& style : dressup::StickerStyles()) wanted.push_back(style.fontName.value_or(""));
  for (const std::string& name : wanted) {
    const std::string file = platform::FindFontFile("Font/" + name);
    // rfind with position 0 can match at the start of the text and nowhere else, which makes this
    // a prefix test. An empty path fails it too.
    EXPECT_EQ(file.rfind("/usr/share/fonts/", 0), 0u) << name << " is at " << file;
    ASSERT_FALSE(file.empty()) << name;
    EXPECT_GT(fs::file_size(file), 10000u) << file;
    auto font = platform::Font::Load("Font/" + name);
    ASSERT_TRUE(font) << name;
    EXPECT_EQ(font->filePath(), file);
  }
  platform::Resources::SetRoot(root_before);
  EXPECT_FALSE(fs::exists(kResources / "Font")) << "no copies of the fonts in the resources";
  for (const char* wav : {"Audio/music.wav", "Audio/click.wav"}) {
    const std::string data = Slurp(kResources / wav);
    // A plain WAV header takes 44 bytes, so a larger file has something after it. The size check
    // also comes first so that the two substr calls below stay within the data.
    ASSERT_GT(data.size(), 44u) << wav;
    EXPECT_EQ(data.substr(0, 4), "RIFF");
    EXPECT_EQ(data.substr(8, 4), "WAVE");
  }
}

// ---------------------------------------------------------------- fit on the doll

// Alpha of a decoded picture, 0..255, y from the top.
struct AlphaMap {
  // One byte per pixel, row after row from the top. at() does no bounds check, so callers keep x
  // below w and y below h.
  int w = 0, h = 0;
  std::vector<uint8_t> a;
  uint8_t at(int x, int y) const { return a[size_t(y) * w + x]; }
};

AlphaMap LoadAlpha(const fs::path& file) {
  const platform::Picture pic = platform::Picture::Load(file.string());
  AlphaMap m{pic.width(), pic.height(), {}};
  m.a.resize(size_t(m.w) * m.h);
  // Pixels are four bytes with alpha last, so pixel 2 has its alpha at byte 11.
  for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = pic.data()[i * 4 + 3];
  return m;
}

// The masks are by-products of the asset build and lie outside Resources, so they are not mistaken
// for game content.
const fs::path kCheck = fs::path(LUMORIA_BUILD_DIR) / "assetgen" / "check";

class Fit : public Content {
 protected:
  static void SetUpTestSuite() {
    // This function hides the one in Content, and GoogleTest calls just this one for Fit. Without
    // the explicit call the tables would be empty when the Fit tests run on their own.
    Content::SetUpTestSuite();
    legs = LoadAlpha(kCheck / "legs.png");
    for (const char* kind : {"legwear", "socks", "shoes"}) grown[kind] = LoadAlpha(kCheck / (std::string(kind) + ".png"));
  }
  static inline AlphaMap legs;
  static inline std::map<std::string, AlphaMap> grown;
};

// Pixels an item draws outside the doll's legs grown by its kind's margin, and the first of them.
int Strays(const AlphaMap& item, const AlphaMap& region, std::string* where) {
  // Alpha up to 16 is ignored as a faint soft edge, and any non-zero mask pixel counts as allowed.
  // n++ stands last in the condition, so it runs for strays alone, and *where keeps the first in
  // row order. Both maps must have the same dimensions.
  int n = 0;
  for (int y = 0; y < item.h; ++y)
    for (int x = 0; x < item.w; ++x)
      if (item.at(x, y) > 16 && region.at(x, y) == 0 && n++ == 0) *where = std::to_string(x) + "," + std::to_string(y);
  return n;
}

TEST_F(Fit, MasksMatchTheCanvas) {
  ASSERT_EQ(legs.w, 640);
  ASSERT_EQ(legs.h, 1280);
  int inside = 0;
  for (uint8_t v : legs.a) inside += v >= 128;
  EXPECT_GT(inside, 40000) << "the leg mask is nearly empty";
  for (const auto& [kind, m] : grown) {
    // The loop below uses one index for both masks, so their pixel counts have to match before it
    // starts.
    ASSERT_EQ(m.w * m.h, legs.w * legs.h) << kind;
    int more = 0;
    for (size_t i = 0; i < m.a.size(); ++i) {
      // A solid leg pixel must lie inside the grown mask. Together with the count of pixels
      // outside the leg this shows that the mask is the leg plus a margin, not a copy or a shifted
      // shape.
      EXPECT_FALSE(legs.a[i] >= 128 && m.a[i] == 0) << kind << " must hold the whole leg";
      more += m.a[i] > 0 && legs.a[i] == 0;
    }
    EXPECT_GT(more, 2000) << kind << " is not grown";
  }
}

TEST_F(Fit, LegwearSocksAndShoesStayOnTheLegs) {
  const std::map<int, std::string> kindOf = {{9, "legwear"}, {11, "socks"}, {12, "shoes"}};
  int checked = 0;
  for (const auto& [id, r] : dress) {
    auto kind = kindOf.find(r["BigEquipTypeID"].get<int>());
    if (kind == kindOf.end()) continue;
    const AlphaMap item = LoadAlpha(DressPic(id, "img"));
    ASSERT_EQ(item.w * item.h, legs.w * legs.h) << id;
    std::string where;
    EXPECT_EQ(Strays(item, grown[kind->second], &where), 0) << id << " draws off the legs, first at " << where;
    ++checked;
  }
  // Guards against an empty pass: if the category numbers changed, the loop would skip everything
  // and report no strays.
  EXPECT_GT(checked, 0);
}

// Over each leg, a row of legwear either covers the leg across or leaves it bare: a loose outline or a
// stripe hanging below a hem covers only a sliver.
TEST_F(Fit, LegwearCoversEachLegAcross) {
  for (const auto& [id, r] : dress) {
    const int cat = r["BigEquipTypeID"];
    if (cat != 9 && cat != 11) continue;
    const AlphaMap item = LoadAlpha(DressPic(id, "img"));
    int slivers = 0, firstRow = -1;
    for (int y = 0; y < legs.h; ++y)
      for (int side = 0; side < 2; ++side) {
        int leg = 0, covered = 0;
        // The canvas is split down the middle: columns 0 to 319 belong to one leg and 320 to 639
        // to the other. Measured together, one covered leg could hide a sliver on the other.
        for (int x = side * 320; x < (side + 1) * 320; ++x) {
          if (legs.at(x, y) < 128) continue;
          ++leg;
          covered += item.at(x, y) >= 128;
        }
        // Fewer than 3 covered pixels count as bare, and three quarters or more as covered;
        // anything between is a sliver. On a leg 80 pixels wide, 60 covered pass and 59 fail. The
        // count is per leg, so one row can add two.
        if (covered >= 3 && covered * 4 < leg * 3 && slivers++ == 0) firstRow = y;
      }
    EXPECT_EQ(slivers, 0) << id << " covers only part of a leg in " << slivers << " rows, first at y " << firstRow;
  }
}

// Hair shading is a band along the hair's own edges: in the white mask, no shade grey lies deeper inside
// the hair than the band is wide. A block of shade laid across a lock shows as a box cut into the hair.
TEST_F(Fit, HairShadeHugsTheHairEdge) {
  constexpr int kBand = 16;
  int checked = 0;
  for (const auto& [id, r] : dress) {
    const int cat = r["BigEquipTypeID"];
    if (cat != 2 && cat != 6) continue;
    const platform::Picture pic = platform::Picture::Load(DressPic(id, "white").string());
    ASSERT_EQ(pic.width() * pic.height(), 640 * 1280) << id;
    const int w = pic.width(), h = pic.height();
    // Chamfer distance (3 per step, 4 per diagonal) from each pixel to the nearest edge: outside the
    // hair or on an outline (dark ink; where a lock lies over the head, its outline is its edge).
    std::vector<int> d(size_t(w) * h);
    for (int i = 0; i < w * h; ++i) {
      const uint8_t* px = pic.data() + size_t(i) * 4;
      // Edges start at 0 and the inside at a value far above any real distance, yet small enough
      // that adding a step cost cannot overflow an int. The ink limit of 160 lies below the shade
      // grey, so shading is not taken for an outline.
      d[i] = px[3] < 128 || px[0] < 160 ? 0 : 1 << 20;
    }
    auto relax = [&](int x, int y, int dx, int dy, int cost) {
      const int nx = x + dx, ny = y + dy;
      // Beyond the canvas counts as an edge, so hair touching the border has a distance of at most
      // 3 there.
      const int n = (nx < 0 || ny < 0 || nx >= w || ny >= h) ? 0 : d[size_t(ny) * w + nx];
      d[size_t(y) * w + x] = std::min(d[size_t(y) * w + x], n + cost);
    };
    // Going down and to the right, the left and upper neighbours are already settled, so distances
    // spread from those sides in one pass.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        relax(x, y, -1, 0, 3), relax(x, y, 0, -1, 3), relax(x, y, -1, -1, 4), relax(x, y, 1, -1, 4);
      }
    // The reverse pass brings in the edges to the right and below, and both passes are needed.
    // With an edge at x 10 in the same row, the pixel at x 7 gets 3 + 3 + 3 = 9, which is three
    // pixels.
    for (int y = h - 1; y >= 0; --y)
      for (int x = w - 1; x >= 0; --x) {
        relax(x, y, 1, 0, 3), relax(x, y, 0, 1, 3), relax(x, y, 1, 1, 4), relax(x, y, -1, 1, 4);
      }
    // A shade pixel is the shade grey (E0, the shade of white) with its eight neighbours, so the soft
    // edge of an outline crossing the hair does not count.
    auto isGrey = [&](int x, int y) {
      const uint8_t* px = pic.data() + (size_t(y) * w + x) * 4;
      return px[3] == 255 && px[0] == px[1] && px[1] == px[2] && px[0] >= 216 && px[0] <= 232;
    };
    int shade = 0, deep = 0;
    std::string where;
    for (int y = 1; y + 1 < h; ++y)
      for (int x = 1; x + 1 < w; ++x) {
        bool solid = true;
        // k walks the 3x3 block: 0 is the upper left neighbour, 4 the pixel itself, 8 the lower
        // right. The outer loops leave out the border rows and columns so that the block stays
        // inside the picture.
        for (int k = 0; k < 9 && solid; ++k) solid = isGrey(x + k % 3 - 1, y + k / 3 - 1);
        if (!solid) continue;
        ++shade;
        // Distances are in thirds of a pixel, hence kBand * 3 = 48. A shade pixel 16 straight
        // steps from an edge has 48 and passes; one at 17 has 51 and fails.
        if (d[size_t(y) * w + x] > kBand * 3 && deep++ == 0) where = std::to_string(x) + "," + std::to_string(y);
      }
    // Without this, a mask with no shading at all would pass the depth check below.
    EXPECT_GT(shade, 500) << id << " has no shading";
    EXPECT_EQ(deep, 0) << id << " has " << deep << " shade pixels more than " << kBand
                       << " px inside the hair, first at " << where;
    ++checked;
  }
  EXPECT_GE(checked, 28);
}

TEST_F(Fit, NothingIsCutAtTheCanvasEdge) {
  for (const auto& [id, r] : dress) {
    // Category 3 pictures are full scenes, which are meant to reach the edges.
    if (r["BigEquipTypeID"] == 3) continue;
    for (const char* suffix : {"img", "white", "line"}) {
      if (!fs::exists(DressPic(id, suffix))) continue;
      const AlphaMap m = LoadAlpha(DressPic(id, suffix));
      int edge = 0;
      // Any alpha above 0 counts, however faint. Corners are counted twice, which does not matter
      // because the total must be 0.
      for (int x = 0; x < m.w; ++x) edge += (m.at(x, 0) > 0) + (m.at(x, m.h - 1) > 0);
      for (int y = 0; y < m.h; ++y) edge += (m.at(0, y) > 0) + (m.at(m.w - 1, y) > 0);
      EXPECT_EQ(edge, 0) << id << suffix << " reaches the edge of the canvas";
    }
  }
}

TEST_F(Fit, ThumbnailsFillHalfTheirCell) {
  std::vector<fs::path> thumbs;
  for (const auto& [id, r] : dress) thumbs.push_back(DressPic(id, "thumb"));
  for (const auto& [id, r] : room) thumbs.push_back(RoomPic(id, "thumb"));
  for (const auto& file : thumbs) {
    const AlphaMap m = LoadAlpha(file);
    // The box starts inside out, so the first visible pixel sets all four sides. If none is found,
    // x1 stays -1 and the area is taken as 0.
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
      for (int x = 0; x < m.w; ++x)
        if (m.at(x, y) > 32) {
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // Both ends are included, hence the + 1. The box is measured rather than the painted pixels,
    // so a thin diagonal shape gets full credit. In a 200x200 cell the box must reach 20000: 150
    // by 134 passes, 141 by 141 does not.
    const int area = x1 < 0 ? 0 : (x1 - x0 + 1) * (y1 - y0 + 1);
    EXPECT_GE(area * 2, m.w * m.h) << file.filename() << " fills " << area * 100 / std::max(1, m.w * m.h)
                                   << "% of its cell";
  }
}

}  // namespace
