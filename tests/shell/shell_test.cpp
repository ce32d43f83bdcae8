// The app shell on the real main scene: back key and close actions, the exit panel, the music switch,
// time away, analytics, and the loading scene.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "shell/screen/AudioManager.h"
#include "app/FrameImage.h"
#include "app/LoadingBar.h"
#include "shell/screen/PlayerManager.h"
#include "shell/pieces/RangePos.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"
#include "shell/pieces/mRotate.h"
#include "data/EventManager.h"
#include "platform/device/analytics.h"
#include "platform/core/app.h"
#include "platform/io/prefs.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {
namespace {

using platform::Node;

// Reads the events file afresh on each call and counts the lines that hold the name. The closing
// quote is part of the search text, so an event whose name merely starts with this one is not
// counted. A missing file gives 0.
int EventCount(const std::string& name) {
  std::ifstream in(platform::AnalyticsFile("events"));
  int n = 0;
  for (std::string line; std::getline(in, line);)
    if (line.find("\"event\": \"" + name + "\"") != std::string::npos) ++n;
  return n;
}

class Shell : public GameFixture {};

TEST_F(Shell, BackKeyClosesPanelsNewestFirstThenOffersToQuit) {
  Boot();
  // An older panel that closes by hiding itself, then the palette on top of it.
  Node* older = At("Canvas")->AddChild("OlderPanel");
  // The order matters: the older panel registers its back entry before the tab is tapped, so the
  // palette's entry lands on top of it. With showObject set, running the entry deactivates the
  // panel.
  auto* close = older->AddComponent<ReturnButton>();
  close->showObject = older;
  close->Register();
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_2/Button");
  Wait(0.4);
  auto* palette = At("Canvas/ColorPanel")->GetComponent<platform::TweenAnimation>();
  auto* exit = At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>();
  ASSERT_GT(palette->progress(), 0.99f);
  // One entry from Register above and one from the palette that Tab_2 opened.
  ASSERT_EQ(EventManager::Instance().androidBack.size(), 2u);

  Key("Escape");
  Wait(0.4);
  EXPECT_LT(palette->progress(), 0.01f);
  EXPECT_TRUE(older->activeSelf());
  EXPECT_EQ(exit->alpha, 0);

  Key("Escape");
  // No wait is needed here: this panel is switched off at once, while the palette has to play its
  // tween back.
  EXPECT_FALSE(older->activeSelf());
  EXPECT_EQ(exit->alpha, 0);
  EXPECT_TRUE(EventManager::Instance().androidBack.empty());

  // With androidBack empty, the key has nothing left to close and fades the exit panel in instead.
  Key("Escape");
  Wait(0.3);
  EXPECT_NEAR(exit->alpha, 1, 1e-3);
  EXPECT_TRUE(exit->blocksRaycasts);
  Key("Escape");  // a second press while it shows changes nothing
  Wait(0.3);
  EXPECT_NEAR(exit->alpha, 1, 1e-3);

  Tap("Canvas/ExitPanel/Card/Stay");
  Wait(0.3);
  EXPECT_NEAR(exit->alpha, 0, 1e-3);
  EXPECT_FALSE(platform::Engine::Get().quitRequested());
  Tap("Canvas/Back");  // the on-screen back button does what the key does
  Wait(0.3);
  Tap("Canvas/ExitPanel/Card/Quit");
  EXPECT_TRUE(platform::Engine::Get().quitRequested());
}

// Going from Tab_2 to Tab_6 must leave one back entry, not two, and Tab_8 must take that one away.
// A leftover entry would use up a press of the back key with nothing to show for it.
TEST_F(Shell, PaletteClosedByAnotherTabLeavesNoBackEntry) {
  Boot();
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_2/Button");
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_6/Button");
  Wait(0.4);
  EXPECT_EQ(EventManager::Instance().androidBack.size(), 1u);
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  Wait(0.4);
  EXPECT_TRUE(EventManager::Instance().androidBack.empty());
}

TEST_F(Shell, HairTabsShiftTheCharacterAndTheStoreLinkNamesTheGame) {
  Boot();
  Node* body = At("Stage/Body");
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_2/Button");
  Wait(0.3);
  EXPECT_NEAR(body->localPosition().x, 250, 0.5);
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  // The shift is a position for each tab and does not add up: x returns from 250 to 0 while y goes
  // to 250.
  Wait(0.3);
  EXPECT_NEAR(body->localPosition().x, 0, 0.5);
  EXPECT_NEAR(body->localPosition().y, 250, 0.5);

  PlayerManager::Instance->OnClickOpenStore();
  const auto& urls = platform::Application::openedUrls();
  // Stops the test here, because back() on an empty list is undefined.
  ASSERT_FALSE(urls.empty());
  EXPECT_EQ(urls.back(), "market://details?id=com.quarrow.offline.game.dressup");
}

TEST_F(Shell, MusicChoiceSurvivesARestart) {
  Boot();
  auto* audio = AudioManager::_instance;
  ASSERT_TRUE(audio->MainAudio->isPlaying());
  // Music plays although nothing is stored yet, so a missing key means on. The stored number is
  // inverted: 1 is off and 0 is on. The default of -1 below tells a missing key from either.
  EXPECT_FALSE(platform::Prefs::HasKey("Audio"));
  Tap("Canvas/Music");
  EXPECT_EQ(platform::Prefs::GetInt("Audio", -1), 1);
  EXPECT_FALSE(audio->MainAudio->isPlaying());
  EXPECT_EQ(At("Canvas/Music")->GetComponent<platform::Image>()->sprite, audio->Close);

  Restart();
  Boot();
  // Looked up again after the restart; the pointer from the first run must not be used any more.
  audio = AudioManager::_instance;
  EXPECT_FALSE(audio->isOpenAudio);
  EXPECT_FALSE(audio->MainAudio->isPlaying());
  EXPECT_EQ(At("Canvas/Music")->GetComponent<platform::Image>()->sprite, audio->Close);
  Tap("Canvas/Music");
  EXPECT_EQ(platform::Prefs::GetInt("Audio", -1), 0);
  EXPECT_TRUE(audio->MainAudio->isPlaying());
}

TEST_F(Shell, TimeAwayReachesTheListenerOnce) {
  Boot();
  // Static, so the lambda can reach them without a capture. They outlive the test body, hence the
  // reset below for a repeated run in the same process.
  static int calls = 0;
  static float away = 0;
  calls = 0;
  SmallTools::_instance->backDelegate = [](float t) {
    ++calls;
    away = t;
  };
  Script("focus lost\n");
  // The clock moves between losing and regaining focus, so the listener should be handed about 30.
  // The second lost and gained pair in the next script must leave calls at 1.
  platform::Engine::Get().AdvanceClock(30);
  Script("focus gained\nframes 1\nfocus lost\nfocus gained\n");
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(away, 30, 0.5);
}

TEST_F(Shell, StartReportIsSentTwiceAtMost) {
  Boot(2.2);
  EXPECT_EQ(EventCount(EventContent::Remain_Start), 1);
  // Despite its name, Once lets two reports through: three calls leave two lines in the file and
  // "1" in the prefs. More has no such limit here, so three calls give three lines.
  for (int i = 0; i < 3; ++i) FireBasemgr::Instance().FirebaseEvnet("Once_Test", FireBaseEventType::Once);
  EXPECT_EQ(EventCount("Once_Test"), 2);
  EXPECT_EQ(platform::Prefs::GetString("Once_Test"), "1");
  for (int i = 0; i < 3; ++i) FireBasemgr::Instance().FirebaseEvnet("More_Test", FireBaseEventType::More);
  EXPECT_EQ(EventCount("More_Test"), 3);
}

TEST_F(Shell, LoadingShowsEveryFrameAndReportsTheLoad) {
  platform::SceneManager::LoadScene("Loading");
  // One frame in the new scene before its objects are looked up; front() needs each list to be
  // non-empty.
  Frames(1);
  auto* frames = platform::SceneManager::active()->FindObjectsOfType<FrameImage>().front();
  auto* bar = platform::SceneManager::active()->FindObjectsOfType<LoadingBar>().front();
  const double begun = platform::Time::time();
  const int count = static_cast<int>(frames->sprites.size());
  ASSERT_GT(count, 1);
  float last = 0;
  // The scene name is checked before bar is touched, since bar belongs to the loading scene and
  // must not be read once the main scene is active. The reading is also taken before each frame,
  // so last ends as the final value seen while loading.
  while (platform::SceneManager::active()->name() == "Loading") {
    EXPECT_GE(bar->fraction(), last);
    last = bar->fraction();
    Frames(1);
    ASSERT_LT(platform::Time::time() - begun, 10) << "the main scene never came up";
  }
  // Each sprite is due at least 0.1 s on screen, with 0.02 s of slack: 8 sprites would need 0.78 s
  // or more.
  EXPECT_GE(platform::Time::time() - begun, 0.1 * count - 0.02);
  EXPECT_FLOAT_EQ(last, 1.0f);
}

TEST_F(Shell, FrameImageOutsideTheLoadingSceneDoesNothing) {
  FrameImage* frames = nullptr;
  // The scene's name is the point: under any name but the loading scene's, no load may start and
  // operation stays null.
  LoadScene([&](platform::Scene& s) { frames = s.CreateRoot("A")->AddComponent<FrameImage>(); }, "Elsewhere");
  Frames(3);
  EXPECT_EQ(frames->operation, nullptr);
}

TEST_F(Shell, MotionHelpers) {
  Node* box = nullptr;
  Node* wheel = nullptr;
  LoadScene([&](platform::Scene& s) {
    box = s.CreateRoot("Box");
    box->AddComponent<RangePos>();
    wheel = s.CreateRoot("Wheel");
    wheel->AddComponent<mRotate>()->speed = 90;
  });
  // Outside the range on both axes: x 600 is pulled back to 470, y -300 up to -220, and z is reset
  // from 5 to 0.
  box->localPosition({600, -300, 5});
  Frames(1);
  EXPECT_EQ(box->localPosition(), (platform::Vec3{470, -220, 0}));
  // Now only x is too small, so 0 becomes 30 while y 100 is within range and stays.
  box->localPosition({0, 100, 0});
  Frames(1);
  EXPECT_EQ(box->localPosition(), (platform::Vec3{30, 100, 0}));
  Frames(59);
  // The wheel has turned during all the frames above, 1 + 1 + 59. At a speed of 90 degrees a
  // second that is about one second's turn, and the tolerance of 2 covers a frame more or less.
  EXPECT_NEAR(wheel->localEulerAngles().z, 90, 2);
}

TEST_F(Shell, ReturnButtonRunsOnlyTheFieldsItHas) {
  Node* panel = nullptr;
  ReturnButton* button = nullptr;
  platform::TweenAnimation* slide = nullptr;
  LoadScene([&](platform::Scene& s) {
    panel = s.CreateRoot("Panel");
    slide = panel->AddComponent<platform::TweenAnimation>();
    slide->endValue = {100, 0, 0};
    slide->duration = 0.1f;
    button = s.CreateRoot("Close")->AddComponent<ReturnButton>();
    // Only doBack1 is set. OnClickBack must cope with the other fields left unset: it plays the
    // slide back to x 0, and without a showObject the panel stays active.
    button->doBack1 = slide;
  });
  slide->DOPlayForward();
  // Twice the tween's 0.1 s, so the slide has surely reached its end before the button reverses
  // it.
  platform::Engine::Get().RunFor(0.2);
  ASSERT_NEAR(panel->localPosition().x, 100, 1e-3);
  button->OnClickBack();
  platform::Engine::Get().RunFor(0.2);
  EXPECT_NEAR(panel->localPosition().x, 0, 1e-3);
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
}  // namespace lumoria_test
