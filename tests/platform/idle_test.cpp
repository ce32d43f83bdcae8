// A game at rest: frames that show nothing new draw nothing, the loop sleeps until a timer is due,
// and textures are given back by a memory budget, least recently drawn first.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/app.h"
#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
using lumoria_test::SolidSprite;

namespace {

// One frame at sixty a second, about 16.7 ms. The timer test takes 1.5 of these (25 ms) as its
// tolerance and divides a due time by it to get the frames a loop without rest would run.
constexpr double kStep = 1.0 / 60.0;

// Headless frames drawn as a window draws them.
class IdleTest : public lumoria_test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    SetRenderEveryFrame(true);
  }
  // Runs frames until two in a row draw nothing (a change is presented into both swap-chain buffers).
  void Settle() {
    // Ten frames is the limit for coming to rest. FAIL returns from this function only, so the
    // calling test still goes on after it.
    for (int i = 0; i < 10; ++i) {
      long before = GetRenderStats().framesDrawn;
      Frames(1);
      if (GetRenderStats().framesDrawn == before) return;
    }
    FAIL() << "the picture never came to rest";
  }
};

// One edit with the label its failure messages print. apply is handed both nodes, and a case uses
// the one it needs.
struct Change {
  const char* what;
  std::function<void(Node* sprite, Node* panel)> apply;
};

TEST_F(IdleTest, AnIdleFrameDrawsNothingAndAnyChangeDrawsTheNextOne) {
  Node *sprite = nullptr, *panel = nullptr;
  LoadScene([&](Scene& s) {
    Node* world = s.CreateRoot("World");
    sprite = world->AddChild("Sprite");
    sprite->AddComponent<SpriteRenderer>()->sprite = SolidSprite(50, 50, {1, 0, 0, 1});
    Node* canvas = s.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    panel = canvas->AddChild("Panel");
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    panel->AddComponent<CanvasGroup>();
    Node* label = panel->AddChild("Label");
    label->AddComponent<Text>()->text("still");
  });
  // The cases run in this order on one scene and their effects stay. Switching the node on undoes
  // the case before it, and the pixel case writes into the 20 x 20 texture that the sprite case
  // put there, so (3, 3) lies inside it.
  const std::vector<Change> changes = {
      {"a move", [](Node* s, Node*) { s->localPosition({1, 0, 0}); }},
      {"a colour", [](Node* s, Node*) { s->GetComponent<SpriteRenderer>()->color = {0, 1, 0, 1}; }},
      {"a sprite", [](Node* s, Node*) { s->GetComponent<SpriteRenderer>()->sprite = SolidSprite(20, 20, {1, 1, 1, 1}); }},
      {"a node switched off", [](Node* s, Node*) { s->SetActive(false); }},
      {"a node switched on", [](Node* s, Node*) { s->SetActive(true); }},
      {"a text", [](Node*, Node* p) { p->Find("Label")->GetComponent<Text>()->text("moved"); }},
      {"a rect size", [](Node*, Node* p) { p->GetComponent<RectTransform>()->SetSize(300, 40); }},
      {"a faded group", [](Node*, Node* p) { p->GetComponent<CanvasGroup>()->alpha = 0.5f; }},
      {"a pixel of a texture", [](Node* s, Node*) {
         // The node, the renderer and its sprite pointer all stay the same here, so the change can
         // only be noticed through the texture itself.
         auto tex = s->GetComponent<SpriteRenderer>()->sprite->texture();
         tex->SetPixel(3, 3, {0, 0, 0, 1});
         tex->Apply();
       }},
  };
  // Building the scene draws frames of its own. They must be over before the counters are cleared,
  // or the sixty idle frames would be blamed for them.
  Settle();
  ResetRenderStats();
  Frames(60);
  EXPECT_EQ(GetRenderStats().drawCalls, 0) << "60 idle frames";
  EXPECT_EQ(GetRenderStats().framesDrawn, 0);
  for (const Change& c : changes) {
    c.apply(sprite, panel);
    // Cleared after the edit and before the frame, so the counts below belong to that single
    // frame.
    ResetRenderStats();
    Frames(1);
    EXPECT_EQ(GetRenderStats().framesDrawn, 1) << c.what << " draws the next frame";
    EXPECT_GT(GetRenderStats().drawCalls, 0) << c.what;
    // Lets the change reach the second buffer as well; only then can five more frames be expected
    // to draw nothing.
    Settle();
    ResetRenderStats();
    Frames(5);
    EXPECT_EQ(GetRenderStats().drawCalls, 0) << "at rest again after " << c.what;
  }
}

TEST_F(IdleTest, AFadedOutGroupCostsNoDrawing) {
  Node* panel = nullptr;
  LoadScene([&](Scene& s) {
    Node* canvas = s.CreateRoot("Canvas");
    canvas->AddComponent<Canvas>();
    panel = canvas->AddChild("Panel");
    // The alpha sits on the parent alone, so the twenty cells are hidden through their group and
    // not by a setting of their own.
    panel->AddComponent<CanvasGroup>()->alpha = 0;
    for (int i = 0; i < 20; ++i) panel->AddChild("Cell")->AddComponent<Image>();
  });
  Settle();
  Node* cell = panel->GetChild(0);
  // Moved while hidden. The move must cost no frame now, yet must not be lost: once the group
  // shows, the cell is expected at x = 50.
  cell->localPosition({50, 50, 0});
  ResetRenderStats();
  Frames(1);
  EXPECT_EQ(GetRenderStats().framesDrawn, 0) << "a change nobody can see draws nothing";
  panel->GetComponent<CanvasGroup>()->alpha = 1;
  Frames(1);
  EXPECT_EQ(GetRenderStats().framesDrawn, 1);
  EXPECT_NEAR(cell->GetComponent<RectTransform>()->anchoredPosition().x, 50, 1e-3)
      << "laid out once it shows";
}

// Answers the loop's waits at once, as if the time had passed: the clock is credited with it.
class InstantWait : public EngineModule {
 public:
  // Returning the full length asked for tells the loop that all of it went by, so a two-second
  // wait takes no real time.
  std::optional<double> WaitForEvents(double seconds) override {
    waits.push_back(seconds);
    return seconds;
  }
  // The lengths asked for, in seconds and in order. An empty list means the loop never slept.
  std::vector<double> waits;
};

// Adds nothing to Component; the tests need it only as an owner for Invoke and StartCoroutine.
class Probe : public Component {};

struct Timer {
  const char* what;
  // Seconds of game time from the call to start until done is expected.
  double due;
  // Starts what fires at `due` and calls done(time) then.
  std::function<void(Probe*, std::function<void()> done)> start;
};

// Both parameters are taken by value so that the coroutine keeps its own copies. With a reference,
// done could be gone by the time the wait ends.
Routine WaitThen(double seconds, std::function<void()> done) {
  co_await WaitSeconds{float(seconds)};
  done();
}

TEST_F(IdleTest, ATweenARoutineAndADelayedCallEachWakeTheLoopOnTime) {
  const std::vector<Timer> timers = {
      {"a delayed call", 2.0, [](Probe* p, std::function<void()> done) { p->Invoke("due", 2.0f, done); }},
      {"a routine", 1.5, [](Probe* p, std::function<void()> done) { p->StartCoroutine(WaitThen(1.5, done)); }},
      {"a tween", 1.25,
       [](Probe* p, std::function<void()> done) {
         // Started by a timer at 1 s, it runs a quarter second frame by frame.
         p->Invoke("move", 1.0f, [p, done] {
           // Created only when the call at 1 s fires, so the loop can sleep through the first
           // second. The due time is 1 + 0.25 = 1.25 s.
           Tweens::DOLocalMoveX(p->node(), 3, 0.25f)->OnComplete(done);
         });
       }},
  };
  for (const Timer& t : timers) {
    // The case before ended by quitting and had its own wait module, so each case sets up the
    // engine again before it loads its scene.
    Engine::Get().Reset();
    Engine::Get().Init(options);
    StartPresentation(options);
    auto waiter = std::make_unique<InstantWait>();
    // Taken before the move hands ownership to the engine. It is read only in this round, before
    // the next Reset.
    InstantWait* wait = waiter.get();
    Engine::Get().AddModule(std::move(waiter));
    Probe* probe = nullptr;
    LoadScene([&](Scene& s) { probe = s.CreateRoot("Probe")->AddComponent<Probe>(); });
    // A negative time marks a timer that never fired, which a time of 0 could not be told from.
    double firedAt = -1;
    long firedFrame = -1;
    Frames(2);  // first-frame handlers are in
    long startFrame = Time::frameCount();
    // The callback writes to locals by reference, which works because Run() below returns within
    // this round. Its Quit is what ends that run.
    t.start(probe, [&] {
      firedAt = Time::time();
      firedFrame = Time::frameCount();
      Engine::Get().Quit();
    });
    double startTime = Time::time();
    Engine::Get().Run();
    ASSERT_GE(firedAt, 0) << t.what << " never fired";
    EXPECT_NEAR(firedAt - startTime, t.due, 1.5 * kStep) << t.what << " fires on time";
    EXPECT_FALSE(wait->waits.empty()) << t.what << ": the loop slept";
    long frames = firedFrame - startFrame;
    // For the call due at 2 s this gives 120 frames, so fewer than 40 may run. The routine has 90
    // and a limit of 30, the tween 75 and a limit of 25.
    long spun = long(std::lround(t.due / kStep));
    EXPECT_LT(frames, spun / 3) << t.what << ": the loop rested instead of running every frame";
    if (std::string(t.what) == "a tween") {
      // A quarter second is about 15 frames, less one for where the start and end fall. Together
      // with the limit above, the tween must rest first and then run without gaps.
      EXPECT_GE(frames, long(0.25 / kStep) - 1) << "a running tween gets every frame";
    }
  }
}

TEST_F(IdleTest, NothingScheduledMeansWaitingForAnEvent) {
  LoadScene([](Scene& s) { s.CreateRoot("Still"); });
  Frames(3);
  // Infinity stands for no timer at all: the loop may wait for an event with no time limit.
  EXPECT_TRUE(std::isinf(Engine::Get().SecondsUntilNextFrame()));
  Probe* p = scene().Find("Still")->AddComponent<Probe>();
  // Gives the new component its first frame, so that the timer set next is the only thing left to
  // wait for.
  Frames(1);
  p->Invoke("later", 4.0f, [] {});
  EXPECT_NEAR(Engine::Get().SecondsUntilNextFrame(), 4.0, 1e-6);
  // A requested frame goes before any timer: the wait falls to 0 although the call is still 4 s
  // away.
  Engine::Get().RequestFrame();
  EXPECT_EQ(Engine::Get().SecondsUntilNextFrame(), 0);
}

// Three 64 x 64 textures fit the budget; a fourth pushes the least recently drawn out.
TEST_F(IdleTest, EvictionByBudgetKeepsTheMostRecentlyDrawnTextures) {
  Picture pic(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pic.SetPixel(x, y, {1, 0, 1, 1});
  std::vector<std::string> files;
  // The five pictures look alike. The test tells them apart by index, which means the same in
  // files, sprites and nodes.
  for (int i = 0; i < 5; ++i) {
    files.push_back(dataDir + "/t" + std::to_string(i) + ".png");
    ASSERT_TRUE(Capture::SavePNG(pic, files.back()));
  }
  std::vector<Node*> nodes;
  std::vector<std::shared_ptr<Sprite>> sprites;
  LoadScene([&](Scene& s) {
    for (int i = 0; i < 5; ++i) {
      sprites.push_back(LoadSpriteFromFile(files[i]));
      Node* n = s.CreateRoot("S" + std::to_string(i));
      n->AddComponent<SpriteRenderer>()->sprite = sprites.back();
      // Starts hidden, so a texture is first drawn when show() reaches its node.
      n->SetActive(false);
      nodes.push_back(n);
    }
  });
  // The budget belongs to the class and not to this test, so it is kept here and put back at the
  // end.
  size_t budget = Texture::MemoryBudget();
  // Four bytes a pixel make 16384 bytes a texture and 49152 for three.
  Texture::SetMemoryBudget(3 * 64 * 64 * 4);
  // Shows one texture at a time, in this order.
  auto show = [&](std::initializer_list<int> order) {
    for (int i : order) {
      nodes[i]->SetActive(true);
      Frames(1);
      nodes[i]->SetActive(false);
      // A frame with the node hidden again keeps the draws apart: no two of these textures are on
      // screen in the same frame.
      Frames(1);
    }
  };
  // Lists the indices in rising order, not in the order drawn, so the results compare with plain
  // sorted lists.
  auto resident = [&] {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
      if (sprites[i]->texture()->resident()) out.push_back(i);
    return out;
  };
  show({0, 1, 2});
  EXPECT_EQ(resident(), (std::vector<int>{0, 1, 2}));
  show({3});
  EXPECT_EQ(resident(), (std::vector<int>{1, 2, 3})) << "the least recently drawn went";
  // After 0 has gone, the order from oldest is 1, 2, 3. Drawing 1 again makes it 2, 3, 1, so
  // loading 4 pushes out 2 and leaves 1, 3 and 4.
  show({1, 4});
  EXPECT_EQ(resident(), (std::vector<int>{1, 3, 4})) << "drawing again keeps a texture";
  EXPECT_LE(Texture::ResidentFileBytes(), Texture::MemoryBudget());
  Texture::SetMemoryBudget(budget);
}

TEST_F(IdleTest, PicturesDecodeOnTheWorkerAndShowOnceUploaded) {
  Picture pic(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pic.SetPixel(x, y, {0, 1, 0, 1});
  std::string file = dataDir + "/green.png";
  ASSERT_TRUE(Capture::SavePNG(pic, file));
  SetBackgroundTextureLoads(true);
  std::shared_ptr<Sprite> sprite;
  LoadScene([&](Scene& s) {
    sprite = LoadSpriteFromFile(file);
    s.CreateRoot("S")->AddComponent<SpriteRenderer>()->sprite = sprite;
  });
  Frames(1);
  EXPECT_FALSE(sprite->texture()->resident()) << "the frame did not stop to decode";
  // Waits at least four seconds in all (2000 x 2 ms) before giving up. Frames have to keep running
  // meanwhile, and the assertion after the loop tells success from running out of tries.
  for (int i = 0; i < 2000 && !sprite->texture()->resident(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Frames(1);
  }
  ASSERT_TRUE(sprite->texture()->resident()) << "uploaded once the worker had it";
  Picture shown = ReadScreen();
  // The sprite's node was never moved from the origin, so the middle of the screen shows it.
  Color c = shown.GetPixel(shown.width() / 2, shown.height() / 2);
  EXPECT_GT(c.g, 0.9) << "and drawn without anything else changing";
  // A picture read on demand never leaves a texture out.
  auto other = LoadSpriteFromFile(file);
  Node* n = scene().CreateRoot("T");
  n->localPosition({3, 0, 0});
  n->AddComponent<SpriteRenderer>()->sprite = other;
  // No frame runs between adding the node and this call, so the picture has to get the texture by
  // itself.
  Picture shot = RenderCameraToPicture(nullptr, 1080, 1920);
  Vec3 at = Camera::main()->WorldToScreenPoint({3, 0, 0});
  // Screen points count from the bottom and picture rows from the top, hence the flip: a point at
  // y = 960 is read from row 959.
  EXPECT_GT(shot.GetPixel(int(at.x), 1919 - int(at.y)).g, 0.9);
}

}  // namespace
