// The scene graph and the frame order the game relies on.
#include "platform/core/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"
#include "platform/core/routines.h"
#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

// Shared by the handlers and the test bodies, so the order of its entries is the order in which
// things ran. The fixture empties it before each test.
std::vector<std::string> g_trace;

// Gives each test a freshly reset engine with a fixed time step, so a number of frames always
// stands for the same game time. An empty scene is loaded because scene() dereferences the active
// scene.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LogQuietStderr(true);
    g_trace.clear();
    Engine::Get().Reset();
    EngineOptions o;
    o.fixedStep = true;
    o.headless = true;
    Engine::Get().Init(o);
    SceneManager::Register("Empty", [](Scene&) {});
    SceneManager::LoadScene("Empty");
  }
  void TearDown() override { Engine::Get().Reset(); }
  Scene& scene() { return *SceneManager::active(); }
};

// Writes each handler it gets into the trace, tagged with its name.
class Tracer : public Component {
 public:
  explicit Tracer(std::string tag) : tag_(std::move(tag)) {}
  void Awake() override { g_trace.push_back(tag_ + ".Awake"); }
  void Start() override { g_trace.push_back(tag_ + ".Start"); }
  void Update() override {
    if (trace_updates) g_trace.push_back(tag_ + ".Update");
  }
  void LateUpdate() override {
    if (trace_updates) g_trace.push_back(tag_ + ".LateUpdate");
  }
  void OnDestroy() override { g_trace.push_back(tag_ + ".OnDestroy"); }
  bool trace_updates = true;

 private:
  std::string tag_;
};

// A component destroys a sibling branch's node from inside its own Update and looks at it straight
// afterwards. Handles and the child count must still answer during that frame and turn empty once
// it has ended.
TEST_F(CoreTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadEmpty) {
  Node* parent = scene().CreateRoot("parent");
  Node* child = parent->AddChild("child");
  auto* tracer = child->AddComponent<Tracer>("c");
  // Handles are taken while the objects live, since the raw pointers child and tracer dangle after
  // the frame and must not be used again.
  Ref<Node> child_ref(child);
  Ref<Tracer> tracer_ref(tracer);

  class Killer : public Component {
   public:
    Ref<Node> victim;
    int seen_children = -1;
    bool alive_after = false;
    void Update() override {
      // Update runs every frame, so the handle is dropped after the first kill and this check
      // makes later calls do nothing.
      if (!victim) return;
      Node* parent = victim->parent();
      Destroy(victim);
      seen_children = parent->childCount();  // still counted until the frame ends
      alive_after = static_cast<bool>(victim);
      victim.reset();
    }
  };
  // The killer sits on the parent, which survives, so its recorded fields can still be read
  // through the raw pointer after the frame.
  auto* killer = parent->AddComponent<Killer>();
  killer->victim = child_ref;
  Engine::Get().RunFrame();

  EXPECT_EQ(killer->seen_children, 1);
  EXPECT_TRUE(killer->alive_after);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(tracer_ref);
  EXPECT_EQ(parent->childCount(), 0);
  EXPECT_EQ(g_trace.back(), "c.OnDestroy");
  // Using an empty handle throws instead of reaching freed memory, which is why code that may
  // outlive its target tests the handle first.
  EXPECT_THROW(child_ref->name(), MissingObjectError);
}

TEST_F(CoreTest, EveryCreationHandlerOfASceneRunsBeforeAnyFirstFrameHandler) {
  // Three roots with one inner child apiece make six tracers. With update entries switched off,
  // each adds one Awake and one Start, so the trace grows from 6 to 12.
  SceneManager::Register("Two", [](Scene& s) {
    for (const char* name : {"a", "b", "c"}) {
      Node* n = s.CreateRoot(name);
      auto* t = n->AddComponent<Tracer>(name);
      t->trace_updates = false;
      n->AddChild("inner")->AddComponent<Tracer>(std::string(name) + "i")->trace_updates = false;
    }
  });
  SceneManager::LoadScene("Two");
  EXPECT_EQ(g_trace.size(), 6u);  // creation handlers run when the scene comes up
  Engine::Get().RunFrame();
  ASSERT_EQ(g_trace.size(), 12u);
  // The first half must be creation handlers alone and the second half first-frame handlers alone;
  // the order within each half is left open.
  for (int i = 0; i < 6; ++i) EXPECT_NE(g_trace[i].find(".Awake"), std::string::npos) << g_trace[i];
  for (int i = 6; i < 12; ++i) EXPECT_NE(g_trace[i].find(".Start"), std::string::npos) << g_trace[i];
}

TEST_F(CoreTest, FrameOrderFirstFramePerFrameRoutinesAfterFrame) {
  class Ordered : public Component {
   public:
    void Start() override {
      g_trace.push_back("Start");
      StartCoroutine(Loop());
    }
    void Update() override { g_trace.push_back("Update"); }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
    Routine Loop() {
      for (;;) {
        // The routine runs from Start up to this wait within the first frame, so nothing is traced
        // until the second.
        co_await NextFrame{};
        g_trace.push_back("Routine");
      }
    }
  };
  scene().CreateRoot("n")->AddComponent<Ordered>();
  Engine::Get().RunFrames(2);
  // Frame one gives Start, Update, LateUpdate. Frame two gives Update, Routine, LateUpdate: a
  // routine waiting for the next frame resumes between the two update handlers.
  std::vector<std::string> expected = {"Start", "Update", "LateUpdate", "Update", "Routine", "LateUpdate"};
  EXPECT_EQ(g_trace, expected);
}

TEST_F(CoreTest, AComponentAddedDuringAFrameStartsOnTheNext) {
  class Spawner : public Component {
   public:
    void Update() override {
      if (done) return;
      done = true;
      // Awake runs inside this AddComponent call, so late.Awake enters the trace before the
      // spawned entry that follows it.
      node()->AddChild("late")->AddComponent<Tracer>("late")->trace_updates = false;
      g_trace.push_back("spawned");
    }
    bool done = false;
  };
  scene().CreateRoot("n")->AddComponent<Spawner>();
  Engine::Get().RunFrame();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"late.Awake", "spawned"}));  // created at once, started later
  Engine::Get().RunFrame();
  EXPECT_EQ(g_trace.back(), "late.Start");
}

// Two counters run side by side, then one loses its node and the other is switched off, to show
// that both ways stop a routine for good.
TEST_F(CoreTest, ARoutineEndsWithItsNodeDestroyedOrDeactivated) {
  class Counter : public Component {
   public:
    int ticks = 0;
    void Start() override { StartCoroutine(Tick()); }
    Routine Tick() {
      for (;;) {
        co_await NextFrame{};
        ++ticks;
      }
    }
  };
  auto* a = scene().CreateRoot("a")->AddComponent<Counter>();
  auto* b = scene().CreateRoot("b")->AddComponent<Counter>();
  Ref<Counter> a_ref(a);
  Engine::Get().RunFrames(3);
  // Three frames give two ticks: the first frame only reaches the wait, and frames two and three
  // resume it.
  EXPECT_EQ(a->ticks, 2);
  EXPECT_EQ(b->ticks, 2);

  Destroy(a->node());
  b->node()->SetActive(false);
  Engine::Get().RunFrames(3);
  // From here a dangles, so the check goes through the handle; b is still alive and can be read
  // directly.
  EXPECT_FALSE(a_ref);
  EXPECT_EQ(b->ticks, 2);
  // Coming back does not revive the old routine.
  b->node()->SetActive(true);
  // Start does not run a second time on reactivation, so no new routine is begun and the count
  // stays at 2.
  Engine::Get().RunFrames(3);
  EXPECT_EQ(b->ticks, 2);
}

// Unlike routines, calls made through Invoke keep counting on an inactive node. Cancelling by name
// or destroying the node is what ends them.
TEST_F(CoreTest, DelayedAndRepeatingCallsRunWhileTheNodeIsInactiveAndCanBeCancelled) {
  class Plain : public Component {};
  auto* c = scene().CreateRoot("n")->AddComponent<Plain>();
  int delayed = 0, repeated = 0, cancelled = 0;
  // The callbacks capture the counters by reference, so they must not run after this test body
  // returns.
  c->Invoke("once", 0.5f, [&] { ++delayed; });
  c->InvokeRepeating("again", 0.1f, 0.1f, [&] { ++repeated; });
  c->Invoke("never", 0.2f, [&] { ++cancelled; });
  c->node()->SetActive(false);
  c->CancelInvoke("never");
  EXPECT_TRUE(c->IsInvoking("once"));
  EXPECT_FALSE(c->IsInvoking("never"));

  // Stops at 0.45 s and then 0.55 s, half a period away from the due times, so rounding of the
  // frame step cannot change the counts.
  Engine::Get().RunFor(0.45);
  EXPECT_EQ(delayed, 0);
  Engine::Get().RunFor(0.1);
  EXPECT_EQ(delayed, 1);
  // Due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes five by 0.55 s; the sixth would come at 0.6
  // s.
  EXPECT_EQ(repeated, 5);
  EXPECT_EQ(cancelled, 0);

  Destroy(c->node());
  // This stretch covers the due times from 0.6 to 1.0 s, so a repeat that outlived its node would
  // show in the count.
  Engine::Get().RunFor(0.5);
  EXPECT_EQ(repeated, 5);
}

TEST_F(CoreTest, WaitSecondsCountsGameTime) {
  class Waiter : public Component {
   public:
    std::vector<long> frames;
    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
      for (int i = 0; i < 3; ++i) {
        // Each wait is measured from the frame that resumed the routine. At 60 frames a second 0.1
        // s is six frames, hence the steps from 7 to 13 to 19.
        co_await WaitSeconds{0.1f};
        frames.push_back(Time::frameCount());
      }
    }
  };
  auto* w = scene().CreateRoot("n")->AddComponent<Waiter>();
  // Half a second is about 30 frames, well past the last expected resume at frame 19.
  Engine::Get().RunFor(0.5);
  // Started in frame 1 at t = 1/60: due at 0.1 + 1/60 s, i.e. frame 7, then 13, 19.
  EXPECT_EQ(w->frames, (std::vector<long>{7, 13, 19}));
}

TEST_F(CoreTest, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
  class Thrower : public Component {
   public:
    void Update() override { throw std::runtime_error("boom"); }
  };
  scene().CreateRoot("bad")->AddComponent<Thrower>();
  auto* good = scene().CreateRoot("good")->AddComponent<Tracer>("good");
  Engine::Get().RunFrame();
  // The throw happens in Update, so reaching the other node's LateUpdate proves that the rest of
  // the frame still ran.
  EXPECT_EQ(g_trace.back(), "good.LateUpdate");
  (void)good;
}

TEST_F(CoreTest, HierarchyLookupsSiblingOrderAndActiveFlags) {
  Node* root = scene().CreateRoot("Canvas");
  Node* panel = root->AddChild("Panel");
  Node* a = panel->AddChild("A");
  Node* b = panel->AddChild("B");
  Node* c = panel->AddChild("C");
  b->tag("Player");
  EXPECT_EQ(scene().Find("Canvas/Panel/B"), b);
  EXPECT_EQ(root->Find("Panel/C"), c);
  EXPECT_EQ(scene().Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(Node::FindWithTag("Player"), b);
  EXPECT_EQ(b->path(), "Canvas/Panel/B");

  // The order goes from A, B, C to C, A, B. Moving A to index 2 then gives C, B, A, and making it
  // the last sibling changes nothing more.
  c->SetAsFirstSibling();
  EXPECT_EQ(panel->GetChild(0), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  a->SetSiblingIndex(2);
  EXPECT_EQ(panel->GetChild(2), a);
  a->SetAsLastSibling();
  EXPECT_EQ(panel->GetChild(2), a);

  panel->SetActive(false);
  // Switching off the panel leaves the child's own flag on; what changes is the combined state,
  // and lookup by tag goes by that one.
  EXPECT_TRUE(b->activeSelf());
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_EQ(Node::FindWithTag("Player"), nullptr);
  panel->SetActive(true);
  EXPECT_TRUE(b->activeInHierarchy());

  // B moves out from under the panel, which keeps C and A.
  b->SetParent(a);
  EXPECT_EQ(a->GetChild(0), b);
  EXPECT_EQ(panel->childCount(), 2);
}

TEST_F(CoreTest, ComponentLookupInChildrenSkipsInactivePartsUnlessAsked) {
  class Mark : public Component {};
  Node* root = scene().CreateRoot("r");
  Node* off = root->AddChild("off");
  off->AddChild("deep")->AddComponent<Mark>();
  root->AddChild("on")->AddComponent<Mark>();
  // The deep node keeps its own flag on but is inactive through its parent, so the default search
  // leaves out the whole branch.
  off->SetActive(false);
  EXPECT_EQ(root->GetComponentsInChildren<Mark>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Mark>(true).size(), 2u);
  Node* deep = off->Find("deep");
  // The upward search begins at the node itself, so a component on the starting node is found
  // before any ancestor is looked at.
  EXPECT_EQ(deep->GetComponentInParent<Mark>(), deep->GetComponent<Mark>());
  // The off branch comes first among the children; the result from the second branch shows that it
  // was skipped.
  EXPECT_EQ(root->GetComponentInChildren<Mark>(), root->Find("on")->GetComponent<Mark>());
}

TEST_F(CoreTest, CreationHandlerOfAnInactiveNodeWaitsForActivation) {
  Node* n = scene().CreateRoot("n");
  n->SetActive(false);
  n->AddComponent<Tracer>("t")->trace_updates = false;
  Engine::Get().RunFrame();
  EXPECT_TRUE(g_trace.empty());
  n->SetActive(true);
  // The creation handler runs within SetActive, before any frame. Start still waits for the next
  // frame, as for a component added to an active node.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"t.Awake"}));
  Engine::Get().RunFrame();
  EXPECT_EQ(g_trace.back(), "t.Start");
}

TEST_F(CoreTest, TemplatesBuildUnderTheParentAndWakeTheWholeTreeAfterwards) {
  // The builder writes its own marks between adding components. Both marks come before the first
  // Awake, so a creation handler can rely on the finished tree, including children added after its
  // own component.
  Templates::Register("Prefabs/Cell", [](Node& n) {
    n.AddComponent<Tracer>("cell")->trace_updates = false;
    g_trace.push_back("built-root");
    n.AddChild("Icon")->AddComponent<Tracer>("icon")->trace_updates = false;
    g_trace.push_back("built-icon");
  });
  Node* grid = scene().CreateRoot("Grid");
  Node* cell = Templates::Instantiate("Prefabs/Cell", grid);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->parent(), grid);
  // The new node is named after the last part of the template path: Prefabs/Cell gives Cell.
  EXPECT_EQ(cell->name(), "Cell");
  EXPECT_NE(cell->Find("Icon"), nullptr);
  EXPECT_EQ(g_trace, (std::vector<std::string>{"built-root", "built-icon", "cell.Awake", "icon.Awake"}));
  // An unregistered template gives null, so callers have to check before using the result.
  EXPECT_EQ(Templates::Instantiate("Prefabs/Missing", grid), nullptr);
}

TEST_F(CoreTest, WorldTransformFollowsParents) {
  Node* p = scene().CreateRoot("p");
  p->localPosition({10, 0, 0});
  p->localScale({2, 2, 1});
  p->localEulerAngles({0, 0, 90});
  Node* c = p->AddChild("c");
  c->localPosition({1, 0, 0});
  // Scale is applied first, then rotation, then the offset: (1, 0, 0) becomes (2, 0, 0), turns by
  // 90 degrees to (0, 2, 0) and lands at (10, 2, 0).
  Vec3 w = c->position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  Vec3 back = p->InverseTransformPoint(w);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
  // With true the node keeps its place in the world while leaving its parent, so the local values
  // take over what the parent contributed: position (10, 2) and scale 2.
  c->SetParent(nullptr, true);
  EXPECT_NEAR(c->localPosition().x, 10, 1e-4);
  EXPECT_NEAR(c->localPosition().y, 2, 1e-4);
  EXPECT_NEAR(c->localScale().x, 2, 1e-4);
}

// A load with activation held must stop just short of its end and leave the old scene running,
// then switch in the next frame after release.
TEST_F(CoreTest, BackgroundSceneLoadHoldsActivationUntilReleased) {
  SceneManager::Register("Next", [](Scene& s) { s.CreateRoot("next-root"); }, {"a", "b", "c"});
  class LoaderProbe : public Component {
   public:
    std::shared_ptr<SceneLoad> load;
    std::vector<float> progress;
    long asked_frame = 0;
    void Start() override {
      asked_frame = Time::frameCount();
      load = SceneManager::LoadSceneAsync("Next");
      // Set in the same frame as the request, before the load can make progress, so the new scene
      // has no chance to come up early.
      load->allowSceneActivation = false;
      progress.push_back(load->progress());
    }
    void Update() override { progress.push_back(load->progress()); }
  };
  auto* probe = scene().CreateRoot("probe")->AddComponent<LoaderProbe>();
  auto load_holder = std::shared_ptr<SceneLoad>();
  Engine::Get().RunFrame();
  // The test takes its own share of the load, because the probe belongs to the scene that is about
  // to be replaced and cannot be asked afterwards.
  load_holder = probe->load;
  EXPECT_EQ(probe->progress[0], 0.0f);  // nothing happens in the frame it was asked
  EXPECT_FALSE(load_holder->isDone());
  Engine::Get().RunFrames(5);
  EXPECT_EQ(SceneManager::active()->name(), "Empty");
  // Held loads rest at 0.9, so code waiting to release one must not wait for 1.0.
  EXPECT_FLOAT_EQ(load_holder->progress(), 0.9f);
  load_holder->allowSceneActivation = true;
  Engine::Get().RunFrame();
  EXPECT_TRUE(load_holder->isDone());
  EXPECT_EQ(SceneManager::active()->name(), "Next");
  EXPECT_NE(SceneManager::active()->Find("next-root"), nullptr);
}

TEST_F(CoreTest, ARoutineWaitsForABackgroundLoadThatCompletesOnALaterFrame) {
  testing_support::TempDir dir("routine");
  dir.Write("greeting.txt", "hello");
  Resources::SetRoot(dir.path());
  class Reader : public Component {
   public:
    long asked = 0, resumed = 0;
    std::string text;
    void Start() override { StartCoroutine(Read()); }
    Routine Read() {
      asked = Time::frameCount();
      auto request = Resources::LoadTextAsync("greeting");
      // Awaiting the request suspends the routine until it is done, so its text can be read on the
      // next lines without polling.
      co_await request;
      resumed = Time::frameCount();
      text = request->text().value_or("");
    }
  };
  auto* r = scene().CreateRoot("n")->AddComponent<Reader>();
  Engine::Get().RunFrames(3);
  EXPECT_EQ(r->text, "hello");
  // The frame numbers, not just the text, are compared: a load that finished in the asking frame
  // would still deliver hello.
  EXPECT_GT(r->resumed, r->asked);
}

}  // namespace
