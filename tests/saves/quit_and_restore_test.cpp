// Closing the game while an outfit is being saved: the save is written first, however it is closed.
// And a restored slot is one step of the outfit's undo.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/core/app.h"
#include "platform/host/automation.h"
#include "platform/device/input.h"
#include "saves/Unsaved.h"
#include "shell/screen/BGCtr.h"
#include "shell/ui/Confirm.h"
#include "tests/saves/saves_fixture.h"

namespace lumoria_test {
namespace {

class QuitWhileSaving : public SavesScreen {
 protected:
  void SetUp() override {
    SavesScreen::SetUp();
    Boot(kSettled);
    Wear(13, 1301);
  }
  // Presses the save button and, in the frame it comes up (the save starts but writes later), asks to
  // quit the way `ask` does.
  void SaveAndQuitAtOnce(void (*ask)()) {
    platform::Rect r = At(saves::kSavePath)->GetComponent<platform::RectTransform>()->screenRect();
    const float x = r.x + r.width * 0.5f, y = float(platform::ScreenHeight()) - r.y - r.height * 0.5f;
    platform::Input::InjectMouseButton(x, y, true);
    Script("frames 1\n");
    platform::Input::InjectMouseButton(x, y, false);
    ask();
    platform::Engine::Get().RunFrame();
    ASSERT_TRUE(platform::Engine::Get().quitting());
    for (int i = 0; i < 600 && !platform::Engine::Get().quitRequested(); ++i) platform::Engine::Get().RunFrame();
    ASSERT_TRUE(platform::Engine::Get().quitRequested());
  }
};

TEST_F(QuitWhileSaving, CtrlQWaitsForTheOutfitToBeWritten) {
  ASSERT_FALSE(std::filesystem::exists(OutfitFile(1)) && Slurp(OutfitFile(1)).find("1301") != std::string::npos);
  SaveAndQuitAtOnce([] {
    platform::Input::InjectKey(platform::KeyCode::Control, true);
    platform::Input::InjectKey(platform::KeyCode::Q, true);
  });
  EXPECT_NE(Slurp(OutfitFile(1)).find("1301"), std::string::npos) << "the bag is in the saved outfit";
  EXPECT_TRUE(IsPng(Slurp(SlotPicture(1))));
}

TEST_F(QuitWhileSaving, TheCloseButtonWaitsForTheOutfitToBeWritten) {
  SaveAndQuitAtOnce([] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  });
  EXPECT_NE(Slurp(OutfitFile(1)).find("1301"), std::string::npos);
  EXPECT_TRUE(IsPng(Slurp(SlotPicture(1))));
}

// The exit panel's quit asks first while her look is not saved; once saved it quits at once.
class QuitWithAnUnsavedLook : public SavesScreen, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitWithAnUnsavedLook, AsksFirstOnlyWhileSomethingIsUnsaved) {
  const bool saved = GetParam();
  Boot(kSettled);
  Wear(13, 1301);
  if (saved) Save();
  Wait(0.3);
  Key("Escape");
  Wait(0.4);
  ASSERT_TRUE(At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->interactable);
  Tap("Canvas/ExitPanel/Card/Quit");
  if (saved) {
    EXPECT_FALSE(Confirm::_instance->asking());
    EXPECT_TRUE(platform::Engine::Get().quitting());
    return;
  }
  ASSERT_TRUE(Confirm::_instance->asking());
  EXPECT_EQ(Confirm::_instance->question(), saves::kQuitQuestion);
  EXPECT_FALSE(platform::Engine::Get().quitting());
  Wait(0.3);
  Tap("Canvas/Confirm/Card/No");
  Wait(0.3);
  EXPECT_FALSE(platform::Engine::Get().quitting());
  EXPECT_TRUE(Wears(Character(), 1301));
  Tap("Canvas/ExitPanel/Card/Quit");
  Wait(0.3);
  Tap("Canvas/Confirm/Card/Yes");
  EXPECT_TRUE(platform::Engine::Get().quitting());
}

INSTANTIATE_TEST_SUITE_P(Saves, QuitWithAnUnsavedLook, ::testing::Bool());

// The window's close button and Ctrl+Q ask too while something is unsaved; a second close quits.
TEST_F(QuitWhileSaving, TheCloseButtonAsksFirstWhileTheLookIsUnsavedAndASecondCloseQuits) {
  auto closeWindow = [] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  };
  closeWindow();
  Script("frames 2\n");
  ASSERT_TRUE(Confirm::_instance->asking());
  EXPECT_EQ(Confirm::_instance->question(), saves::kQuitQuestion);
  EXPECT_FALSE(platform::Engine::Get().quitting());
  Wait(0.3);
  Tap("Canvas/Confirm/Card/No");
  Wait(0.3);
  ASSERT_FALSE(Confirm::_instance->asking());
  EXPECT_FALSE(platform::Engine::Get().quitting());
  // Ctrl+Q asks the same; closing the window while it asks quits.
  platform::Input::InjectKey(platform::KeyCode::Control, true);
  platform::Input::InjectKey(platform::KeyCode::Q, true);
  Script("frames 1\n");
  platform::Input::InjectKey(platform::KeyCode::Q, false);
  platform::Input::InjectKey(platform::KeyCode::Control, false);
  Script("frames 1\n");
  ASSERT_TRUE(Confirm::_instance->asking());
  EXPECT_FALSE(platform::Engine::Get().quitting());
  closeWindow();
  platform::Engine::Get().RunFrame();
  EXPECT_TRUE(platform::Engine::Get().quitting());
}

class RestoreAndUndo : public SavesScreen {};

TEST_F(RestoreAndUndo, ARestoredSlotIsOneStepBack) {
  Boot(kSettled);
  Wear(13, 1301);
  Wear(3, 303);
  Save();
  // Something else on her, then slot 1 again.
  Tap(Cell(13, 1301));
  Wear(8, 801);
  Wait(0.2);
  const std::vector<int> before = Worn(Character());
  const int backdrop = BGCtr::_instance->CurrentBGJsonObject->dressupID;
  ASSERT_TRUE(Wears(Character(), 801));
  OpenRow();
  TapSlot(1);
  CloseRow();
  ASSERT_TRUE(Wears(Character(), 1301));
  ASSERT_FALSE(Wears(Character(), 801));
  const std::vector<int> restored = Worn(Character());

  Key("ctrl+z");
  Script("frames 2\n");
  EXPECT_EQ(Worn(Character()), before) << "one undo takes the whole restore back";
  EXPECT_EQ(BGCtr::_instance->CurrentBGJsonObject->dressupID, backdrop);
  Key("ctrl+y");
  Script("frames 2\n");
  EXPECT_EQ(Worn(Character()), restored);
}

}  // namespace
}  // namespace lumoria_test
