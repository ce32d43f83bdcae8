// Mouse as touch 0, keys, ray casts through the camera and pointer events on colliders.
#include "platform/device/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/physics.h"
#include "platform/render/render.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Gives each test a scene with one root, under which boxes and listening components are placed.
class InputTest : public lumoria_test::EngineFixture {
 protected:
  Node* world = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) { world = s.CreateRoot("World"); });
  }
  // Adds a child of the world root at pos and returns its collider; tests reach the node through
  // it. The size is in the node's own units, so a later scale or turn of the node applies to it.
  BoxCollider* Box(const std::string& name, Vec3 pos, Vec3 size) {
    Node* n = world->AddChild(name);
    n->localPosition(pos);
    auto* c = n->AddComponent<BoxCollider>();
    c->size = size;
    return c;
  }
};

// Records what the frame saw of touch 0 and the keys.
struct Probe : Component {
  std::vector<std::string> log;
  void Update() override {
    // The order of these checks is the order of entries within one frame: button, touch, then
    // keys. The tests compare whole lists, so moving a check changes what they expect.
    if (Input::GetMouseButtonDown(0)) log.push_back("down");
    if (Input::GetMouseButtonUp(0)) log.push_back("up");
    if (Input::touchCount() > 0) {
      // The movement is cut to whole pixels, which loses nothing for the whole-number moves
      // injected here.
      Touch t = Input::GetTouch(0);
      log.push_back("touch " + std::to_string(t.fingerId) + " " + std::to_string(int(t.deltaPosition.x)) +
                    "," + std::to_string(int(t.deltaPosition.y)));
    }
    if (Input::GetKeyDown(KeyCode::Escape)) log.push_back("back");
    if (Input::GetKeyDown(KeyCode::Space)) log.push_back("space");
  }
};

TEST_F(InputTest, MouseActsAsTouchZeroWithMovementSincePreviousFrame) {
  auto* probe = world->AddComponent<Probe>();
  // Moving there a frame before the press gives the press a previous position to be measured from,
  // so its first movement is 0,0.
  Input::InjectMouseMove(100, 100);
  Frames(1);
  Input::InjectMouseButton(100, 100, true);
  Frames(1);
  EXPECT_EQ(Input::mousePosition().x, 100);
  // Injected points count from the top, so 100 comes back as 1820.
  EXPECT_EQ(Input::mousePosition().y, 1920 - 100) << "screen points count from the bottom";
  // From (100, 100) to (130, 80) is 30 to the right and 20 up. With y counted upwards that is
  // logged as 30,20.
  Input::InjectMouseMove(130, 80);  // right and up
  Frames(1);
  Frames(1);  // held still
  // A press and release queued together still show as two frames.
  Input::InjectMouseButton(130, 80, false);
  Input::InjectMouseButton(130, 80, true);
  Frames(2);
  Input::InjectMouseButton(130, 80, false);
  // The touch is still counted in the frame of its release, which logs "up" and "touch 0 0,0". The
  // second frame adds nothing, which shows that the touch is gone.
  Frames(2);
  std::vector<std::string> want = {"down", "touch 0 0,0", "touch 0 30,20", "touch 0 0,0",
                                   "up",   "touch 0 0,0", "down",          "touch 0 0,0",
                                   "up",   "touch 0 0,0"};
  EXPECT_EQ(probe->log, want);
}

TEST_F(InputTest, KeysGoDownForOneFrame) {
  auto* probe = world->AddComponent<Probe>();
  Input::InjectKey(KeyCode::Escape, true);
  Frames(1);
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // The key is still held in this second frame, yet "back" is expected in the log only once.
  Frames(1);
  Input::InjectKey(KeyCode::Escape, false);
  // A release and a press of different keys can share a frame, so one frame is enough for both.
  Input::InjectKey(KeyCode::Space, true);
  Frames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(probe->log, (std::vector<std::string>{"back", "space"}));
  EXPECT_EQ(Input::KeyFromName("Escape"), KeyCode::Escape);
  EXPECT_EQ(Input::KeyFromName("nonsense"), KeyCode::None);
}

TEST_F(InputTest, TypedTextArrivesWholeInPiecesEvenWhenItsLastCharacterIsCut) {
  // Longer than one platform text event; the last character is cut after its first byte. (Reading
  // past the end here shows in sanitizer builds.)
  std::string typed = std::string(40, 'a') + "\xC3\xA9\xE6\x97\xA5\xF0";
  // Drops spare capacity, so that a read past the 46 bytes leaves the allocation and a sanitizer
  // can notice it.
  typed.shrink_to_fit();
  Input::InjectText(typed);
  Frames(1);
  EXPECT_EQ(Input::inputString(), typed);
}

// Text and the keys that edit it, typed faster than frames come: each frame holds them in typing order.
TEST_F(InputTest, TextAndItsEditingKeysKeepTheirOrderAcrossFrames) {
  struct Typist : Component {
    std::string edited;
    void Update() override {
      // Text is applied before the keys, so a frame holding both must mean that the text was typed
      // first. If "c" came in the same frame as Backspace, "abc" would lose the "c" and not the
      // "b".
      edited += Input::inputString();
      if (Input::GetKeyDown(KeyCode::Backspace) && !edited.empty()) edited.pop_back();
      if (Input::GetKeyDown(KeyCode::Return)) edited += "|";
    }
  };
  auto* typist = world->AddComponent<Typist>();
  Input::InjectText("ab");
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectKey(KeyCode::Backspace, false);
  Input::InjectText("c");
  Input::InjectKey(KeyCode::Return, true);
  Input::InjectText("d");
  // Leaves room for the queue to spread out. The text goes "ab", "a", "ac", "ac|" and ends as
  // "ac|d".
  Frames(5);
  EXPECT_EQ(typist->edited, "ac|d");
}

// Keeps one entry per call, so a repeated pause or resume would show as an extra element.
struct PauseLog : Component {
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST_F(InputTest, OnlyMinimizingPausesAndOnlyAReturnFromItResumes) {
  auto* log = world->AddComponent<PauseLog>();
  // Goes through SDL's own queue, as a real window event would. SDL copies the event, so the local
  // may end with the call.
  auto send = [](Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  };
  send(SDL_WINDOWEVENT_MAXIMIZED);
  send(SDL_WINDOWEVENT_RESTORED);  // un-maximized: never paused
  Frames(1);
  EXPECT_TRUE(log->pauses.empty());
  send(SDL_WINDOWEVENT_MINIMIZED);
  // Minimized twice, but only one pause is expected; likewise the restored and shown events below
  // make one resume.
  send(SDL_WINDOWEVENT_MINIMIZED);
  Frames(1);
  send(SDL_WINDOWEVENT_RESTORED);
  send(SDL_WINDOWEVENT_SHOWN);
  Frames(1);
  EXPECT_EQ(log->pauses, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, RayCastPicksTheNearestOfOverlappingColliders) {
  // The boxes span x from -1 to 1 (far), 0 to 1 (near) and 2.5 to 3.5 (beside). At 100 pixels a
  // unit, screen x 590 is 0.5 and hits the first two, while 460 is -0.8 and hits only far.
  auto* far = Box("far", {0, 0, 0}, {2, 2, 0});
  auto* near = Box("near", {0.5f, 0, -2}, {1, 1, 0});
  auto* beside = Box("beside", {3, 0, -5}, {1, 1, 0});
  RaycastHit hit;
  // World (0.5, 0) is the screen centre moved right by 50 pixels.
  ASSERT_TRUE(Physics::Raycast(ScreenPointToRay({590, 960}), hit));
  EXPECT_EQ(hit.collider, near) << "more negative z is nearer";
  ASSERT_TRUE(Physics::Raycast(ScreenPointToRay({460, 960}), hit));
  EXPECT_EQ(hit.collider, far) << "only the far box is under this point";
  EXPECT_FALSE(Physics::Raycast(ScreenPointToRay({540, 1500}), hit));
  EXPECT_EQ(Physics::RaycastAll(ScreenPointToRay({590, 960})).size(), 2u);
  // A disabled collider no longer takes part, so the same ray now reaches the box behind it.
  near->enabled(false);
  ASSERT_TRUE(Physics::Raycast(ScreenPointToRay({590, 960}), hit));
  EXPECT_EQ(hit.collider, far);
  // A turned and scaled node turns its box.
  beside->node()->localEulerAngles({0, 0, 45});
  beside->node()->localScale({2, 2, 1});
  // The scaled box is a 2 x 2 square standing on a corner, reaching about 1.41 from its centre
  // along each axis. So 1.3 straight up is inside, while 0.9 across and 0.9 up is outside, though
  // an unturned square would hold it.
  EXPECT_TRUE(beside->ContainsWorldPoint({3, 1.3f}));
  EXPECT_FALSE(beside->ContainsWorldPoint({3.9f, 0.9f}));
}

TEST_F(InputTest, RayCastTiesGoToTheHigherPriorityThenTheHigherOrder) {
  auto* low = Box("low", {0, 0, -1}, {2, 2, 0});
  auto* high = Box("high", {0, 0, -1}, {2, 2, 0});
  auto* handle = Box("handle", {0, 0, -1}, {1, 1, 0});
  low->node()->AddComponent<SpriteRenderer>()->sortingOrder = 3;
  high->node()->AddComponent<SpriteRenderer>()->sortingOrder = 9;
  // The handle has no sprite and so no sorting order to win by. Its priority alone must put it
  // before the box with order 9.
  handle->tiePriority = 1;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ScreenPointToRay({540, 960}), hit));
  EXPECT_EQ(hit.collider, handle) << "a handle over its object at the same depth";
  // Screen x 620 is 0.8 in the world: past the handle's edge at 0.5, but inside both large boxes.
  ASSERT_TRUE(Physics::Raycast(ScreenPointToRay({620, 960}), hit));
  EXPECT_EQ(hit.collider, high) << "beside the handle, the higher order";
  // Half a unit nearer and with no priority set, it still beats the handle, so priority counts
  // only at equal depth.
  auto* nearer = Box("nearer", {0, 0, -1.5f}, {2, 2, 0});
  ASSERT_TRUE(Physics::Raycast(ScreenPointToRay({540, 960}), hit));
  EXPECT_EQ(hit.collider, nearer) << "nearness comes first";
}

TEST_F(InputTest, LosingTheWindowFocusReleasesAHeldButton) {
  auto* probe = world->AddComponent<Probe>();
  Input::InjectMouseButton(540, 960, true);
  Frames(1);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The probe logs the touch after the button, so the frame of the release ends with the touch
  // entry and "up" stands before it.
  EXPECT_EQ(probe->log.back(), "touch 0 0,0");
  EXPECT_NE(std::find(probe->log.begin(), probe->log.end(), "up"), probe->log.end()) << "a release is seen";
  // Emptied so that an "up" found below could only come from the second cancel.
  probe->log.clear();
  Input::CancelPointer();  // nothing held: nothing to release
  Frames(1);
  EXPECT_TRUE(std::find(probe->log.begin(), probe->log.end(), "up") == probe->log.end());
}

// Records the pointer calls in order. It sits on the same node as the collider, which is how a
// press on the box finds it.
struct Handle : Component, IColliderPointerHandler {
  std::vector<std::string> log;
  void OnMouseDown() override { log.push_back("down"); }
  void OnMouseDrag() override { log.push_back("drag"); }
  void OnMouseUp() override { log.push_back("up"); }
};

TEST_F(InputTest, PointerEventsReachTheColliderUnderThePress) {
  auto* box = Box("box", {0, 0, 0}, {1, 1, 0});
  auto* handle = box->node()->AddComponent<Handle>();
  Input::InjectMouseMove(540, 960);
  Input::InjectMouseButton(540, 960, true);
  Frames(1);
  Input::InjectMouseMove(900, 960);  // off the box: still held
  // Two frames with the button held give two drags, though the pointer is 3.6 units from the
  // centre of a box that ends at 0.5. The press and release frames add no drag of their own.
  Frames(2);
  Input::InjectMouseButton(900, 960, false);
  Frames(1);
  EXPECT_EQ(handle->log, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  handle->log.clear();
  // This press starts off the box, so neither it nor its release may be logged.
  Input::InjectMouseButton(900, 960, true);
  Frames(1);
  Input::InjectMouseButton(900, 960, false);
  Frames(1);
  EXPECT_TRUE(handle->log.empty()) << "a press elsewhere reaches nothing";
}

}  // namespace
