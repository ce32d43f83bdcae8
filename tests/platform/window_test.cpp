// The desktop window: where it opens, what it remembers across a restart, F11 and Ctrl+Q, and a quit
// that waits for the work that must finish first.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/core/app.h"
#include "platform/host/automation.h"
#include "platform/device/input.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/render/render_backend.h"
#include "platform/core/routines.h"
#include "platform/host/window.h"
#include "platform/ui/ui.h"
#include "platform/io/resources.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace lumoria_test {
namespace {

using platform::DisplayArea;
using platform::Engine;
using platform::Window;
using platform::WindowPlacement;

TEST(WindowPlacementChoice, SavedPlacesStandWhileTheyCanStillBeReached) {
  const std::vector<DisplayArea> one{{0, 0, 1920, 1080}};
  const std::vector<DisplayArea> two{{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}};
  struct Case {
    const char* name;
    std::optional<WindowPlacement> saved;
    std::vector<DisplayArea> displays;
    bool centred;
    WindowPlacement want;  // x and y only count when not centred
  };
  const Case cases[] = {
      {"nothing saved: the asked size, centred", std::nullopt, one, true, {0, 0, 540, 960, false}},
      {"saved and on screen", WindowPlacement{100, 200, 1200, 600, false}, one, false, {100, 200, 1200, 600, false}},
      {"full screen comes back", WindowPlacement{10, 20, 500, 700, true}, one, false, {10, 20, 500, 700, true}},
      {"on a second display", WindowPlacement{2000, 100, 800, 600, false}, two, false, {2000, 100, 800, 600, false}},
      {"that display is gone", WindowPlacement{2000, 100, 800, 600, false}, one, true, {0, 0, 540, 960, false}},
      {"title bar above the screen", WindowPlacement{100, -500, 800, 600, false}, one, true, {0, 0, 540, 960, false}},
      {"larger than the display now", WindowPlacement{0, 0, 3000, 2000, false}, one, false, {0, 0, 1920, 1080, false}},
      {"a short laptop shrinks the tall default", std::nullopt, {{0, 0, 1366, 700}}, true, {0, 0, 362, 644, false}},
      {"maximised comes back", WindowPlacement{40, 50, 600, 700, false, true}, one, false,
       {40, 50, 600, 700, false, true}},
      {"maximised on a display that is gone: still maximised", WindowPlacement{2000, 50, 600, 700, false, true},
       one, true, {0, 0, 540, 960, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::OpeningPlacement got = platform::ChooseWindowPlacement(c.saved, 540, 960, c.displays);
    EXPECT_EQ(got.centred, c.centred);
    EXPECT_EQ(got.placement.width, c.want.width);
    EXPECT_EQ(got.placement.height, c.want.height);
    EXPECT_EQ(got.placement.fullScreen, c.want.fullScreen);
    EXPECT_EQ(got.placement.maximized, c.want.maximized);
    if (!c.centred) {
      EXPECT_EQ(got.placement.x, c.want.x);
      EXPECT_EQ(got.placement.y, c.want.y);
    }
  }
}

// A real window on SDL's dummy video driver.
class DesktopWindow : public EngineFixture {
 protected:
  DesktopWindow() { presentation = false; }
  void SetUp() override {
    EngineFixture::SetUp();
    platform::Prefs::Close();  // the next read opens this test's own store
  }
  void Open() {
    platform::EngineOptions o = options;
    o.headless = false;
    o.windowWidth = 300;
    o.windowHeight = 500;
    Engine::Get().Init(o);
    platform::StartPresentation(o);
    ASSERT_TRUE(Window::exists()) << "no window on the dummy driver";
    LoadScene();
  }
  // Closing the game the way main does.
  void Close() {
    Engine::Get().Reset();
    platform::Prefs::Close();
  }
  static SDL_Window* Native() { return platform::backend::NativeWindow(); }
};

TEST_F(DesktopWindow, SizePlaceAndFullScreenSurviveARestart) {
  Open();
  SDL_SetWindowSize(Native(), 420, 380);
  SDL_SetWindowPosition(Native(), 30, 40);
  Frames(2);
  platform::Input::InjectKey(platform::KeyCode::F11, true);
  Frames(1);
  platform::Input::InjectKey(platform::KeyCode::F11, false);
  Frames(1);
  EXPECT_TRUE(Window::placement().fullScreen);
  // Full screen keeps the windowed size to come back to.
  EXPECT_EQ(Window::placement().width, 420);
  Close();

  Open();
  const WindowPlacement back = Window::placement();
  EXPECT_TRUE(back.fullScreen);
  EXPECT_TRUE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_EQ(back.width, 420);
  EXPECT_EQ(back.height, 380);
  EXPECT_EQ(back.x, 30);
  EXPECT_EQ(back.y, 40);

  // F11 again: the window it left, and that is what the next start opens.
  platform::RunAutomationText("key f11\nframes 1\n", "test");
  EXPECT_FALSE(SDL_GetWindowFlags(Native()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
  int w = 0, h = 0;
  SDL_GetWindowSize(Native(), &w, &h);
  EXPECT_EQ(w, 420);
  EXPECT_EQ(h, 380);
  Close();
  Open();
  EXPECT_FALSE(Window::placement().fullScreen);
  EXPECT_EQ(Window::placement().width, 420);
  Close();
}

// The window carries the game's icon, drawn with the desktop icon; without one in the resources it still
// opens, plain.
TEST_F(DesktopWindow, TheWindowHasTheGamesIcon) {
  Open();
  EXPECT_TRUE(Window::hasIcon()) << "no icon from " << platform::Resources::Root();
  Close();
  testing_support::TempDir empty("window");
  platform::Resources::SetRoot(empty.path());
  Open();
  EXPECT_TRUE(Window::exists());
  EXPECT_FALSE(Window::hasIcon());
  Close();
}

// The logical screen shows letterboxed in a window of any size, and a text is rasterised in the
// window's own pixels: its picture grows with the window (sharp at 4K), it is not the logical
// screen's picture stretched; a window made smaller again gets a smaller picture again.
TEST_F(DesktopWindow, TextIsRasterisedAtTheWindowsScale) {
  Open();
  platform::Node* canvas = scene().CreateRoot("Canvas");
  canvas->AddComponent<platform::Canvas>();
  platform::Node* label = canvas->AddChild("Label");
  auto* text = label->AddComponent<platform::Text>();
  text->font = platform::Font::Load(FontFile("DejaVuSans"));
  text->fontSize = 40;
  text->color = {1, 1, 1, 1};
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->shrinkToFit = true;
  text->text("Sharp");
  label->GetComponent<platform::RectTransform>()->SetSize(400, 100);
  struct Size {
    int w, h;
  } sizes[] = {{360, 640}, {1080, 1920}, {2160, 3840}, {3840, 2160}, {360, 640}};
  float heightAtOne = 0;
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    SDL_SetWindowSize(Native(), size.w, size.h);
    Frames(3);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(platform::backend::Renderer(), &w, &h);
    ASSERT_EQ(w, size.w) << "the window took the size";
    // Letterboxed: the logical screen's scale is the smaller of the two.
    const float scale = std::min(w / float(options.screenWidth), h / float(options.screenHeight));
    EXPECT_NEAR(text->lastLayout().pixelSize, 40 * scale, 1.0f);
    EXPECT_EQ(text->lastLayout().fontSize * scale, text->lastLayout().pixelSize) << "the same size on every screen";
    if (size.w == 1080) heightAtOne = text->renderedPixels().y;
    if (heightAtOne > 0) {
      EXPECT_NEAR(text->renderedPixels().y, heightAtOne * scale, 2 + heightAtOne * scale * 0.05f);
    }
  }
  Close();
}

TEST_F(DesktopWindow, AHeadlessRunLeavesTheSavedWindowAlone) {
  Window::Save({5, 6, 700, 800, true, true});
  platform::Prefs::Close();
  platform::StartPresentation(options);  // headless
  LoadScene();
  platform::RunAutomationText("key f11\nframes 3\n", "test");
  EXPECT_FALSE(Window::exists());
  Close();
  EXPECT_EQ(Window::Saved(), (WindowPlacement{5, 6, 700, 800, true, true}));
}

// Ctrl+Q and the window's close button quit as the exit panel does, once pending work is done.
class Quitting : public EngineFixture {};

TEST_F(Quitting, ControlQQuitsAndAQuitWaitsForPendingWork) {
  LoadScene();
  int framesLeft = 3;
  bool written = false;
  Engine::Get().AddQuitGuard([&] { return framesLeft > 0; });
  struct Writer : platform::Component {
    int* left;
    bool* done;
    void Update() override {
      if (*left > 0 && --*left == 0) *done = true;
    }
  };
  auto* writer = scene().CreateRoot("Writer")->AddComponent<Writer>();
  writer->left = &framesLeft;
  writer->done = &written;

  // Q alone, and Control alone, do not quit.
  platform::RunAutomationText("key q\nkey ctrl\nframes 1\n", "test");
  EXPECT_FALSE(Engine::Get().quitting());
  framesLeft = 3;
  // The keys in one frame, as a quick press sends them.
  platform::Input::InjectKey(platform::KeyCode::Control, true);
  platform::Input::InjectKey(platform::KeyCode::Q, true);
  platform::Input::InjectKey(platform::KeyCode::Q, false);
  platform::Input::InjectKey(platform::KeyCode::Control, false);
  Frames(1);
  EXPECT_TRUE(Engine::Get().quitting());
  EXPECT_FALSE(Engine::Get().quitRequested()) << "the write is still to come";
  for (int i = 0; i < 10 && !Engine::Get().quitRequested(); ++i) Engine::Get().RunFrame();
  EXPECT_TRUE(written);
  EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(Quitting, TheCloseButtonQuitsTheSameWay) {
  LoadScene();
  int framesLeft = 2;
  Engine::Get().AddQuitGuard([&] { return framesLeft-- > 0; });
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_TRUE(Engine::Get().quitting());
  Engine::Get().Run();  // returns once the guard is free
  EXPECT_TRUE(Engine::Get().quitRequested());
  EXPECT_LT(framesLeft, 0);
}

}  // namespace
}  // namespace lumoria_test
