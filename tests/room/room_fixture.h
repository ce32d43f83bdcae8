// The room of the real main scene, driven like a player: taps on tabs, cells and objects, drags on the
// screen (logical pixels, origin top-left, as scripts take them).
#pragma once
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/RoomJsonObject.h"
#include "platform/render/render.h"
#include "room/RoomPlacer.h"
#include "room/RoomScreen.h"
#include "shell/pieces/RoomItem.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {

class RoomFixture : public GameFixture {
 protected:
  void SetUp() override;
  void OpenRoom();
  // Taps the room button or the room's dress-up button and waits until the switch takes taps again.
  void Switch(const std::string& button);
  // Removes every object and waits the frame the removal takes.
  void EmptyRoom();
  std::vector<RoomItem*> Objects();
  // A copy of a catalogue record.
  RoomJsonObjectPtr Record(int id);
  // Places a record through the room's placing routine and runs its first frame.
  RoomItem* Place(const RoomJsonObjectPtr& record);
  // Screen point (top-left origin) of a world point.
  platform::Vec2 ScreenOf(platform::Vec3 world);
  void TapAt(platform::Vec2 screen);
  void TapWorld(platform::Vec3 world) { TapAt(ScreenOf(world)); }
  // Press at from, move by (dx, dy) screen pixels in steps, release.
  void DragFrom(platform::Vec2 from, float dx, float dy, int steps = 4);
  // A point of the room with no collider and no UI on it.
  platform::Vec2 EmptySpot();
  platform::Node* Corner(RoomItem* item, SpriteAngleType corner);
  static std::string N(float v) { return std::to_string(v); }
  DataManager& Store() { return DataManager::Instance(); }
};

}  // namespace lumoria_test
