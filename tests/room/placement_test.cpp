// Where catalogue items land when placed, and how big they stand beside each other: floor pieces on the
// floor in view above the open item panel, wall pieces on the wall, nothing under the tool buttons, and
// a first room that reads with the panel open.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/JsonManager.h"
#include "platform/ui/ui.h"
#include "shell/pieces/SelectionFrame.h"
#include "tests/room/room_fixture.h"

namespace lumoria_test {
namespace {

using platform::Rect;
using platform::Vec3;

// Pieces of the lamp, door-and-window and wall categories that hang rather than stand.
const std::set<int> kHanging = {2303, 2304, 2305, 2306, 2307, 2308, 2311,  // windows
                                2505, 2506, 2510, 2511};                    // pendant lamps and lights
// These ids are not in kHanging, so doors are held to the rules for standing pieces. The set
// itself only serves to find the shortest door.
const std::set<int> kDoors = {2301, 2302, 2309, 2310};

// Compares objects with the interface in screen pixels, y growing upwards, so a world position and
// a button's rectangle can be set side by side.
class Placement : public RoomFixture {
 protected:
  // Screen rectangle (pixels, origin bottom-left) of an object's picture.
  static Rect Picture(RoomItem* item) {
    // The node is taken as the picture's centre. A sprite 300 pixels wide at scale 0.5 has hw =
    // 300 * 0.5 / 200 = 0.75 units, and the two opposite corners are then projected to the screen.
    const Rect px = item->MyImage()->sprite->rect();
    const Vec3 p = item->node()->position();
    const float s = item->node()->localScale().y;
    const float hw = px.width * s / 200, hh = px.height * s / 200;
    auto* camera = platform::Camera::main();
    const Vec3 lo = camera->WorldToScreenPoint({p.x - hw, p.y - hh, 0});
    const Vec3 hi = camera->WorldToScreenPoint({p.x + hw, p.y + hh, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  Rect Ui(const std::string& path) { return At(path)->GetComponent<platform::RectTransform>()->screenRect(); }
  static float Top(const Rect& r) { return r.y + r.height; }
  // The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x =
  // 100 is clear of one starting there.
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }
  float Skirting() { return Top(Ui("BGCanvas/RoomBG/Floor")); }
  float PanelTop() { return Top(Ui("Canvas/RoomUI/ItemPanel")); }
  // The lower edge of the top row (back button, money).
  float BarBottom() { return Ui("Canvas/Back").y; }
  // The rectangles are read afresh on each call, and the path goes with each one so that a failure
  // can name the button.
  std::vector<std::pair<std::string, Rect>> Tools() {
    std::vector<std::pair<std::string, Rect>> out;
    for (const char* p : {"Canvas/Back", "Canvas/Music", "Canvas/SignInButton", "Canvas/CurrencyBar/ShopButton",
                          "Canvas/RoomUI/Clear", "Canvas/RoomUI/Rooms", "Canvas/RoomUI/ToDressup",
                          "Canvas/RoomUI/SaveRoom", "Canvas/RoomUI/PhotoRoom"})
      out.push_back({p, Ui(p)});
    return out;
  }
  void ExpectClearOfTools(RoomItem* item, const std::string& what) {
    const Rect r = Picture(item);
    for (const auto& [path, tool] : Tools()) EXPECT_FALSE(Overlap(r, tool)) << what << " lies under " << path;
  }
  // The height in world units, from the record's scale and not the node's: 300 pixels at 0.5 gives
  // 1.5.
  static float Height(const RoomJsonObject& r, RoomItem* item) {
    return item->MyImage()->sprite->rect().height * r.myScale / 100;
  }
};

TEST_F(Placement, EveryCatalogueItemLandsWhereItBelongs) {
  ASSERT_GT(PanelTop(), 0);
  // A standing piece must have its lower edge between these two heights. If the panel reached the
  // skirting, no piece could pass.
  ASSERT_GT(Skirting(), PanelTop()) << "the open panel leaves floor in view";
  for (auto& [id, record] : Store().RoomJson()) {
    const int c = static_cast<int>(record->categoryId);
    // Only categories 15 to 20 are placed as pieces here; the rest of the catalogue is passed
    // over.
    if (c < 15 || c > 20) continue;
    SCOPED_TRACE(std::to_string(id) + " " + record->name.value_or(""));
    EXPECT_GE(record->myScale, RoomItem::kMinScale);
    EXPECT_LE(record->myScale, RoomItem::kMaxScale) << "a larger scale would not last the first frame";
    // Each piece is placed in an empty room, so where it lands cannot depend on the one before.
    EmptyRoom();
    RoomItem* item = Place(Record(id));
    ASSERT_NE(item, nullptr);
    const Rect r = Picture(item);
    // Everything in category 19 hangs. In the other categories only the ids listed in kHanging do.
    const bool hangs = c == 19 || kHanging.count(id);
    if (hangs) {
      EXPECT_GT(r.y, Skirting()) << "hangs on the wall";
      EXPECT_LT(Top(r), BarBottom()) << "below the money row";
    } else {
      // Only the lower edge is tested, since a tall piece may rise in front of the wall.
      EXPECT_LT(r.y, Skirting()) << "stands on the floor";
      EXPECT_GT(r.y, PanelTop()) << "its feet show above the open panel";
    }
    if (c == 17) {
      EXPECT_LT(Top(r), Skirting()) << "a rug lies wholly on the floor";
    }
    ExpectClearOfTools(item, "a new piece");
  }
}

TEST_F(Placement, PiecesStandInProportion) {
  EmptyRoom();
  // Starting values for a minimum and a maximum, so the first piece measured replaces them.
  // Comparing the shortest door with the tallest piece covers every pair at once.
  float doors = 1e9f, furniture = 0;
  const float corner = RoomObjectFrame().cornerSize;
  for (auto& [id, record] : Store().RoomJson()) {
    const int c = static_cast<int>(record->categoryId);
    if (c < 15 || c > 20) continue;
    RoomItem* item = Place(Record(id));
    ASSERT_NE(item, nullptr) << id;
    const float h = Height(*record, item);
    // The height is taken first because the item is gone after this. Removing it keeps the pieces
    // from piling up during the loop.
    platform::Destroy(item->node());
    if (kDoors.count(id)) doors = std::min(doors, h);
    // Category 18 mixes standing and hanging lamps, and the hanging ones are left out of the
    // comparison.
    if (c == 15 || (c == 18 && !kHanging.count(id))) furniture = std::max(furniture, h);
    if (c == 20) {
      // A small piece must be at least one and a half corner buttons high. With buttons of 0.5
      // that would be 0.75 units.
      EXPECT_GE(h, 1.5f * corner) << id << " " << record->name.value_or("") << " stands out beside its corner buttons";
    }
  }
  EXPECT_GT(doors, furniture) << "every door is taller than any wardrobe, bed or lamp";
}

TEST_F(Placement, TheFirstRoomReadsWithThePanelOpen) {
  // The room is used just as the fixture sets it up, without emptying it. The assertion keeps an
  // empty room from passing the loop unchecked.
  std::vector<RoomItem*> objects = Objects();
  ASSERT_FALSE(objects.empty());
  const float panelTop = PanelTop();
  for (RoomItem* item : objects) {
    const RoomJsonObject& r = *item->myRoomJsonObject;
    SCOPED_TRACE(std::to_string(r.dressupId) + " " + r.name.value_or(""));
    // Testing the lower edge is enough: if that is above the panel, so is the rest of the picture.
    EXPECT_GT(Picture(item).y, panelTop) << "wholly in view above the open panel";
    ExpectClearOfTools(item, "a piece of the first room");
  }
}

}  // namespace
}  // namespace lumoria_test
