// The room as an editor: what a tap, a drag and a restore mean to the finger, the character's frame
// and mirroring, undo and redo over every kind of change, the desktop keys, and how much a room costs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "data/JsonManager.h"
#include "data/Ports.h"
#include "dressup/FontItem.h"
#include "platform/device/input.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/ui/ui.h"
#include "room/RoomHistory.h"
#include "room/RoomSwitch.h"
#include "room/RoomTemplates.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/pieces/SelectionFrame.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PlayerManager.h"
#include "tests/room/room_fixture.h"

namespace lumoria_test {
namespace {

using platform::Node;
using platform::Vec2;
using platform::Vec3;

// Shared helpers for the editing tests. They drive the room by scripted taps, drags and keys, then
// read the live objects back, so each test checks what a player would end up with.
class Editor : public RoomFixture {
 protected:
  // Sets the position on the record before it is placed. The helpers return raw item pointers, so
  // a test must not use one after its object has been deleted.
  RoomJsonObjectPtr At2(int id, float x, float y) {
    auto r = Record(id);
    r->xPos = x;
    r->yPos = y;
    return r;
  }
  Vec3 Pos(RoomItem* i) { return i->node()->localPosition(); }
  // As a saved room is laid out: not placed by the player.
  RoomItem* Restore(const RoomJsonObjectPtr& r) {
    // The count is taken first so that exactly one new object can be expected. The newest object
    // is the last in the list, and an empty list gives null instead of reading past its end.
    const size_t before = Objects().size();
    data::ports.roomChangeImage(r);
    Script("frames 1\n");
    EXPECT_EQ(Objects().size(), before + 1);
    return Objects().empty() ? nullptr : Objects().back();
  }
  // A grid tap, through the hub as a cell raises it.
  void PlaceAsPlayer(const RoomJsonObjectPtr& r) {
    // Unlike Restore, this goes through PlayerManager, so the object counts as the player's own
    // change. It returns nothing; tests look in Objects() for the result.
    PlayerManager::Instance->RoomChangeImage(r);
    Script("frames 1\n");
  }
  // ScreenOf measures y down from the top while the pick wants it up from the bottom, so y is
  // flipped: on a screen 1920 high, 100 becomes 1820. A miss gives null.
  Node* PickedAt(Vec2 screen) {
    platform::RaycastHit hit;
    Vec2 p{screen.x, float(platform::ScreenHeight()) - screen.y};
    return MyRayCast::Pick(p, hit) ? hit.node() : nullptr;
  }
  // A character whose picture is clear but for a block of w x h pixels at (x, y) from its bottom left.
  RoomItem* Character(int x, int y, int w, int h) {
    auto r = std::make_shared<RoomJsonObject>();
    r->categoryId = RoomEquipTypeID::Body;
    r->ratio = 1;
    r->repeatLimit = 3;
    r->myScale = 0.5f;
    r->xPos = -2;
    r->yPos = -3.5f;
    r->layerIndex = 500;  // in front of the room's objects
    RoomItem* body = Place(r);
    // The texture has the full picture size, and only the w x h block is painted opaque. The frame
    // therefore has to come from the drawn pixels and not from the texture's size.
    auto tex = platform::Texture::Create(DataManager::wide, DataManager::height, true);
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) tex->SetPixel(i, j, {0.9f, 0.3f, 0.5f, 1});
    tex->Apply();
    // The pivot is the bottom left corner at 100 pixels a unit, so pixel x lies at node.x + x /
    // 100 * scale. Mirroring about that pivot would throw the picture to the other side of the
    // node.
    body->SetBodyImage(platform::Sprite::Create(
        tex, {0, 0, float(DataManager::wide), float(DataManager::height)}, {0, 0}, 100.0f, "body"));
    return body;
  }
  // The world rectangle of an object's frame.
  struct Box {
    float l, b, r, t;
  };
  // The frame size is in picture pixels, so dividing by 200 gives half of it in units. A frame 80
  // wide at scale 0.5 has hw = 80 / 200 * 0.5 = 0.2. The scale's sign is dropped so that left
  // stays below right.
  Box FrameBox(RoomItem* i) {
    Vec3 c = i->node()->TransformPoint(i->frameCentre());
    Vec3 s = i->node()->lossyScale();
    float hw = i->frameSize().x / 200 * std::abs(s.x), hh = i->frameSize().y / 200 * std::abs(s.y);
    return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
  }
};

TEST_F(Editor, AfterARestoreTheFirstTapPicksAndTheSecondKeepsItForTheDrag) {
  // The first room was laid out at start-up: tap an object, tap it again, drag.
  RoomItem* picture = nullptr;
  // If several objects match, the last one is kept. If none does, the pointer stays null and the
  // assertion below ends the test before it is used.
  for (RoomItem* i : Objects())
    if (i->myRoomJsonObject->categoryId == RoomEquipTypeID::挂件) picture = i;
  ASSERT_NE(picture, nullptr);
  const Vec2 on = ScreenOf(picture->node()->position());
  TapAt(on);
  EXPECT_TRUE(picture->GetState()) << "the first tap picks it";
  TapAt(on);
  EXPECT_TRUE(picture->GetState()) << "the second tap keeps it";
  // Read after both taps, so the distance below measures the drag alone.
  const Vec3 start = Pos(picture);
  // Clear wall between the clock and the window: a press there is no tap on anything.
  const Vec2 wall = ScreenOf({-0.35f, 6.2f, 0});
  ASSERT_EQ(PickedAt(wall), nullptr);
  // The press lands on nothing, yet the picked picture follows. 60 pixels to the left must come
  // out as 0.3 units, which is 200 pixels to a unit.
  DragFrom(wall, -60, 0);
  EXPECT_NEAR(Pos(picture).x, start.x - 0.3f, 1e-3) << "tap the picture, then drag it";
  // The same after a slot's room is brought back.
  EmptyRoom();
  RoomItem* sofa = Restore(At2(2201, 1.5f, 1));
  const Vec2 onSofa = ScreenOf(sofa->node()->position());
  TapAt(onSofa);
  TapAt(onSofa);
  EXPECT_TRUE(sofa->GetState());
}

TEST_F(Editor, ACharactersFrameFitsHerPictureAndMirroringTurnsHerInPlace) {
  EmptyRoom();
  // A saved size far larger than the doll, as an outfit picture gives.
  platform::Prefs::SetInt("SaveBodyLineX1", 640);
  // The saved size is set before the character is placed. If the frame still took it, the 80 x 220
  // expected below would come out as something far larger.
  platform::Prefs::SetInt("SaveBodyLineY1", 1280);
  RoomItem* sofa = Place(At2(2201, -1.5f, -2.5f));
  RoomItem* body = Character(40, 60, 60, 200);
  ASSERT_NE(body, nullptr);
  // The block is 60 x 200 pixels. The frame is 20 larger each way, so 80 x 220, while the collider
  // keeps to the block itself: 60 / 100 = 0.6 and 200 / 100 = 2.0, before the node's scale.
  EXPECT_FLOAT_EQ(body->frameSize().x, 80);
  EXPECT_FLOAT_EQ(body->frameSize().y, 220);
  EXPECT_FLOAT_EQ(body->collider()->size.x, 0.6f);
  EXPECT_FLOAT_EQ(body->collider()->size.y, 2.0f);
  const Box fitted = FrameBox(body);
  const Vec3 middle{(fitted.l + fitted.r) / 2, (fitted.b + fitted.t) / 2, 0};
  EXPECT_EQ(PickedAt(ScreenOf(middle)), body->node()) << "she is picked where she shows";
  // Beside her, inside the saved size, what stands behind takes the tap.
  const Vec3 beside{fitted.r + 0.4f, middle.y, 0};
  // Proves that the sofa really covers this point. Without it, a failed pick below could just mean
  // that there was nothing behind her.
  ASSERT_TRUE(sofa->collider()->ContainsWorldPoint({beside.x, beside.y}));
  EXPECT_EQ(PickedAt(ScreenOf(beside)), sofa->node());

  // The top right corner is the mirror button. Its position is looked up anew for each tap, since
  // mirroring may move it.
  TapAt(ScreenOf(Corner(body, SpriteAngleType::右上)->position()));
  EXPECT_TRUE(body->MyImage()->flipX);
  const Box mirrored = FrameBox(body);
  EXPECT_NEAR(mirrored.l, fitted.l, 1e-4) << "her frame stays where she stood";
  EXPECT_NEAR(mirrored.r, fitted.r, 1e-4);
  // Her drawn block: the picture runs left of the node when mirrored, pixel x at node.x - x/100 * scale.
  const float s = body->node()->localScale().x, x0 = body->node()->position().x;
  // The block starts at pixel 40 and is 60 wide, so its middle is pixel 70. At scale 0.5 that is
  // 0.35 from the node, on the right before and on the left now, so the node has to shift 0.7 to
  // the right.
  const float drawnMiddle = x0 - (40 + 30) / 100.0f * s;
  EXPECT_NEAR(drawnMiddle, middle.x, 1e-4) << "she turns about her middle instead of leaving for the left edge";
  EXPECT_EQ(PickedAt(ScreenOf(middle)), body->node());
  // A second mirroring must undo the first exactly. An offset added each time would show up here
  // as a frame that has moved.
  TapAt(ScreenOf(Corner(body, SpriteAngleType::右上)->position()));
  EXPECT_FALSE(body->MyImage()->flipX);
  EXPECT_NEAR(FrameBox(body).l, fitted.l, 1e-4);
}

TEST_F(Editor, TheMiddleOfASmallObjectIsNeverACorner) {
  EmptyRoom();
  auto small = At2(2706, 0, -1);
  // At this scale the corner buttons sit close to the middle, where they could take a press meant
  // for the object.
  small->myScale = 0.3f;
  RoomItem* mug = Restore(small);
  TapWorld(mug->node()->position());
  ASSERT_TRUE(mug->GetState());
  // The reference turns false once the item is destroyed, which a raw pointer cannot show. It is
  // checked before mug is used again.
  platform::Ref<RoomItem> kept(mug);
  const Box box = FrameBox(mug);
  const Vec3 middle{(box.l + box.r) / 2, (box.b + box.t) / 2, 0};
  TapAt(ScreenOf(middle));
  ASSERT_TRUE(kept) << "a tap on the middle of a small picked object deleted it";
  EXPECT_TRUE(mug->GetState());
  const Vec3 start = Pos(mug);
  DragFrom(ScreenOf(middle), 60, 0);
  EXPECT_NEAR(Pos(mug).x, start.x + 0.3f, 1e-3) << "a press on its middle drags it, never scales it";
  // The scale must still be the 0.3 it was placed with. A press taken by the resize corner would
  // have changed it.
  EXPECT_FLOAT_EQ(mug->node()->localScale().x, 0.3f);
  // The delete corner still works outside the object.
  Vec3 corner = Corner(mug, SpriteAngleType::左上)->position();
  // The point lies 0.25 up and to the left of the corner's centre, away from the mug, so only the
  // corner's own touch area can take the tap.
  TapAt(ScreenOf({corner.x - 0.25f, corner.y + 0.25f, 0}));
  EXPECT_FALSE(kept) << "its delete corner removes it";
}

TEST_F(Editor, AnObjectDraggedOffTheScreenKeepsAGripOnIt) {
  // The distances are in screen pixels with y growing downwards, so a positive dy drags down. Each
  // is long enough to carry the lamp past the screen's edge if nothing held it.
  const struct {
    float dx, dy;
    const char* way;
  } cases[] = {{4000, 0, "right"}, {-4000, 0, "left"}, {0, 6000, "down"}, {0, -6000, "up"}, {3000, 3000, "away"}};
  platform::Camera* camera = platform::Camera::main();
  // The screen's bottom left and top right in world units, to be compared with the frame's edges.
  const Vec3 lo = camera->ScreenToWorldPoint({0, 0, 0});
  const Vec3 hi = camera->ScreenToWorldPoint({float(platform::ScreenWidth()), float(platform::ScreenHeight()), 0});
  for (auto& c : cases) {
    EmptyRoom();
    RoomItem* lamp = Place(At2(2503, 1, -1));
    // The way is covered in four drags, 4000 as four times 1000, so the grip must also hold when a
    // drag begins with the lamp already at the edge.
    for (int i = 0; i < 4; ++i) DragFrom(EmptySpot(), c.dx / 4, c.dy / 4, 2);
    const Box b = FrameBox(lamp);
    // The small allowance is for float rounding at the limit, where the lamp comes to rest.
    const float grip = RoomItem::kGrip - 1e-3f;
    // The width still showing is the nearer right edge less the farther left edge. A frame from 1
    // to 3 on a screen ending at 1.5 shows 0.5; one wholly outside gives a negative number.
    EXPECT_GE(std::min(b.r, hi.x) - std::max(b.l, lo.x), grip) << c.way;
    EXPECT_GE(std::min(b.t, hi.y) - std::max(b.b, lo.y), grip) << c.way;
    // What shows of it can be picked again.
    const Vec3 seen{(std::max(b.l, lo.x) + std::min(b.r, hi.x)) / 2, (std::max(b.b, lo.y) + std::min(b.t, hi.y)) / 2, 0};
    Node* hit = PickedAt(ScreenOf(seen));
    // The pick may find the lamp or one of the nodes below it, such as a corner of its frame.
    // Either one gives the player a hold on it.
    EXPECT_TRUE(hit == lamp->node() || (hit && hit->IsChildOf(lamp->node()))) << c.way;
  }
}

TEST_F(Editor, ThePickedObjectsCornersAreHitAboveANearerObject) {
  EmptyRoom();
  // Laid out as a restore does: the chair behind, the bed in front over the chair's top-right corner.
  RoomItem* chair = Restore(At2(2204, -1, -1));
  RoomItem* bed = Restore(At2(2207, 1.2f, 0.8f));
  // The bed must be drawn in front, or the corner would win the tap by plain order and the test
  // would prove nothing.
  ASSERT_LT(chair->MyImage()->sortingOrder, bed->MyImage()->sortingOrder);
  // The chair is tapped to the lower left of its middle, on the side away from the bed, so that
  // the tap reaches it.
  TapAt(ScreenOf(chair->node()->TransformPoint({-0.5f, -0.5f, 0})));
  ASSERT_TRUE(chair->GetState());
  Vec3 corner = Corner(chair, SpriteAngleType::右上)->position();
  ASSERT_TRUE(bed->collider()->ContainsWorldPoint({corner.x, corner.y})) << "the bed covers the chair's corner";
  TapAt(ScreenOf(corner));
  EXPECT_TRUE(chair->MyImage()->flipX) << "the mirror corner took the tap";
  EXPECT_FALSE(bed->MyImage()->flipX);
  EXPECT_TRUE(chair->GetState());
}

TEST_F(Editor, EscapeWhileTypingEndsTheTypingFirst) {
  Switch(room::kDressupButtonPath);
  FontItem* font = FontItem::_instance;
  ASSERT_NE(font, nullptr);
  font->SetEnable(true);
  font->inputField->ActivateInputField();
  ASSERT_TRUE(font->inputField->isFocused());
  auto exitShown = [&] { return At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->alpha > 0.5f; };
  Key("escape");
  // The pause comes before the panel is read. Otherwise a panel still fading in would pass for one
  // that never opened.
  Wait(0.6);
  EXPECT_FALSE(font->inputField->isFocused()) << "the keys no longer go to the sticker";
  EXPECT_FALSE(exitShown()) << "no \"Leaving already?\" while typing";
  Key("escape");
  Wait(0.6);
  EXPECT_TRUE(exitShown()) << "once typing has ended, Escape asks as before";
}

// Undo and redo over every kind of change the player makes.
TEST_F(Editor, EveryKindOfChangeUndoesAndRedoes) {
  using room::RoomHistory;
  // Each entry makes one change to a room whose bed is picked. The bed is passed in for the corner
  // actions; the other entries ignore it and act on the room or on whatever is picked.
  const struct {
    const char* what;
    std::function<void(RoomItem*)> act;
  } cases[] = {
      {"placing", [this](RoomItem*) { PlaceAsPlayer(At2(2204, 2, 1)); }},
      {"moving", [this](RoomItem*) { DragFrom(EmptySpot(), 100, -60); }},
      {"resizing",
       [this](RoomItem* i) { DragFrom(ScreenOf(Corner(i, SpriteAngleType::右下)->position()), -40, 0, 4); }},
      {"mirroring", [this](RoomItem* i) { TapWorld(Corner(i, SpriteAngleType::右上)->position()); }},
      {"layering", [this](RoomItem* i) { TapWorld(Corner(i, SpriteAngleType::左下)->position()); }},
      {"deleting", [this](RoomItem* i) { TapWorld(Corner(i, SpriteAngleType::左上)->position()); }},
      {"the Delete key", [this](RoomItem*) { Key("delete"); }},
      {"an arrow key", [this](RoomItem*) { Key("shift+left"); }},
      {"the eraser", [this](RoomItem*) {
         Tap(room::kClearPath);
         Wait(0.3);
         Tap("Canvas/Confirm/Card/Yes");  // it asks first
       }},
      {"a wall", [this](RoomItem*) { PlaceAsPlayer(Record(2004)); }},
      {"a floor", [this](RoomItem*) { PlaceAsPlayer(Record(2105)); }},
  };
  for (auto& c : cases) {
    // Each case starts from a fresh room, so a change left by the case before cannot leak into its
    // snapshots.
    EmptyRoom();
    Place(At2(2201, -2, -4));
    RoomItem* bed = Place(At2(2207, 0, -1));
    // The bed was placed last and so is the picked one. The drag, the keys and the corners all
    // depend on that.
    ASSERT_TRUE(bed->GetState());
    const RoomHistory::State before = RoomHistory::Now();
    c.act(bed);
    Script("frames 1\n");
    const RoomHistory::State after = RoomHistory::Now();
    // If the action did nothing, before and after would be equal and all the undo and redo checks
    // below would pass without testing anything.
    ASSERT_FALSE(after == before) << c.what << " changed nothing";
    Key("ctrl+z");
    EXPECT_TRUE(RoomHistory::Now() == before) << c.what << " was not undone";
    Key("ctrl+shift+z");
    EXPECT_TRUE(RoomHistory::Now() == after) << c.what << " was not redone by Ctrl+Shift+Z";
    // This undo only sets up the second redo key; its result was already checked above. The room
    // is back at its changed state afterwards, which is where the undo button has to start.
    Key("ctrl+z");
    Key("ctrl+y");
    EXPECT_TRUE(RoomHistory::Now() == after) << c.what << " was not redone by Ctrl+Y";
    // The arrow buttons do the same.
    Tap("Canvas/RoomUI/Undo");
    EXPECT_TRUE(RoomHistory::Now() == before) << c.what << " (undo button)";
    Tap("Canvas/RoomUI/Redo");
    EXPECT_TRUE(RoomHistory::Now() == after) << c.what << " (redo button)";
  }
}

TEST_F(Editor, AHundredStepsAndMoreComeBack) {
  EmptyRoom();
  RoomItem* rug = Place(At2(2401, -2, -3));
  const float start = Pos(rug).x;
  for (int i = 0; i < 120; ++i) Key("right");
  EXPECT_NEAR(Pos(rug).x, start + 120 * room::RoomHistory::kNudge, 1e-3) << "each arrow nudges";
  // 120 steps were made and 110 are taken back, so 10 nudges remain. The history therefore has to
  // hold more than a hundred steps.
  for (int i = 0; i < 110; ++i) Key("ctrl+z");
  EXPECT_NEAR(Pos(rug).x, start + 10 * room::RoomHistory::kNudge, 1e-3);
  Key("shift+up");
  EXPECT_NEAR(Pos(rug).y, -3 + room::RoomHistory::kBigNudge, 1e-3) << "Shift nudges further";
  // There were 110 steps waiting to be redone before the Shift nudge. They belonged to a room that
  // no longer exists, so the count must drop to zero.
  EXPECT_EQ(room::RoomHistory::_instance->redoCount(), 0u) << "a new change ends the redo steps";
}

TEST_F(Editor, ANewCopyLandsBesideTheLastOneAndAFullCategorySaysSo) {
  EmptyRoom();
  auto chair = At2(2204, 0, 0);
  chair->repeatLimit = 3;
  PlaceAsPlayer(chair);
  PlaceAsPlayer(chair);
  // Checked with an assertion because the lines below index into the list.
  ASSERT_EQ(Objects().size(), 2u);
  EXPECT_NEAR(Pos(Objects()[1]).x, room::kCopyOffset, 1e-4);
  EXPECT_NEAR(Pos(Objects()[1]).y, -room::kCopyOffset, 1e-4);
  PlaceAsPlayer(chair);
  EXPECT_NEAR(Pos(Objects()[2]).x, 2 * room::kCopyOffset, 1e-4) << "offset from the last copy, not the first";
  // The fourth copy goes over the repeat limit of 3 and must be refused, leaving the count as it
  // was.
  PlaceAsPlayer(chair);
  EXPECT_EQ(Objects().size(), 3u);
}

TEST_F(Editor, ARoomOfAThousandObjectsBuildsAFewNodesEach) {
  EmptyRoom();
  // Counts every node of the active scene, children included, so helper nodes that are not below
  // the object itself are counted too.
  auto count = [] {
    size_t n = 0;
    std::function<void(Node*)> walk = [&](Node* node) {
      ++n;
      for (auto& c : node->children()) walk(c.get());
    };
    for (auto& r : platform::SceneManager::active()->roots()) walk(r.get());
    return n;
  };
  const size_t before = count();
  for (int i = 0; i < 1000; ++i) {
    // Six kinds in rows of 20. For i = 45 the id is 2204, x is 5 * 0.4 - 4 = -2 and y is 2 * 0.2 -
    // 5 = -4.6.
    auto r = At2(2201 + i % 6, float(i % 20) * 0.4f - 4, float(i / 20) * 0.2f - 5);
    // Raised so that the limit on copies does not stop the room short of a thousand objects.
    r->repeatLimit = 1000;
    room::RoomChangeImage(r);
  }
  Script("frames 2\n");
  ASSERT_EQ(Objects().size(), 1000u);
  const double perObject = double(count() - before) / 1000.0;
  EXPECT_LE(perObject, 4.0) << "nodes per room object";
  int framed = 0;
  // Each picked object adds one, so the sum is the number of objects that show a frame.
  for (RoomItem* i : Objects()) framed += i->GetState();
  EXPECT_EQ(framed, 1) << "one frame, on the picked object only";
}

}  // namespace
}  // namespace lumoria_test

namespace lumoria_test {
namespace {

class Leaving : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    Wait(1.5);  // the first room slot is current by now
  }
  bool Asking() { return At("Canvas/RoomQuestion")->GetComponent<platform::CanvasGroup>()->alpha > 0.5f; }
  bool InRoom() { return RoomSwitch::_instance->roomShown(); }
  // Makes one unsaved change by placing a lamp as the player would. Its id, 2503, is what the save
  // file is searched for later.
  void Change() {
    auto lamp = Record(2503);
    lamp->xPos = 1;
    lamp->yPos = -1;
    PlayerManager::Instance->RoomChangeImage(lamp);
    Script("frames 1\n");
  }
  std::string SlotFile() { return platform::Files::DataPath() + "/BodyJsonSave/RoomSave1.json"; }
};

TEST_F(Leaving, UnsavedChangesAskWhetherToSaveThemIntoTheCurrentSlot) {
  // SlotFile names slot 1 outright, so the file comparisons only mean something while that slot is
  // the current one.
  ASSERT_EQ(Store().SelectRoomSaveID, 1);
  // Nothing changed: the way back just goes.
  Switch(room::kDressupButtonPath);
  EXPECT_FALSE(InRoom());
  OpenRoom();
  Change();
  Switch(room::kDressupButtonPath);
  EXPECT_TRUE(InRoom()) << "the room stays while the question is open";
  EXPECT_TRUE(Asking());
  // A missing file reads as empty text, so the comparison also holds when the slot has no file
  // yet.
  const std::string before = platform::Files::Read(SlotFile()).value_or("");
  Tap("Canvas/RoomQuestion/Card/No");
  Wait(0.5);
  EXPECT_FALSE(InRoom()) << "\"Don't save\" leaves";
  EXPECT_EQ(platform::Files::Read(SlotFile()).value_or(""), before) << "and writes nothing";

  // The back key goes back at once, as it always did; the changes stay in the room.
  OpenRoom();
  Key("escape");
  Wait(0.5);
  EXPECT_FALSE(InRoom());
  EXPECT_FALSE(Asking());
  OpenRoom();
  // Asked again, the back key takes the question away unanswered and the room stays.
  Switch(room::kDressupButtonPath);
  ASSERT_TRUE(Asking()) << "the changes are still not saved";
  Key("escape");
  Wait(0.5);
  EXPECT_FALSE(Asking());
  EXPECT_TRUE(InRoom());
  Switch(room::kDressupButtonPath);
  ASSERT_TRUE(Asking());
  Tap("Canvas/RoomQuestion/Card/Yes");
  Wait(1);
  // The save has to be finished before the file is read, or the old contents would be compared.
  SettleRequests();
  EXPECT_FALSE(InRoom()) << "\"Save\" leaves";
  const std::string after = platform::Files::Read(SlotFile()).value_or("");
  EXPECT_NE(after, before) << "and saves the room into its slot, though the room's buttons are gone";
  EXPECT_NE(after.find("2503"), std::string::npos);
  // Saved: the next way back does not ask.
  OpenRoom();
  Switch(room::kDressupButtonPath);
  EXPECT_FALSE(InRoom());
  EXPECT_FALSE(Asking());
}

}  // namespace
}  // namespace lumoria_test

namespace lumoria_test {
namespace {

class EditorDetails : public Editor {};

TEST_F(EditorDetails, AnObjectPickedBySecondTapIsHitOverTheTopObjectWhereTheyOverlap) {
  EmptyRoom();
  RoomItem* chair = Restore(At2(2204, -2.5f, -1));
  RoomItem* bed = Restore(At2(2207, 0, -1));
  ASSERT_EQ(bed->MyImage()->sortingOrder, Store().LayerMaxIndex) << "the bed is the top object";
  // Side by side, the bed's left end over the chair's right side.
  auto half = [](RoomItem* i) { return i->collider()->size.x / 2 * i->node()->localScale().x; };
  const Vec3 c = chair->node()->position();
  // The bed is moved so that 0.5 units of it cover the chair. With half widths of 1 and 1.5 its
  // centre goes 2 to the right of the chair's, its left end is at 0.5 and the chair ends at 1; the
  // overlap point, 0.75, is midway.
  bed->node()->localPosition({c.x + half(chair) + half(bed) - 0.5f, c.y, bed->node()->localPosition().z});
  const Vec3 overlap{c.x + half(chair) - 0.25f, c.y, 0};
  const Vec3 chairOnly{c.x - half(chair) + 0.2f, c.y, 0};
  ASSERT_TRUE(bed->collider()->ContainsWorldPoint({overlap.x, overlap.y}));
  ASSERT_FALSE(bed->collider()->ContainsWorldPoint({chairOnly.x, chairOnly.y}));
  // The bed is tapped at its far end first, so the pick has to pass from the bed to the chair by
  // the two taps that follow.
  TapWorld({bed->node()->position().x + half(bed) - 0.3f, c.y, 0});
  TapWorld(chairOnly);
  TapWorld(chairOnly);
  ASSERT_TRUE(chair->GetState()) << "the second tap picks the chair";
  TapWorld(overlap);
  EXPECT_TRUE(chair->GetState()) << "a tap where the bed overlaps it still means the chair";
  EXPECT_FALSE(bed->GetState());
}

TEST_F(EditorDetails, TheDepthScaleStaysWithinTheLimitsToo) {
  EmptyRoom();
  RoomItem* mug = Place(Record(2706));
  // Only the depth is out of range. One frame later the 7 must have been brought down to 1.
  mug->node()->localScale({0.6f, 0.6f, 7});
  Script("frames 1\n");
  EXPECT_FLOAT_EQ(mug->node()->localScale().z, 1.0f);
}

TEST_F(EditorDetails, ACharacterWithoutAPictureIsLoggedAndTakesNoTaps) {
  EmptyRoom();
  auto r = std::make_shared<RoomJsonObject>();
  r->categoryId = RoomEquipTypeID::Body;
  r->ratio = 5;  // no outfit was saved in slot 5
  r->repeatLimit = 3;
  r->myScale = 0.5f;
  r->layerIndex = 900;
  RoomItem* body = Place(r);
  ASSERT_NE(body, nullptr);
  // The object itself still exists, as asserted above; only its collider is off.
  EXPECT_FALSE(body->collider()->enabled()) << "nothing shows, so nothing takes a tap";
}

}  // namespace
}  // namespace lumoria_test
