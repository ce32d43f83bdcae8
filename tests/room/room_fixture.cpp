/*
 * Drives the room scene for the tests. Gestures are built as script text and run through the base
 * fixture's Script, while placing and clearing call the room's routines directly and then run one
 * frame, so deferred work is done before a test looks at the result. Screen points count y from
 * the top, so what ScreenOf returns can go straight into TapAt and DragFrom.
 */
#include "tests/room/room_fixture.h"

#include <cmath>

#include "room/RoomSwitch.h"
#include "shell/pieces/SelectionFrame.h"

namespace lumoria_test {

using platform::Vec2;
using platform::Vec3;

void RoomFixture::SetUp() {
  GameFixture::SetUp();
  Boot();
  OpenRoom();
}

void RoomFixture::OpenRoom() {
  Switch(room::kRoomButtonPath);
}

void RoomFixture::Switch(const std::string& button) {
  Tap(button);
  Wait(RoomSwitch::kSwitchSettleSeconds);
}

void RoomFixture::EmptyRoom() {
  room::ClearRoomFunction(room::RoomTransform());
  Script("frames 1\n");
}

std::vector<RoomItem*> RoomFixture::Objects() {
  return room::PlacedObjects(room::RoomTransform());
}

RoomJsonObjectPtr RoomFixture::Record(int id) {
  // An unknown id fails the test but still yields a blank record, so the caller has no null to
  // dereference.
  auto* r = Store().RoomJson().TryGet(id);
  EXPECT_NE(r, nullptr) << "no room item " << id;
  return r ? (*r)->Clone() : std::make_shared<RoomJsonObject>();
}

RoomItem* RoomFixture::Place(const RoomJsonObjectPtr& record) {
  platform::Node* n = room::RoomChangeImage(record);
  Script("frames 1\n");
  return n ? n->GetComponent<RoomItem>() : nullptr;
}

Vec2 RoomFixture::ScreenOf(Vec3 world) {
  // Whole pixels, as the pointer reports them.
  Vec3 s = platform::Camera::main()->WorldToScreenPoint(world);
  // The camera counts y from the bottom: on a screen 800 high, 300 becomes 500.
  return {std::round(s.x), std::round(float(platform::ScreenHeight()) - s.y)};
}

void RoomFixture::TapAt(Vec2 p) {
  Script("tap-at " + N(p.x) + " " + N(p.y) + "\nframes 1\n");
}

void RoomFixture::DragFrom(Vec2 from, float dx, float dy, int steps) {
  std::string s = "press " + N(from.x) + " " + N(from.y) + "\n";
  for (int i = 1; i <= steps; ++i)
    s += "move " + N(from.x + dx * i / steps) + " " + N(from.y + dy * i / steps) + "\n";
  s += "release " + N(from.x + dx) + " " + N(from.y + dy) + "\nframes 1\n";
  Script(s);
}

Vec2 RoomFixture::EmptySpot() {
  // Left of the middle of the wall, clear of the tool buttons and the item panel.
  return ScreenOf({-2.5f, 0.5f, 0});
}

platform::Node* RoomFixture::Corner(RoomItem* item, SpriteAngleType corner) {
  return CornerOf(*item, corner);
}

}  // namespace lumoria_test
