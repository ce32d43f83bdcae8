// Moving things at the cost of what moves: a frame that changes part of the screen redraws only that
// part and still matches a whole redraw pixel for pixel; endless decorations run at the ambient rate and
// stand still when motion is reduced; waits on a condition or a web answer draw nothing while nothing
// changes.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/app.h"
#include "platform/core/routines.h"
#include "platform/io/prefs.h"
#include "platform/io/web.h"
#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "platform/ui/motion.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
using lumoria_test::SolidSprite;

namespace {

// A picture with a different colour in every texel, so any sampling shift shows.
std::shared_ptr<Sprite> Gradient(int w, int h) {
  auto t = Texture::Create(w, h, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, {x / float(w), y / float(h), float((x * 7 + y * 13) % 17) / 16, 1});
  t->Apply();
  return Sprite::Create(t, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100.0f, "gradient");
}

Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
  Node* n = parent->AddChild(name);
  auto* rt = n->GetComponent<RectTransform>();
  if (!rt) rt = n->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->anchoredPosition(pos);
  rt->sizeDelta = size;
  return n;
}

class MotionTest : public lumoria_test::EngineFixture {
 protected:
  MotionTest() {
    // A small screen keeps the pixel comparisons quick.
    options.screenWidth = 360;
    options.screenHeight = 640;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    SetRenderEveryFrame(true);
  }
  void TearDown() override {
    Motion::desktopReader = nullptr;
    EngineFixture::TearDown();
  }
  // The loop as a window runs it: a frame, then a rest until the next one is due. Returns the frames run
  // within the given seconds of game time.
  // The longest and shortest waits the loop asked for between two frames of the last run: what the
  // loop schedules, whatever a busy machine makes of it.
  double longestWait = 0, shortestWait = 0;
  long RunLoopFor(double seconds) {
    auto& e = Engine::Get();
    long first = Time::frameCount();
    double end = Time::time() + seconds;
    longestWait = 0;
    shortestWait = std::numeric_limits<double>::infinity();
    while (Time::time() < end) {
      e.RunFrame();
      double wait = e.SecondsUntilNextFrame();
      if (!std::isinf(wait)) {
        longestWait = std::max(longestWait, wait);
        shortestWait = std::min(shortestWait, wait);
      }
      if (std::isinf(wait)) wait = end - Time::time();
      if (wait > 0) e.WaitForNextFrame(std::min(wait, std::max(end - Time::time(), 1e-3)));
    }
    return Time::frameCount() - first;
  }
  Canvas* MakeCanvas(Scene& s) {
    Node* root = s.CreateRoot("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {360, 640};
    return canvas;
  }
};

// A backdrop shading from top to bottom: every row one colour, stretched over the whole screen.
std::shared_ptr<Sprite> Shading() {
  auto t = Texture::Create(4, 64, true);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 4; ++x) t->SetPixel(x, y, {y / 64.0f, 0.3f, 1 - y / 64.0f, 1});
  t->Apply();
  return Sprite::Create(t, {0, 0, 4, 64}, {0.5f, 0.5f}, 100.0f, "shading");
}

struct SceneCase {
  const char* what;
  std::function<void(Scene&, Node* canvas)> build;
  std::function<void(int frame)> step;
  // Every frame changes the whole screen over an unchanging start: drawn over the underlay, not by regions.
  bool overUnderlay = false;
};

TEST_F(MotionTest, FramesDrawnByRegionsMatchAWholeRedrawPixelForPixel) {
  Node* mover = nullptr;
  Node* doomed = nullptr;
  Node* panel = nullptr;
  Text* counter = nullptr;
  const std::vector<SceneCase> cases = {
      {"a pulse over a stretched picture",
       [&](Scene&, Node* canvas) {
         Box(canvas, "Backdrop", {0, 0}, {360, 640})->AddComponent<Image>()->sprite = Shading();
         Node* back = Box(canvas, "Back", {0, -40}, {220, 300});
         back->AddComponent<Image>()->sprite = Gradient(37, 53);  // stretched: grows the regions
         Node* button = Box(canvas, "Button", {20, -60}, {160, 70});
         button->AddComponent<Image>()->color = {1, 0.6f, 0.8f, 1};
         Node* label = Box(button, "Label", {0, 0}, {150, 60});
         label->AddComponent<Text>()->text("Bonus");
         auto* pulse = button->AddComponent<TweenAnimation>();
         pulse->kind = TweenAnimation::Kind::Scale;
         pulse->endValue = {1.2f, 1.2f, 1};
         pulse->duration = 0.3f;
         pulse->loops = -1;
         pulse->loopType = LoopType::Yoyo;
         pulse->ambient = true;
         pulse->autoPlay = true;
       },
       {}},
      {"a turning sprite crossing others",
       [&](Scene& s, Node*) {
         Node* world = s.CreateRoot("World");
         for (int i = 0; i < 4; ++i) {
           Node* still = world->AddChild("Still" + std::to_string(i));
           still->localPosition({-1.2f + i * 0.8f, 0.3f * (i % 2), 0});
           auto* sr = still->AddComponent<SpriteRenderer>();
           sr->sprite = i % 2 ? Gradient(40, 40) : SolidSprite(60, 30, {0.2f, 0.8f, 0.3f, 0.7f});
           sr->sortingOrder = i % 3;
         }
         mover = world->AddChild("Mover");
         mover->localPosition({-1.8f, 0.1f, 0});
         auto* sr = mover->AddComponent<SpriteRenderer>();
         sr->sprite = Gradient(30, 30);
         sr->sortingOrder = 1;
       },
       [&](int) {
         mover->localPosition(mover->localPosition() + Vec3{0.13f, 0.01f, 0});
         mover->RotateZ(11);
       }},
      {"a node removed and another added",
       [&](Scene&, Node* canvas) {
         Box(canvas, "Under", {0, 0}, {200, 200})->AddComponent<Image>()->color = {0.3f, 0.3f, 0.9f, 1};
         doomed = Box(canvas, "Doomed", {-40, 30}, {90, 90});
         doomed->AddComponent<Image>()->color = {0.9f, 0.2f, 0.2f, 0.6f};
         Box(canvas, "Over", {30, 0}, {60, 140})->AddComponent<Image>()->color = {0.1f, 0.9f, 0.5f, 1};
       },
       [&](int frame) {
         if (frame == 3) Destroy(doomed);
         if (frame == 6) {
           Node* canvas = SceneManager::active()->Find("Canvas");
           Box(canvas, "Newcomer", {100, -200}, {50, 50})->AddComponent<Image>()->color = {1, 1, 0, 1};
         }
       }},
      {"a text that changes",
       [&](Scene&, Node* canvas) {
         Box(canvas, "Card", {0, 0}, {320, 200})->AddComponent<Image>()->color = {0.95f, 0.9f, 0.8f, 1};
         counter = Box(canvas, "Counter", {0, 0}, {300, 80})->AddComponent<Text>();
         counter->fontSize = 40;
         counter->text("0");
       },
       [&](int frame) { counter->text(std::string(size_t(1 + frame % 5), char('1' + frame % 9))); }},
      {"a panel fading in over the screen, its card growing",
       [&](Scene& s, Node* canvas) {
         Box(canvas, "Backdrop", {0, 0}, {360, 640})->AddComponent<Image>()->sprite = Shading();
         Box(canvas, "Picture", {0, 40}, {340, 600})->AddComponent<Image>()->sprite = Gradient(37, 53);
         Node* world = s.CreateRoot("World");
         auto* sr = world->AddChild("Doll")->AddComponent<SpriteRenderer>();
         sr->sprite = Gradient(30, 60);
         Node* grid = Box(canvas, "Grid", {0, -200}, {340, 200});
         grid->AddComponent<RectMask2D>();
         for (int i = 0; i < 6; ++i)
           Box(grid, "Cell" + std::to_string(i), {-130.0f + i * 55, 0}, {60, 240})->AddComponent<Image>()->sprite =
               Gradient(20 + i, 31);
         panel = Box(canvas, "Panel", {0, 0}, {360, 640});
         panel->AddComponent<Image>()->color = {0.2f, 0.12f, 0.28f, 0.55f};
         panel->AddComponent<CanvasGroup>()->alpha = 0;
         Node* card = Box(panel, "Card", {0, 20}, {280, 300});
         card->AddComponent<Image>()->sprite = Gradient(23, 29);
         Box(card, "Title", {0, 80}, {260, 60})->AddComponent<Text>()->text("Daily Gifts");
       },
       [&](int frame) {
         panel->GetComponent<CanvasGroup>()->alpha = std::min(1.0f, 0.1f + frame * 0.08f);
         panel->Find("Card")->localScale({0.86f + frame * 0.012f, 0.86f + frame * 0.012f, 1});
       },
       true},
  };
  for (const auto& c : cases) {
    LoadScene([&](Scene& s) {
      Camera* cam = s.CreateRoot("Camera")->AddComponent<Camera>();
      cam->backgroundColor = {0.1f, 0.1f, 0.15f, 1};
      cam->node()->tag("MainCamera");
      Node* canvas = MakeCanvas(s)->node();
      c.build(s, canvas);
    });
    Frames(2);
    ResetRenderStats();
    for (int frame = 0; frame < 12; ++frame) {
      if (c.step) c.step(frame);
      Frames(1);
      Picture kept = ReadScreen();
      Picture whole = RenderCameraToPicture(nullptr, ScreenWidth(), ScreenHeight(), true);
      ASSERT_EQ(kept.width(), whole.width());
      long differing = 0;
      for (size_t i = 0; i < size_t(kept.width()) * kept.height() * 4; ++i)
        differing += kept.data()[i] != whole.data()[i];
      if (differing) {
        Capture::SavePNG(kept, "/tmp/kept.png");
        Capture::SavePNG(whole, "/tmp/whole.png");
      }
      ASSERT_EQ(differing, 0) << c.what << ", frame " << frame;
    }
    RenderStats stats = GetRenderStats();
    if (c.overUnderlay) {
      EXPECT_GE(stats.underlayFrames, 10) << c.what << ": the screen beneath was drawn again";
      continue;
    }
    EXPECT_GT(stats.regionFrames, 0) << c.what << ": no frame was drawn by regions";
    EXPECT_LT(stats.pixelsDrawn, stats.framesDrawn * long(ScreenWidth()) * ScreenHeight())
        << c.what << ": the regions cost as much as whole frames";
  }
}

// An endless pulse on a button, ambient or started by the player.
TweenAnimation* Pulse(Node* canvas, bool ambient) {
  Node* button = Box(canvas, "Button", {0, 0}, {100, 60});
  button->AddComponent<Image>()->color = {1, 0.5f, 0.5f, 1};
  auto* pulse = button->AddComponent<TweenAnimation>();
  pulse->kind = TweenAnimation::Kind::Scale;
  pulse->endValue = {1.5f, 1.5f, 1};
  pulse->duration = 1.0f;
  pulse->ease = Ease::Linear;
  pulse->loops = -1;
  pulse->loopType = LoopType::Yoyo;
  pulse->ambient = ambient;
  pulse->autoPlay = true;
  return pulse;
}

TEST_F(MotionTest, AnAmbientLoopDrawsThirtyFramesASecondAtItsOwnSpeedAndAPlayersTweenEveryFrame) {
  TweenAnimation* pulse = nullptr;
  LoadScene([&](Scene& s) { pulse = Pulse(MakeCanvas(s)->node(), true); });
  Frames(2);
  ResetRenderStats();
  double start = Time::time();
  long frames = RunLoopFor(0.5);
  double took = Time::time() - start;
  // Frames over the intervals between them: never above thirty a second, and the loop never asks to
  // sleep longer than a thirtieth of a second between them (a loaded machine may still draw fewer).
  EXPECT_LE((frames - 1) / took, 30.5);
  EXPECT_GE(frames, 5) << "the ambient loop stopped";
  EXPECT_LE(longestWait, 1.0 / 30 + 1e-3);
  EXPECT_GE(GetRenderStats().framesDrawn, frames - 1) << "every ambient frame shows a step";
  // Half a second of a one-second grow from 1 to 1.5, plus the two frames before: close to 1.25.
  EXPECT_NEAR(pulse->node()->localScale().x, 1.0f + 0.5f * float(took + 2 * Time::kFixedStep), 0.03f);

  // The same loop that a player started (not marked ambient) gets every frame.
  pulse->ambient = false;
  LoadScene([&](Scene& s) { Pulse(MakeCanvas(s)->node(), false); });
  Frames(2);
  start = Time::time();
  frames = RunLoopFor(0.5);
  // A player's tween asks for the next frame at once (the display's rate paces it).
  EXPECT_LE(longestWait, 1.0 / 60 + 1e-3) << "a player's tween waits like an ambient loop";
  EXPECT_GE(frames, 5);
}

TEST_F(MotionTest, TheCaretBlinksByTogglingWithNoFramesBetween) {
  InputField* field = nullptr;
  LoadScene([&](Scene& s) {
    Node* canvas = MakeCanvas(s)->node();
    Node* box = Box(canvas, "Field", {0, 0}, {200, 60});
    field = box->AddComponent<InputField>();
    field->textComponent = Box(box, "Text", {0, 0}, {200, 60})->AddComponent<Text>();
  });
  field->ActivateInputField();
  Frames(2);
  ResetRenderStats();
  long frames = RunLoopFor(2.0);
  // Four toggles in two seconds (a frame or so of slack at either end).
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 6);
  const RenderStats stats = GetRenderStats();
  EXPECT_GE(stats.framesDrawn, 3);
  // Each toggle redraws the caret's few pixels, never the field, let alone the screen.
  EXPECT_EQ(stats.regionFrames, stats.framesDrawn);
  EXPECT_LT(stats.pixelsDrawn, stats.framesDrawn * 200LL * 60 / 4);
}

TEST_F(MotionTest, ReduceMotionStopsEveryAmbientLoopAndIsKeptAndTakenFromTheDesktop) {
  Prefs::Open(dataDir + "/prefs.db");
  // Nothing chosen: the desktop's wish holds.
  Motion::desktopReader = [] { return std::optional<bool>(true); };
  Motion::Reset();
  EXPECT_TRUE(Motion::Reduced());
  Motion::desktopReader = [] { return std::optional<bool>(false); };
  Motion::Reset();
  EXPECT_FALSE(Motion::Reduced());
  // The player's choice is kept and beats the desktop's.
  Motion::SetReduced(true);
  Motion::Reset();
  EXPECT_TRUE(Motion::Reduced());
  EXPECT_EQ(Prefs::GetInt(Motion::kPreferenceKey, -1), 1);

  TweenAnimation* pulse = nullptr;
  InputField* field = nullptr;
  LoadScene([&](Scene& s) {
    Node* canvas = MakeCanvas(s)->node();
    pulse = Pulse(canvas, true);
    Node* box = Box(canvas, "Field", {0, 100}, {200, 60});
    field = box->AddComponent<InputField>();
    field->textComponent = Box(box, "Text", {0, 0}, {200, 60})->AddComponent<Text>();
  });
  field->ActivateInputField();
  Frames(3);
  EXPECT_TRUE(std::isinf(Engine::Get().SecondsUntilNextFrame())) << "a reduced screen rests";
  ResetRenderStats();
  EXPECT_LE(RunLoopFor(1.0), 2);
  EXPECT_EQ(GetRenderStats().framesDrawn, 0);
  EXPECT_FLOAT_EQ(pulse->node()->localScale().x, 1.0f);

  // Switched back on, the pulse moves again.
  Motion::SetReduced(false);
  Engine::Get().RequestFrame();
  RunLoopFor(0.5);
  EXPECT_GT(pulse->node()->localScale().x, 1.1f);
  Prefs::Close();
}

TEST_F(MotionTest, TheDesktopsPreferenceIsReadFromGtksSettings) {
  // No gsettings on the way: GTK's settings file speaks for the desktop.
  const std::string home = dataDir + "/config";
  std::filesystem::create_directories(home + "/gtk-3.0");
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  setenv("PATH", (dataDir + "/no-programs").c_str(), 1);
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  struct Case {
    const char* file;
    std::optional<bool> reduce;
  };
  const Case cases[] = {
      {"[Settings]\ngtk-enable-animations=false\n", true},
      {"[Settings]\ngtk-theme-name=Adwaita\ngtk-enable-animations = 1\n", false},
      {"[Settings]\ngtk-theme-name=Adwaita\n", std::nullopt},
  };
  for (const Case& c : cases) {
    std::ofstream(home + "/gtk-3.0/settings.ini") << c.file;
    Motion::Reset();
    EXPECT_EQ(Motion::DesktopPreference(), c.reduce) << c.file;
  }
  setenv("PATH", oldPath.c_str(), 1);
  if (oldConfig.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  Motion::Reset();
}

// Answers one request after a delay.
class SlowServer {
 public:
  explicit SlowServer(int delayMs) : delay_(delayMs) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 1);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[1024];
      ssize_t got = read(c, buf, sizeof buf);
      (void)got;
      std::this_thread::sleep_for(std::chrono::milliseconds(delay_));
      answered_ = std::chrono::steady_clock::now();
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      ssize_t sent = write(c, reply.data(), reply.size());
      (void)sent;
      close(c);
    });
  }
  ~SlowServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::chrono::steady_clock::time_point answered() const { return answered_; }

 private:
  int fd_ = -1, port_ = 0, delay_;
  std::thread thread_;
  std::chrono::steady_clock::time_point answered_{};
};

class Waiter : public Component {
 public:
  bool flag = false;
  bool done = false;
  std::shared_ptr<WebRequest> request;
  std::chrono::steady_clock::time_point resumed{};
  Routine WaitFlag() {
    co_await WaitUntil{[this] { return flag; }};
    done = true;
  }
  Routine WaitAnswer() {
    co_await request;
    resumed = std::chrono::steady_clock::now();
    done = true;
  }
};

TEST_F(MotionTest, AConditionWaitAndAWebRequestDrawNoFramesWhileNothingChanges) {
  Waiter* waiter = nullptr;
  LoadScene([&](Scene& s) {
    Box(MakeCanvas(s)->node(), "Still", {0, 0}, {100, 100})->AddComponent<Image>();
    waiter = s.CreateRoot("Waiter")->AddComponent<Waiter>();
  });
  Frames(2);
  waiter->StartCoroutine(waiter->WaitFlag());
  ResetRenderStats();
  long frames = RunLoopFor(1.0);
  EXPECT_LE(frames, 12) << "a condition is looked at ten times a second, not every frame";
  EXPECT_GE(frames, 8);
  EXPECT_EQ(GetRenderStats().framesDrawn, 0);
  waiter->flag = true;
  RunLoopFor(0.2);
  EXPECT_TRUE(waiter->done);

  SlowServer server(600);
  waiter->done = false;
  waiter->request = WebRequest::Get(server.url(), 5.0f);
  waiter->StartCoroutine(waiter->WaitAnswer());
  ResetRenderStats();
  // While the answer is on its way only the routine's own looks run frames, and they draw nothing.
  auto& e = Engine::Get();
  long first = Time::frameCount();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (!waiter->done && std::chrono::steady_clock::now() < until) {
    e.RunFrame();
    double wait = e.SecondsUntilNextFrame();
    if (wait > 0) e.WaitForNextFrame(std::isinf(wait) ? 1.0 : wait);
  }
  ASSERT_TRUE(waiter->done);
  EXPECT_LE(Time::frameCount() - first, 10) << "frames ran back to back while the request was in flight";
  EXPECT_EQ(GetRenderStats().framesDrawn, 0);
  EXPECT_EQ(waiter->request->text(), "ok");
  // The answer wakes the loop at once rather than at the next look.
  EXPECT_LT(std::chrono::duration<double>(waiter->resumed - server.answered()).count(), 0.04);
}

}  // namespace
