// The room driven like a player: grid taps, taps on objects and their corners, drags and handle drags
// through the real main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "platform/host/android.h"
#include "platform/device/analytics.h"
#include "platform/render/capture.h"
#include "platform/io/files.h"
#include "platform/device/input.h"
#include "platform/io/prefs.h"
#include "platform/ui/ui.h"
#include "platform/io/file_load.h"
#include "platform/io/web.h"
#include "room/RoomCreateBody.h"
#include "room/RoomSwitch.h"
#include "shell/screen/BGCtr.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/screen/EventContent.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/pieces/MyTouch.h"
#include "shell/screen/PanelManager.h"
#include "shell/screen/SelectBGctr.h"
#include "tests/room/room_fixture.h"

namespace lumoria_test {
namespace {

using platform::Node;
using platform::Vec2;
using platform::Vec3;

class Room : public RoomFixture {
 protected:
  // Scrolls the tab row before tapping, because a tab outside the visible part could not be hit.
  // The scroll position is the slot's index over the last index, so slot 4 of 9 gives 0.5. The row
  // must hold at least two slots, or the divisor is zero.
  void TapTab(RoomEquipTypeID c) {
    auto* row = At("Canvas/RoomUI/ItemPanel/Tabs")->GetComponent<platform::ScrollRect>();
    Node* slot = At(room::TabPath(c))->parent();
    row->horizontalNormalizedPosition(float(slot->GetSiblingIndex()) / float(slot->parent()->childCount() - 1));
    Script("frames 1\n");
    Tap(room::TabPath(c));
  }
  // Scrolls the category's strip so the cell is in view (in proportion to its place), then taps it.
  Node* ShowCell(RoomEquipTypeID c, int id) {
    Node* cell = At(room::CellPath(c, id));
    auto* strip = cell->parent()->parent()->GetComponent<platform::ScrollRect>();
    const int count = cell->parent()->childCount();
    // A strip with a single cell would divide zero by zero, so it stays at the start. With five
    // cells, the one at index 2 scrolls to 0.5.
    strip->horizontalNormalizedPosition(count > 1 ? float(cell->GetSiblingIndex()) / float(count - 1) : 0);
    Script("frames 1\n");
    return cell;
  }
  void TapCell(RoomEquipTypeID c, int id) {
    ShowCell(c, id);
    Tap(room::CellPath(c, id));
  }
  // Record hands out a clone, so moving it here leaves the catalogue's own position as it was for
  // later lookups.
  RoomJsonObjectPtr At2(int id, float x, float y) {
    auto r = Record(id);
    r->xPos = x;
    r->yPos = y;
    return r;
  }
  Vec3 Pos(RoomItem* i) { return i->node()->localPosition(); }
  int Order(RoomItem* i) { return i->MyImage()->sortingOrder; }
};

TEST_F(Room, AFramedPictureGetsCornersLinesAndATwentyPixelSmallerCollider) {
  EmptyRoom();
  RoomItem* item = Place(Record(2201));
  ASSERT_NE(item, nullptr);
  item->MyImage()->sprite =
      platform::Sprite::Create(platform::Texture::Create(300, 200), {0, 0, 300, 200}, {0.5f, 0.5f});
  // Fits the frame to the picture just set. At 100 pixels to a unit, 300 by 200 pixels span 3 by 2
  // units, so the corners sit 1.5 and 1 from the centre. The collider loses 20 pixels each way:
  // 280 by 180 pixels, or 2.8 by 1.8 units.
  item->AutoSetPosAndScale();
  const struct {
    SpriteAngleType corner;
    float x, y;
  } corners[] = {{SpriteAngleType::左上, -1.5f, 1},
                 {SpriteAngleType::右上, 1.5f, 1},
                 {SpriteAngleType::左下, -1.5f, -1},
                 {SpriteAngleType::右下, 1.5f, -1}};
  for (auto& c : corners) {
    EXPECT_FLOAT_EQ(Corner(item, c.corner)->localPosition().x, c.x);
    EXPECT_FLOAT_EQ(Corner(item, c.corner)->localPosition().y, c.y);
  }
  EXPECT_FLOAT_EQ(item->leftLine->localPosition().x, -1.5f);
  EXPECT_FLOAT_EQ(item->topLine->localPosition().y, 1.0f);
  for (Node* vertical : {item->leftLine.get(), item->rightLine.get()}) {
    EXPECT_FLOAT_EQ(vertical->localScale().x, 1);
    EXPECT_FLOAT_EQ(vertical->localScale().y, 200.0f / 786.0f);
  }
  for (Node* horizontal : {item->topLine.get(), item->downLine.get()}) {
    EXPECT_FLOAT_EQ(horizontal->localScale().x, 300.0f / 448.0f);
    EXPECT_FLOAT_EQ(horizontal->localScale().y, 1);
  }
  EXPECT_FLOAT_EQ(item->collider()->size.x, 2.8f);
  EXPECT_FLOAT_EQ(item->collider()->size.y, 1.8f);
}

TEST_F(Room, FreshRecordsGoInFrontAndSavedRecordsKeepTheirOrder) {
  EmptyRoom();
  // The counter is read instead of assumed, since furnishing the first room may already have moved
  // it. Every order below is expected relative to this value.
  const int k = Store().LayerMaxIndex;
  RoomItem* last = nullptr;
  for (int i = 1; i <= 3; ++i) {
    last = Place(Record(2703));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Order(last), k + i);
    // Depth follows the order: a thousand orders make one unit, counted towards the camera from
    // -1. Order 42 lies at -1.042, so a higher order is both drawn later and hit first by a pick.
    EXPECT_FLOAT_EQ(Pos(last).z, -(float(k + i) / 1000.0f) - 1);
  }
  EXPECT_EQ(Store().LayerMaxIndex, k + 3);
  platform::RaycastHit hit;
  // Pick takes the camera's own coordinates, so y is not flipped here as ScreenOf does for
  // scripts. The three objects come from the same record and share a spot, which leaves depth
  // alone to decide the hit.
  Vec3 centre = platform::Camera::main()->WorldToScreenPoint(last->node()->position());
  ASSERT_TRUE(MyRayCast::Pick({centre.x, centre.y}, hit));
  EXPECT_EQ(hit.node(), last->node()) << "the newest of three picks in front";

  auto saved = Record(2704);
  // An order stored in the record wins over the counter. The counter still advances by one, from k
  // + 3 to k + 4, though the object does not use the new value.
  saved->layerIndex = 42;
  RoomItem* restored = Place(saved);
  EXPECT_EQ(Order(restored), 42);
  EXPECT_FLOAT_EQ(Pos(restored).z, -1.042f);
  EXPECT_EQ(Store().LayerMaxIndex, k + 4) << "a restored object still takes a turn of the counter";

  auto character = std::make_shared<RoomJsonObject>();
  character->categoryId = RoomEquipTypeID::Body;
  character->ratio = 1;
  character->repeatLimit = 3;
  character->myScale = 0.5f;
  character->layerIndex = 7;
  RoomItem* body = Place(character);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(Order(body), 7);
  EXPECT_EQ(Store().LayerMaxIndex, k + 4) << "a character leaves the counter alone";
}

TEST_F(Room, OrdersStopAtTheIntegerLimitInsteadOfWrappingToTheBack) {
  EmptyRoom();
  // One below the limit leaves room for a single increment. The first object takes INT_MAX and the
  // second has to share it, because another increment would overflow a signed int and could put
  // the object behind the rest.
  Store().LayerMaxIndex = INT_MAX - 1;
  RoomItem* a = Place(Record(2703));
  RoomItem* b = Place(Record(2704));
  EXPECT_EQ(Order(a), INT_MAX);
  EXPECT_EQ(Order(b), INT_MAX) << "still in front, never behind everything";
  EXPECT_EQ(Store().LayerMaxIndex, INT_MAX);
  EXPECT_TRUE(std::isfinite(Pos(b).z));
  // By the depth rule order 10002 lies at -11.002, and a smaller z is nearer to the camera.
  EXPECT_LT(Pos(b).z, RoomItem::DepthOf(10002)) << "nearer than any frame's order";
  auto low = Record(2705);
  // INT_MIN has no positive counterpart in an int, so this order shows that the depth is still a
  // finite number at the lowest end.
  low->layerIndex = INT_MIN;
  RoomItem* c = Place(low);
  EXPECT_EQ(Order(c), INT_MIN);
  EXPECT_TRUE(std::isfinite(Pos(c).z));
}

TEST_F(Room, RecordsThatCannotBePlacedPlaceNothing) {
  EmptyRoom();
  const struct {
    int id, category, limit;
    const char* what;
  } cases[] = {{0, 0, 0, "a default wall or floor record"},
               {2201, 42, 8, "a category without a parent"},
               {2201, 15, 0, "a limit of none"},
               {2201, 15, -1, "a negative limit"},
               {9999, 15, 8, "an item without a picture"},
               {9999, 17, 1, "a carpet without a picture, nothing to swap"}};
  for (auto& c : cases) {
    // Built from scratch so that only the fields set here matter. The casts let a row carry a
    // category such as 42 that has no place in the room.
    auto r = std::make_shared<RoomJsonObject>();
    r->dressupId = static_cast<std::int16_t>(c.id);
    r->categoryId = static_cast<RoomEquipTypeID>(c.category);
    r->repeatLimit = static_cast<std::int16_t>(c.limit);
    r->myScale = 0.8f;
    EXPECT_EQ(Place(r), nullptr) << c.what;
    // A null result alone would not prove the point, because a swap and a wall change also return
    // null. The room must have stayed empty as well.
    EXPECT_TRUE(Objects().empty()) << c.what;
  }
  EXPECT_EQ(BGCtr::_instance->CurrentRoomBGJsonObject->dressupId, 2001) << "the wall stays";
}

TEST_F(Room, RepeatLimitsHoldAndAOneItemCategorySwapsTheWholeItem) {
  EmptyRoom();
  auto sofa = Record(2201);
  // Lowers the limit on the clone only. The first two placements fill it, and the third returns
  // null and leaves the count at two.
  sofa->repeatLimit = 2;
  EXPECT_NE(Place(sofa), nullptr);
  EXPECT_NE(Place(sofa), nullptr);
  EXPECT_EQ(Place(sofa), nullptr);
  EXPECT_EQ(Objects().size(), 2u) << "a third sofa over the limit of two changes nothing";

  RoomItem* rug = Place(At2(2401, 1, -5));
  ASSERT_NE(rug, nullptr);
  // Scale and order are set by hand to values of their own, so the checks after the swap can tell
  // a carpet that kept its state from one that was built again.
  rug->node()->localScale({0.7f, 0.7f, 0.7f});
  rug->MyImage()->sortingOrder = 3;
  Vec3 placed = Pos(rug);
  // Null here means that no new object was made. The existing item takes the new picture and
  // record and keeps its position, scale and order, so the count stays at three: two sofas and one
  // carpet.
  EXPECT_EQ(Place(Record(2403)), nullptr) << "the carpet swaps instead of adding";
  EXPECT_EQ(Objects().size(), 3u);
  EXPECT_EQ(rug->MyImage()->sprite->name(), "2403img");
  EXPECT_EQ(rug->myRoomJsonObject->dressupId, 2403) << "a save stores the carpet on show";
  EXPECT_EQ(rug->myRoomJsonObject->name, Record(2403)->name);
  EXPECT_EQ(Pos(rug).x, placed.x);
  EXPECT_EQ(Pos(rug).y, placed.y);
  EXPECT_FLOAT_EQ(rug->node()->localScale().x, 0.7f);
  EXPECT_EQ(Order(rug), 3);
  const auto* pic = rug->MyImage()->sprite.get();
  // The collider follows the new picture by the usual margin: a texture 320 pixels wide would give
  // (320 - 20) / 100 = 3 units.
  EXPECT_FLOAT_EQ(rug->collider()->size.x, (pic->textureWidth() - 20) / 100.0f) << "the frame fits the new picture";

  // A room saved with the swapped carpet brings back that carpet.
  RoomJsonObjectPtr stored;
  for (auto& r : room::RoomCurrentSaveJson())
    if (r->categoryId == RoomEquipTypeID::地毯) stored = r;
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->dressupId, 2403);

  // Two taps on one cell of a category with room for more put two objects in.
  TapTab(RoomEquipTypeID::物品);
  TapCell(RoomEquipTypeID::物品, 2703);
  TapCell(RoomEquipTypeID::物品, 2703);
  int books = 0;
  // The comparison adds 0 or 1 for each object, so the sum is the number of objects with this id.
  for (RoomItem* i : Objects()) books += i->myRoomJsonObject->dressupId == 2703;
  EXPECT_EQ(books, 2);
}

TEST_F(Room, ASavedRoomComesBackAfterARestartWithTheSwappedCarpet) {
  EmptyRoom();
  Place(Record(2002));
  RoomItem* rug = Place(At2(2401, 0.5f, -5));
  Place(Record(2404));  // swaps the carpet
  RoomItem* chair = Place(At2(2205, -2, -3));
  chair->node()->localScale({0.6f, 0.6f, 0.6f});
  chair->MyImage()->flipX = true;
  // Copied out as plain numbers before the restart. Afterwards the items are looked up afresh, and
  // the old pointers are not used again.
  const int chairOrder = Order(chair), rugOrder = Order(rug);
  // The room has to be written before Restart, since what Boot and OpenRoom bring back is compared
  // with this state: the swapped carpet, the chair's scale and mirroring, and the wall.
  JsonManager::WriteRoomItemJson(1, room::RoomCurrentSaveJson());
  Restart();
  Boot();
  OpenRoom();
  std::map<int, RoomItem*> byId;
  for (RoomItem* i : Objects()) byId[i->myRoomJsonObject->dressupId] = i;
  ASSERT_EQ(byId.size(), 2u);
  // Asked with count first, because operator[] would insert a null entry for a missing id and the
  // next line would dereference it.
  ASSERT_TRUE(byId.count(2404)) << "the carpet on show when the room was saved";
  EXPECT_EQ(byId[2404]->MyImage()->sprite->name(), "2404img");
  EXPECT_EQ(Order(byId[2404]), rugOrder);
  RoomItem* back = byId[2205];
  ASSERT_NE(back, nullptr);
  EXPECT_FLOAT_EQ(back->node()->localPosition().x, -2);
  EXPECT_FLOAT_EQ(back->node()->localScale().x, 0.6f);
  EXPECT_TRUE(back->MyImage()->flipX);
  EXPECT_EQ(Order(back), chairOrder);
  EXPECT_EQ(BGCtr::_instance->CurrentRoomBGJsonObject->dressupId, 2002);
}

TEST_F(Room, WallsAndFloorsChangeTheBackgroundOnly) {
  EmptyRoom();
  BGCtr* bg = BGCtr::_instance;
  ASSERT_NE(bg, nullptr);
  // A wall or floor has no RoomItem, so Place returns null even when the change succeeds. The
  // proof is in BGCtr, which holds a sprite and a record for each of the two.
  EXPECT_EQ(Place(Record(2003)), nullptr);
  EXPECT_EQ(bg->roomBgSprite->sprite->name(), "2003img");
  EXPECT_EQ(bg->CurrentRoomBGJsonObject->dressupId, 2003);
  EXPECT_EQ(Place(Record(2104)), nullptr);
  EXPECT_EQ(bg->dibanSprite->sprite->name(), "2104img");
  EXPECT_EQ(bg->CurrentRoomDBJsonObject->dressupId, 2104);
  // Wall and floor records are kept apart: setting floor 2104 must leave wall 2003 in place.
  EXPECT_EQ(bg->CurrentRoomBGJsonObject->dressupId, 2003);
  EXPECT_TRUE(Objects().empty());
  // Through the grids, like a player.
  TapTab(RoomEquipTypeID::墙面);
  TapCell(RoomEquipTypeID::墙面, 2005);
  EXPECT_EQ(bg->roomBgSprite->sprite->name(), "2005img");
}

TEST_F(Room, ChoosingAnotherObjectTakesTwoTapsAndAPlacedObjectDeselectsFirst) {
  EmptyRoom();
  TapTab(RoomEquipTypeID::家具);
  TapCell(RoomEquipTypeID::家具, 2206);
  ASSERT_EQ(Objects().size(), 1u);
  RoomItem* table = Objects()[0];
  EXPECT_TRUE(table->GetState()) << "a new object is selected at once";
  EXPECT_EQ(Store().CurrentRaySelect.get(), table->node());
  // The table stays where it is under plain taps, so one point serves all three. They go through
  // deselecting, selecting, and leaving the selection alone.
  Vec2 on = ScreenOf(table->node()->position());
  TapAt(on);
  EXPECT_FALSE(table->GetState()) << "the first tap after a placement deselects";
  EXPECT_FALSE(Store().CurrentRaySelect);
  TapAt(on);
  EXPECT_TRUE(table->GetState()) << "the second tap selects again";
  EXPECT_EQ(Store().CurrentRaySelect.get(), table->node());
  TapAt(on);
  EXPECT_TRUE(table->GetState()) << "a selected object stays selected";

  RoomItem* chair = Place(At2(2204, 3, 2));
  TapAt(ScreenOf(table->node()->position()));  // the placement makes this tap deselect the chair
  EXPECT_FALSE(chair->GetState());
  // Nothing is selected at this point. The chair was not the object tapped last, so it takes one
  // tap to be remembered and a second to be selected, and the table must stay deselected
  // meanwhile.
  Vec2 onChair = ScreenOf(chair->node()->position());
  TapAt(onChair);
  EXPECT_FALSE(chair->GetState()) << "the first tap on another object only remembers it";
  EXPECT_FALSE(table->GetState());
  TapAt(onChair);
  EXPECT_TRUE(chair->GetState());
  EXPECT_EQ(Store().CurrentRaySelect.get(), chair->node());
  TapAt(EmptySpot());
  EXPECT_TRUE(chair->GetState()) << "a tap on empty room changes nothing";
}

TEST_F(Room, TwoTapsInOneFrameCountAsOne) {
  EmptyRoom();
  // Placing selects the chair, which is what makes the outcome telling: the first tap deselects it
  // and the second selects it again. If the two presses were merged into one, the chair would end
  // up deselected.
  RoomItem* chair = Place(At2(2204, 0, 0));
  Vec2 p = ScreenOf(chair->node()->position());
  // Press, release, press, release queued together: the second press waits for the next frame.
  Script("press " + N(p.x) + " " + N(p.y) + "\n");
  platform::Input::InjectMouseButton(p.x, p.y, false);
  platform::Input::InjectMouseButton(p.x, p.y, true);
  platform::Input::InjectMouseButton(p.x, p.y, false);
  // Several frames are run because the held-back press arrives one frame late and still has to be
  // handled along with its release.
  Script("frames 3\n");
  EXPECT_TRUE(chair->GetState()) << "deselected by the first tap, selected by the second";
}

TEST_F(Room, DraggingMovesTheSelectionByHalfAUnitPerHundredPixelsButNotOverPanels) {
  EmptyRoom();
  RoomItem* lamp = Place(At2(2503, 1, -1));
  Vec3 start = Pos(lamp);
  // The drag starts on empty room, not on the lamp, since a drag moves whatever is selected. Each
  // pixel counts 0.005 units, so 100 pixels make 0.5.
  DragFrom(EmptySpot(), 100, 0);
  EXPECT_NEAR(Pos(lamp).x, start.x + 0.5f, 1e-4);
  EXPECT_NEAR(Pos(lamp).y, start.y, 1e-4);
  // Screen y grows downwards and world y upwards, so a drag of -100 pixels raises the lamp by 0.5.
  DragFrom(EmptySpot(), 0, -100);  // up the screen
  EXPECT_NEAR(Pos(lamp).y, start.y + 0.5f, 1e-4);

  // Over the item panel nothing moves; once the finger leaves it, the object follows again.
  start = Pos(lamp);
  Node* tabs = At("Canvas/RoomUI/ItemPanel/Tabs");
  platform::Rect r = tabs->GetComponent<platform::RectTransform>()->screenRect();
  // screenRect counts y from the bottom, so its middle is flipped into script coordinates.
  // Starting at 30 percent of the width leaves space for the 60 pixel move to stay over the tabs.
  Vec2 p0{std::round(r.x + r.width * 0.3f), std::round(float(platform::ScreenHeight()) - (r.y + r.height * 0.5f))};
  Vec2 q = EmptySpot();
  Script("press " + N(p0.x) + " " + N(p0.y) + "\nmove " + N(p0.x + 60) + " " + N(p0.y) + "\n");
  EXPECT_EQ(Pos(lamp), start);
  Script("move " + N(q.x) + " " + N(q.y) + "\nmove " + N(q.x + 100) + " " + N(q.y) + "\nrelease " + N(q.x + 100) +
         " " + N(q.y) + "\n");
  // Movement counts from the last point over the panel, p0.x + 60, and the first 60 pixels are
  // lost. If q lies 200 pixels left of that point, the lamp moves -1.0, and the final 100 pixels
  // add 0.5, which makes -0.5 in all.
  EXPECT_NEAR(Pos(lamp).x, start.x + 0.005f * (q.x - p0.x - 60) + 0.5f, 1e-3);
  // Only the move from the panel to q changes y, because the last stretch is level. The minus sign
  // turns the screen's downward y into the world's upward one.
  EXPECT_NEAR(Pos(lamp).y, start.y - 0.005f * (q.y - p0.y), 1e-3);
}

TEST_F(Room, TheScaleHandleGrowsAndShrinksInPlace) {
  EmptyRoom();
  // The handle changes the scale by 0.002 per pixel, so 50 pixels make 0.1. The second row would
  // reach 1.05 and stops at 1.0, and the last would reach 0.25 and stops at 0.3.
  const struct {
    float from, dx, to;
  } cases[] = {{0.8f, 50, 0.9f}, {0.95f, 50, 1.0f}, {0.8f, -50, 0.7f}, {0.35f, -50, 0.3f}};
  for (auto& c : cases) {
    RoomItem* plant = Place(At2(2701, -1, -1));
    plant->node()->localScale({c.from, c.from, c.from});
    Script("frames 1\n");
    Vec3 at = Pos(plant);
    // The press has to land on the lower right corner. Anywhere else, the same drag would move the
    // plant instead of scaling it.
    DragFrom(ScreenOf(Corner(plant, SpriteAngleType::右下)->position()), c.dx, 0, 5);
    EXPECT_NEAR(plant->node()->localScale().x, c.to, 1e-4) << c.from << " by " << c.dx;
    EXPECT_NEAR(plant->node()->localScale().y, c.to, 1e-4);
    EXPECT_EQ(Pos(plant), at) << "the handle holds the object still";
    EXPECT_TRUE(MyTouch::_instance->MoveItem) << "letting go moves objects again";
    // Each round starts in an empty room, so an earlier plant cannot lie under the pointer and
    // take the press meant for the next one's handle.
    EmptyRoom();
  }
}

TEST_F(Room, ScalesStayWithinTheirLimits) {
  EmptyRoom();
  RoomItem* mug = Place(Record(2706));
  auto character = std::make_shared<RoomJsonObject>();
  character->categoryId = RoomEquipTypeID::Body;
  character->repeatLimit = 3;
  character->myScale = 0.5f;
  RoomItem* body = Place(character);
  // Two ranges apply: catalogue objects are held between 0.3 and 1.0, characters between 0.4 and
  // 0.7. The 0.6 row shows that a value inside the range is left alone.
  const struct {
    RoomItem* item;
    float set, want;
  } cases[] = {{mug, 1.4f, 1.0f}, {mug, 0.1f, 0.3f}, {mug, 0.6f, 0.6f}, {body, 0.2f, 0.4f}, {body, 0.9f, 0.7f}};
  for (auto& c : cases) {
    // The scale is written straight to the node, past the handle and the wheel, so it is the frame
    // run next that has to bring it back within the range.
    c.item->node()->localScale({c.set, c.set, 1});
    Script("frames 1\n");
    EXPECT_FLOAT_EQ(c.item->node()->localScale().x, c.want) << c.set;
    EXPECT_FLOAT_EQ(c.item->node()->localScale().y, c.want) << c.set;
  }
}

TEST_F(Room, CornersBringToTheTopMirrorAndDelete) {
  EmptyRoom();
  RoomItem* bed = Place(At2(2207, 0, -1));
  // Sets the counter to a known value, so that bringing the bed to the top must give order 6 and,
  // by the depth rule, z = -1.006.
  Store().LayerMaxIndex = 5;
  TapAt(ScreenOf(Corner(bed, SpriteAngleType::左下)->position()));
  EXPECT_EQ(Order(bed), 6);
  EXPECT_FLOAT_EQ(Pos(bed).z, -1.006f);
  EXPECT_EQ(Store().LayerMaxIndex, 6);
  // The frame hangs two levels above a corner. Its parts must keep their high orders when the
  // bed's own order changes, or objects could be drawn over the handles.
  for (auto* r : Corner(bed, SpriteAngleType::左下)->parent()->parent()->GetComponentsInChildren<platform::SpriteRenderer>(true))
    EXPECT_GE(r->sortingOrder, 10001) << "the frame stays above the objects";

  // Held as a copy, so the comparison after mirroring is with the size from before the tap.
  const Vec3 size = bed->collider()->size;
  TapAt(ScreenOf(Corner(bed, SpriteAngleType::右上)->position()));
  EXPECT_TRUE(bed->MyImage()->flipX);
  EXPECT_EQ(bed->collider()->size, size) << "mirroring leaves the frame";
  TapAt(ScreenOf(Corner(bed, SpriteAngleType::右上)->position()));
  EXPECT_FALSE(bed->MyImage()->flipX);

  // The reference turns false once its object is destroyed, whereas the raw bed pointer would
  // dangle. From the next tap on, bed itself must not be used.
  platform::Ref<RoomItem> gone(bed);
  TapAt(ScreenOf(Corner(bed, SpriteAngleType::左上)->position()));
  EXPECT_FALSE(gone) << "the delete corner removes the object";
  EXPECT_FALSE(Store().CurrentRaySelect) << "the selection names nothing once its object is gone";
  EXPECT_FALSE(MyRayCast::_instance->beforeItem);
  // The next object is placed and picked as usual.
  RoomItem* chair = Place(At2(2204, 0, -1));
  ASSERT_NE(chair, nullptr);
  EXPECT_TRUE(chair->GetState());
}

TEST_F(Room, ATapOnACellOverADeleteCornerPlacesWithoutDeleting) {
  EmptyRoom();
  TapTab(RoomEquipTypeID::物品);
  RoomItem* bed = Place(At2(2207, 0, 0));
  // The cell is scrolled into view before its position is read, as scrolling moves it. The bed is
  // then aligned with the place where the tap will really land.
  Node* cell = ShowCell(RoomEquipTypeID::物品, 2705);
  Node* corner = Corner(bed, SpriteAngleType::左上);
  // Slide the bed so its delete corner lies right under the cell.
  bed->node()->localPosition(Pos(bed) + (cell->position() - corner->position()) * 1.0f);
  bed->node()->localPosition({Pos(bed).x, Pos(bed).y, RoomItem::DepthOf(Order(bed))});
  Script("frames 1\n");
  platform::Ref<RoomItem> kept(bed);
  Tap(room::CellPath(RoomEquipTypeID::物品, 2705));
  // A removal takes a frame to happen, so the frame is run before asking whether the bed is still
  // there. Two objects are then the bed and the newly placed item.
  Script("frames 1\n");
  EXPECT_TRUE(kept) << "the tap was the cell's";
  EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(Room, ClearingEmptiesTheRoomAndKeepsWallAndFloor) {
  Place(Record(2004));
  Place(Record(2105));
  auto character = std::make_shared<RoomJsonObject>();
  character->categoryId = RoomEquipTypeID::Body;
  character->repeatLimit = 3;
  character->myScale = 0.5f;
  Place(character);
  // The test does not empty the room first, so this makes sure there is something to clear.
  // Otherwise the checks after the tap would pass on an empty room.
  ASSERT_GT(Objects().size(), 1u);
  Tap(room::kClearPath);
  Script("frames 1\n");
  EXPECT_TRUE(Objects().empty());
  // Characters hang under a node of their own, which is therefore checked directly.
  EXPECT_TRUE(At("Room/Body")->children().empty()) << "characters go too";
  EXPECT_EQ(BGCtr::_instance->CurrentRoomBGJsonObject->dressupId, 2004);
  EXPECT_EQ(BGCtr::_instance->CurrentRoomDBJsonObject->dressupId, 2105);
  EXPECT_EQ(BGCtr::_instance->roomBgSprite->sprite->name(), "2004img");
}

TEST_F(Room, TheFirstRoomIsFurnishedAfterStartWithItsSavedOrders) {
  EXPECT_TRUE(At(room::kRoomPath)->activeInHierarchy());
  std::vector<RoomJsonObjectPtr> objects;
  // Walls and floors are left out because they go to the background and make no objects. Their
  // records are checked through BGCtr further down.
  for (auto& r : JsonManager::DefualtRoom())
    if (r->categoryId != RoomEquipTypeID::墙面 && r->categoryId != RoomEquipTypeID::地板) objects.push_back(r);
  ASSERT_FALSE(objects.empty());
  std::vector<std::pair<int, int>> want, got;
  for (auto& r : objects) want.push_back({r->dressupId, r->layerIndex});
  for (RoomItem* i : Objects()) got.push_back({i->myRoomJsonObject->dressupId, Order(i)});
  // The nodes need not come in the order of the records, so both lists are sorted. Comparing pairs
  // of id and order also catches duplicates and objects that swapped their orders.
  std::sort(want.begin(), want.end());
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
  for (RoomItem* i : Objects()) {
    EXPECT_TRUE(i->node()->activeInHierarchy());
    EXPECT_NE(i->MyImage()->sprite, nullptr);
    EXPECT_FLOAT_EQ(Pos(i).z, RoomItem::DepthOf(Order(i)));
    // Laid out, not placed by the player: no frame shows until she picks an object.
    EXPECT_FALSE(i->GetState());
  }
  EXPECT_FALSE(Store().CurrentRaySelect) << (Store().CurrentRaySelect ? Store().CurrentRaySelect->path() : "");
  EXPECT_EQ(BGCtr::_instance->CurrentRoomBGJsonObject->dressupId, 2001);
  EXPECT_EQ(BGCtr::_instance->CurrentRoomDBJsonObject->dressupId, 2101);
  // The first tap on one selects it.
  RoomItem* picture = nullptr;
  for (RoomItem* i : Objects())
    if (i->myRoomJsonObject->categoryId == RoomEquipTypeID::挂件) picture = i;
  ASSERT_NE(picture, nullptr);
  // One tap is enough here. After a placement by the player the first tap would deselect instead.
  TapWorld(picture->node()->position());
  EXPECT_TRUE(picture->GetState());
  EXPECT_EQ(Store().CurrentRaySelect.get(), picture->node());
}

TEST_F(Room, SavingWritesPlacementOrderScaleAndMirroring) {
  EmptyRoom();
  // Read before anything is placed, so the exact comparison below shows that saving wrote to the
  // item's own record and left the catalogue's alone.
  const float catalogueX = Store().RoomJson()[2707]->xPos;
  RoomItem* vase = Place(At2(2707, 1.25f, -0.5f));
  vase->MyImage()->sortingOrder = 17;
  vase->node()->localScale({0.8f, 0.8f, 0.8f});
  vase->MyImage()->flipX = true;
  // Position, order, scale and mirroring live on the node and its image until this call copies
  // them into the item's record. The checks below would otherwise see the values it was placed
  // with.
  vase->SaveDynamicData();
  const RoomJsonObject& r = *vase->myRoomJsonObject;
  EXPECT_FLOAT_EQ(r.xPos, 1.25f);
  EXPECT_FLOAT_EQ(r.yPos, -0.5f);
  EXPECT_EQ(r.layerIndex, 17);
  EXPECT_FLOAT_EQ(r.myScale, 0.8f);
  EXPECT_EQ(r.FlipDir, 1);
  EXPECT_EQ(Store().RoomJson()[2707]->xPos, catalogueX) << "the catalogue record never moves";
  auto saved = room::RoomCurrentSaveJson();
  ASSERT_EQ(saved.size(), 3u) << "the vase, then the wall, then the floor";
  EXPECT_EQ(saved[0]->dressupId, 2707);
  // Compares pointers: the saved list shares the wall and floor records that BGCtr holds and does
  // not copy them.
  EXPECT_EQ(saved[1], BGCtr::_instance->CurrentRoomBGJsonObject);
  EXPECT_EQ(saved[2], BGCtr::_instance->CurrentRoomDBJsonObject);
}

TEST_F(Room, TheWheelOverTheSelectionScalesItWithinItsLimits) {
  EmptyRoom();
  RoomItem* cake = Place(At2(2705, 0, 0));
  cake->node()->localScale({0.5f, 0.5f, 0.5f});
  Vec2 on = ScreenOf(cake->node()->position());
  // The wheel acts on the selection only while the pointer is over it, so the pointer is moved
  // there before turning.
  Script("move " + N(on.x) + " " + N(on.y) + "\n");
  // One step of the wheel counts 0.05, so two steps take the cake from 0.5 to 0.6.
  platform::Input::InjectWheel(2);
  Script("frames 1\n");
  EXPECT_NEAR(cake->node()->localScale().x, 0.6f, 1e-4);
  // Twenty steps would add 1.0 and reach 1.6. The upper limit of 1.0 is met after eight of them,
  // and the rest must change nothing.
  for (int i = 0; i < 20; ++i) {
    platform::Input::InjectWheel(1);
    Script("frames 1\n");
  }
  EXPECT_FLOAT_EQ(cake->node()->localScale().x, 1.0f);
  Vec2 off = EmptySpot();
  Script("move " + N(off.x) + " " + N(off.y) + "\n");
  // Over the cake these three steps would bring the scale down to 0.85, so an unchanged 1.0 shows
  // that they were ignored.
  platform::Input::InjectWheel(-3);
  Script("frames 1\n");
  EXPECT_FLOAT_EQ(cake->node()->localScale().x, 1.0f) << "the wheel elsewhere leaves it";
}

TEST_F(Room, ALostFocusLetsGoOfAHeldHandle) {
  EmptyRoom();
  RoomItem* plant = Place(At2(2702, 0, -1));
  Vec2 h = ScreenOf(Corner(plant, SpriteAngleType::右下)->position());
  // The script has no release, so the handle is still held when the focus goes. MoveItem is false
  // for as long as the handle scales.
  Script("press " + N(h.x) + " " + N(h.y) + "\nmove " + N(h.x + 20) + " " + N(h.y) + "\n");
  EXPECT_FALSE(MyTouch::_instance->MoveItem);
  Script("focus lost\nframes 1\n");
  EXPECT_TRUE(MyTouch::_instance->MoveItem) << "nothing stays stuck scaling";
  // Read after the focus is lost, because the first 20 pixels may already have changed the scale.
  // The pointer then travels 60 pixels further, and a handle still held would follow it.
  const float s = plant->node()->localScale().x;
  Script("move " + N(h.x + 80) + " " + N(h.y) + "\nframes 1\n");
  EXPECT_FLOAT_EQ(plant->node()->localScale().x, s);
}

TEST_F(Room, CharacterButtonsStayLockedWithoutAPictureAndHoldThreeCharacters) {
  EmptyRoom();
  Node* button = At(room::CharacterButtonPath(2));
  auto* create = button->GetComponent<RoomCreateBody>();
  // Tapped before the button has a picture. The tap must do nothing, and the slot must still
  // report itself locked.
  Tap(room::CharacterButtonPath(2));
  EXPECT_TRUE(At("Room/Body")->children().empty()) << "a locked slot makes nothing";
  EXPECT_TRUE(create->Locked());
  auto picture = platform::Sprite::Create(platform::Texture::Create(36, 64), {0, 0, 36, 64}, {0, 0}, 100, "body");
  // Giving the button's first child a sprite is what unlocks the slot. The characters made from it
  // then show this same sprite.
  button->GetChild(0)->GetComponent<platform::Image>()->sprite = picture;
  const int k = Store().LayerMaxIndex;
  // Four taps for three places: the last one makes no character and brings up the toast checked
  // below.
  for (int i = 1; i <= 4; ++i) Tap(room::CharacterButtonPath(2));
  Node* bodies = At("Room/Body");
  ASSERT_EQ(bodies->childCount(), 3);
  RoomItem* first = bodies->GetChild(0)->GetComponent<RoomItem>();
  EXPECT_EQ(first->myRoomJsonObject->ratio, 2);
  EXPECT_EQ(first->MyImage()->sprite, picture);
  EXPECT_EQ(first->node()->localPosition().x, -3);
  EXPECT_FLOAT_EQ(first->node()->localScale().x, 0.5f);
  // A character made by its button draws its order from the counter, unlike one placed from a
  // record that already has an order of its own.
  EXPECT_EQ(first->MyImage()->sortingOrder, k + 1);
  EXPECT_EQ(platform::Toasts::history().back(), RoomCreateBody::kFullToast);
  platform::Destroy(bodies->GetChild(0));
  // The destroyed child leaves the tree with the frame. Without it the tap could still count three
  // characters and be refused.
  Script("frames 1\n");
  Tap(room::CharacterButtonPath(2));
  EXPECT_EQ(bodies->childCount(), 3) << "after one is removed there is room again";
}

TEST_F(Room, TabsShowTheirGridAndUnfoldThePanel) {
  PanelManager& panels = PanelManager::Instance();
  // The two grids are shown in different ways: this one is switched active or inactive, while
  // Panel_15 stays in place and changes its alpha between 0 and 1.
  Node* none = At("Canvas/RoomUI/ItemPanel/Grids/Panel_None");
  TapTab(RoomEquipTypeID::家具);
  EXPECT_EQ(panels.RoomCurrentType(), RoomEquipTypeID::家具);
  EXPECT_FALSE(none->activeSelf());
  EXPECT_FLOAT_EQ(At("Canvas/RoomUI/ItemPanel/Grids/Panel_15")->GetComponent<platform::CanvasGroup>()->alpha, 1);
  auto* fold = At(room::kFoldPath)->GetComponent<ButtonSpriteChange>();
  // Folds the panel first, so the tab tap that follows has something to unfold. State is true
  // while the panel is open.
  Tap(room::kFoldPath);
  EXPECT_FALSE(fold->State);
  TapTab(RoomEquipTypeID::None);
  EXPECT_TRUE(fold->State) << "a tab tap unfolds the panel";
  EXPECT_TRUE(none->activeSelf());
  EXPECT_FLOAT_EQ(At("Canvas/RoomUI/ItemPanel/Grids/Panel_15")->GetComponent<platform::CanvasGroup>()->alpha, 0);
  TapTab(RoomEquipTypeID::None);
  EXPECT_TRUE(fold->State) << "and leaves it unfolded";
}

TEST_F(Room, TheFoldButtonSlidesThePanelDownAndBackUp) {
  Node* panel = At("Canvas/RoomUI/ItemPanel");
  const float open = panel->localPosition().y;
  // Two rounds, because a slide that ended a little off its start would add up and show in the
  // second.
  for (int round = 0; round < 2; ++round) {
    Tap(room::kFoldPath);
    // Gives the slide time to finish, so the height compared is the resting one and not a point on
    // the way.
    Wait(0.4);
    EXPECT_LT(panel->localPosition().y, open - 200) << "folding moves the panel down, round " << round;
    Tap(room::kFoldPath);
    Wait(0.4);
    EXPECT_NEAR(panel->localPosition().y, open, 1) << "and unfolding brings it back, round " << round;
  }
}

TEST_F(Room, TheWayBackLeavesTheRoomWhateverIsOpenInIt) {
  auto& back = EventManager::Instance().androidBack;
  Node* slots = At("Canvas/RoomUI/RoomSaves");
  // Leaving the room that SetUp opened gives a known start: no entries for the back key.
  // Everything counted afterwards comes from the steps of this test.
  Switch(room::kDressupButtonPath);
  ASSERT_TRUE(back.empty());
  Switch(room::kRoomButtonPath);
  Tap("Canvas/RoomUI/Rooms");
  ASSERT_TRUE(slots->activeSelf());
  // One entry belongs to the room and one to the open slot row. Leaving through the button must
  // drop both, or a later back key would act on a screen that is no longer shown.
  ASSERT_EQ(back.size(), 2u);
  Switch(room::kDressupButtonPath);
  EXPECT_FALSE(RoomSwitch::_instance->roomShown()) << "one tap on the way back leaves the room";
  EXPECT_TRUE(back.empty()) << "and takes the room's entries with it";
  Switch(room::kRoomButtonPath);
  EXPECT_FALSE(slots->activeSelf()) << "the slot row was closed on the way out";
  Key("Escape");
  EXPECT_FALSE(RoomSwitch::_instance->roomShown());
  EXPECT_TRUE(back.empty());
}

TEST_F(Room, EachScreenKeepsItsOwnTabLit) {
  auto lit = [&](const std::string& tab) {
    Node* slot = At(tab)->parent();
    SelectBGctr* highlight = SelectBGctr::Of(slot);
    // A tab is lit when its slot shows the highlight's selectBG sprite. A slot without a highlight
    // counts as unlit, and the check before && keeps the null pointer from being used.
    return highlight && slot->GetComponent<platform::Image>()->sprite == highlight->selectBG;
  };
  const std::string tops = "Canvas/ItemPanel/Tabs/Content/Tab_8/Button";
  EXPECT_TRUE(lit(room::TabPath(RoomEquipTypeID::None))) << "the friends' grid shows first, and its tab is lit";
  TapTab(RoomEquipTypeID::家具);
  EXPECT_TRUE(lit(room::TabPath(RoomEquipTypeID::家具)));
  EXPECT_FALSE(lit(room::TabPath(RoomEquipTypeID::None)));
  Switch(room::kDressupButtonPath);
  Tap(tops);
  EXPECT_TRUE(lit(tops));
  Switch(room::kRoomButtonPath);
  EXPECT_TRUE(lit(room::TabPath(RoomEquipTypeID::家具)));
  TapTab(RoomEquipTypeID::门窗);
  // Each screen changes tabs while the other is hidden, and both are checked on return. One
  // highlight shared between them would fail here.
  Switch(room::kDressupButtonPath);
  EXPECT_TRUE(lit(tops)) << "a room tab leaves the dress-up screen's tab lit";
  Switch(room::kRoomButtonPath);
  EXPECT_TRUE(lit(room::TabPath(RoomEquipTypeID::门窗)));
  EXPECT_FALSE(lit(room::TabPath(RoomEquipTypeID::家具)));
}

TEST_F(Room, TheRoomButtonSwitchesScreensAndReportsTheVisit) {
  EXPECT_TRUE(RoomSwitch::_instance->roomShown());
  EXPECT_FALSE(At("Stage")->activeSelf());
  Switch(room::kDressupButtonPath);
  EXPECT_FALSE(RoomSwitch::_instance->roomShown());
  EXPECT_TRUE(At("Stage")->activeSelf());
  EXPECT_FALSE(At(room::kRoomPath)->activeSelf());
  Switch(room::kRoomButtonPath);
  EXPECT_TRUE(RoomSwitch::_instance->roomShown());
  // The room has now been opened twice, once by SetUp and once above. Leaving it took the first
  // entry away, so there is one and not two.
  EXPECT_EQ(EventManager::Instance().androidBack.size(), 1u) << "one way back, however often the room opens";
  Key("Escape");
  EXPECT_FALSE(RoomSwitch::_instance->roomShown()) << "the back key leaves the room";
  // Each line of the file is searched for the event's name in its written form, and a match adds
  // one. The count has only a lower bound, so further visits in the log do no harm.
  std::ifstream in(platform::AnalyticsFile("events"));
  int visits = 0;
  for (std::string line; std::getline(in, line);)
    visits += line.find("\"event\": \"" + std::string(EventContent::Remain_Room) + "\"") != std::string::npos;
  EXPECT_GE(visits, 1);
}

TEST_F(Room, ADoubleTapOnEitherSwitchButtonSwitchesOnce) {
  // The two buttons share a spot: the second tap lands on the one the first tap brought.
  const platform::Rect r = At(room::kDressupButtonPath)->GetComponent<platform::RectTransform>()->screenRect();
  // Centre of the button, with y flipped because screenRect counts from the bottom.
  const float x = r.x + r.width / 2, y = float(options.screenHeight) - (r.y + r.height / 2);
  // Input is injected directly, so the frames between two taps are those asked for with Frames.
  auto tap = [&] {
    platform::Input::InjectMouseMove(x, y);
    platform::Input::InjectMouseButton(x, y, true);
    platform::Input::InjectMouseButton(x, y, false);
  };
  // Gap 0 queues both taps with no frame between them. The others put the second tap 1, 4 or 15
  // frames later, while the switch is still settling and must ignore it.
  for (int gap : {0, 1, 4, 15}) {
    SCOPED_TRACE(gap);
    // The room is open at the start, so the first pair of taps leaves it and the second returns.
    // Every gap thus ends where it began, and the next one starts from the same state.
    for (bool toRoom : {false, true}) {
      tap();
      if (gap > 0) Frames(gap);
      tap();
      Frames(2);
      EXPECT_EQ(RoomSwitch::_instance->roomShown(), toRoom);
      EXPECT_EQ(EventManager::Instance().androidBack.size(), toRoom ? 1u : 0u);
      // Without this wait the next pair would fall into the settling time and be ignored as well.
      Wait(RoomSwitch::kSwitchSettleSeconds);
    }
  }
  // Once the switch has settled, the next tap switches again.
  Switch(room::kDressupButtonPath);
  EXPECT_FALSE(RoomSwitch::_instance->roomShown());
}

TEST_F(Room, APictureForARemovedCharacterIsDropped) {
  EmptyRoom();
  platform::Files::CreateDirectory(platform::Files::DataPath() + "/BodyPng");
  platform::Picture pic(36, 64);
  // The file has to exist before the characters are placed, since placing them starts the load.
  // The 1 in its name matches the ratio set on the record.
  ASSERT_TRUE(platform::Capture::SavePNG(pic, DataManager::BodyPngIOPath() + "1.jpg"));
  auto character = std::make_shared<RoomJsonObject>();
  character->categoryId = RoomEquipTypeID::Body;
  character->ratio = 1;
  character->repeatLimit = 3;
  character->myScale = 0.5f;
  RoomItem* kept = Place(character);
  RoomItem* removed = Place(character);
  // Removed right after its placement, so its picture may arrive when there is no character left
  // to take it. The one that stays must still get its own.
  platform::Destroy(removed->node());
  // The file is read on a worker thread: give it real time, however busy the machine is.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Ends when no load is in flight or after 20 seconds, so a stuck load fails the checks below
  // instead of hanging the run. Frames keep running meanwhile, as the main loop would.
  while (platform::FileLoad::InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Script("frames 1\n");
  }
  // The worker may finish before its result has been handed over, so two more frames are run
  // before the sprite is read.
  Script("frames 2\n");
  ASSERT_NE(kept->MyImage()->sprite, nullptr);
  EXPECT_EQ(kept->MyImage()->sprite->name(), "body");
  EXPECT_EQ(At("Room/Body")->childCount(), 1);
}

}  // namespace
}  // namespace lumoria_test

namespace lumoria_test {
namespace {

// A slot preview container, as the save panel makes one: a child per placeable category.
Node* PreviewBox(Node* parent) {
  Node* box = parent->AddChild("Preview");
  for (RoomEquipTypeID c : {RoomEquipTypeID::家具, RoomEquipTypeID::门窗, RoomEquipTypeID::地毯, RoomEquipTypeID::灯饰,
                            RoomEquipTypeID::挂件, RoomEquipTypeID::物品, RoomEquipTypeID::Body})
    box->AddChild(EnumName(c));
  return box;
}

class RoomPreview : public RoomFixture {
 protected:
  RoomJsonObjectPtr At2(int id, float x, float y) {
    auto r = Record(id);
    r->xPos = x;
    r->yPos = y;
    return r;
  }
};

TEST_F(RoomPreview, DefaultWallAndFloorRecordsAreSkippedAndObjectsKeepTheirOrder) {
  Node* box = PreviewBox(platform::SceneManager::active()->CreateRoot("Slots"));
  auto blank = std::make_shared<RoomJsonObject>();  // a default wall or floor: every field zero
  EXPECT_EQ(room::RoomSaveImage(blank, box), nullptr);
  EXPECT_EQ(room::RoomSaveImage(Record(2001), box), nullptr) << "previews show no wall";
  // The counter starts below the sofa's stored order of 40. Showing the sofa must lift it to 40,
  // or the next object placed in the room could end up behind it.
  Store().LayerMaxIndex = 3;
  auto sofa = At2(2201, 1, -2);
  sofa->layerIndex = 40;
  Node* shown = room::RoomSaveImage(sofa, box);
  ASSERT_NE(shown, nullptr);
  auto* item = shown->GetComponent<RoomItem>();
  EXPECT_EQ(item->MyImage()->sortingOrder, 40);
  EXPECT_FLOAT_EQ(shown->localScale().x, 0.5f);
  EXPECT_EQ(shown->localPosition().x, 1);
  EXPECT_FLOAT_EQ(shown->localPosition().z, RoomItem::DepthOf(40));
  EXPECT_EQ(Store().LayerMaxIndex, 40) << "objects placed later still land in front";
  auto rug = Record(2401);
  ASSERT_NE(room::RoomSaveImage(rug, box), nullptr);
  // A preview follows the one-item rule of the room: the second carpet returns null, the container
  // still has one child, and that child now carries record 2402.
  EXPECT_EQ(room::RoomSaveImage(Record(2402), box), nullptr);
  EXPECT_EQ(box->Find(EnumName(RoomEquipTypeID::地毯))->childCount(), 1);
  EXPECT_EQ(box->Find(EnumName(RoomEquipTypeID::地毯))->GetChild(0)->GetComponent<RoomItem>()->myRoomJsonObject->dressupId,
            2402);
  // Clears the preview with the routine that empties the room, given another root. The children
  // are counted a frame later, when the removal is done.
  room::ClearRoomFunction(box);
  Script("frames 1\n");
  EXPECT_EQ(box->Find(EnumName(RoomEquipTypeID::家具))->childCount(), 0);
}

TEST_F(RoomPreview, APreviewNeverTakesTheRoomsSelection) {
  EmptyRoom();
  RoomItem* chair = Place(At2(2204, 0, 0));
  ASSERT_EQ(Store().CurrentRaySelect.get(), chair->node());
  Node* box = PreviewBox(platform::SceneManager::active()->CreateRoot("Slots"));
  Node* shown = room::RoomSaveImage(At2(2201, 1, -2), box);
  ASSERT_NE(shown, nullptr);
  // The selection is compared only after the new item has run some frames, so a selection made in
  // its first frame would show as well.
  Script("frames 2\n");
  EXPECT_EQ(Store().CurrentRaySelect.get(), chair->node()) << "the chair stays selected";
  EXPECT_FALSE(shown->GetComponent<RoomItem>()->GetState()) << "no frame in a slot's picture";
  // The real slot previews after start-up: none selected, none framed.
  for (RoomItem* item : room::PlacedObjects(At("RoomPreviews"))) EXPECT_FALSE(item->GetState());
  Vec3 start = chair->node()->localPosition();
  // The drag is the practical proof: it moves whatever is selected, so 100 pixels must shift the
  // chair by 0.5.
  DragFrom(EmptySpot(), 100, 0);
  EXPECT_NEAR(chair->node()->localPosition().x, start.x + 0.5f, 1e-4) << "a drag still moves the chair";
}

}  // namespace
}  // namespace lumoria_test
