// A whole session played with the keyboard alone, no tap anywhere: sign in on the calendar, dress, tint
// the hair, save the outfit into a slot, open the room, put an object in and move it, take a picture,
// and leave. The test walks to each control with Tab, as a player following the ring does, and presses
// Return or Space on it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "dressup/BodyItem.h"
#include "platform/core/app.h"
#include "platform/ui/ui.h"
#include "room/RoomHistory.h"
#include "room/RoomSwitch.h"
#include "shell/ui/Confirm.h"
#include "shell/pieces/RoomItem.h"
#include "tests/signin/signin_fixture.h"

namespace lumoria_test {
namespace {

using namespace std::chrono_literals;
using platform::KeyboardFocus;
using platform::Node;

const std::int64_t kToday = Millis(2026y / 12 / 24, 12);

class KeyboardLoop : public SignInScreen {
 protected:
  Node* Focused() {
    platform::Selectable* s = KeyboardFocus::current();
    return s ? s->node() : nullptr;
  }
  // Tab until the ring is on the control at path; fails when Tab never gets there.
  void WalkTo(const std::string& path) {
    Node* target = At(path);
    ASSERT_NE(target, nullptr);
    if (!KeyboardFocus::ringShown()) Key("Tab");
    for (int i = 0; i < 300 && Focused() != target; ++i) Key("Tab");
    if (Focused() != target) {
      std::string names;
      for (auto* s : KeyboardFocus::Reachable()) names += s->node()->path() + "\n";
      auto r = target->GetComponent<platform::RectTransform>()->screenRect();
      ADD_FAILURE() << "the keys reach:\n" << names << "and " << path << " lies at " << r.x << ", " << r.y
                    << " (" << r.width << " x " << r.height << ")";
    }
    ASSERT_EQ(Focused(), target) << "Tab never reached " << path;
    EXPECT_TRUE(KeyboardFocus::ringShown());
  }
  void Press(const std::string& path, const char* key = "Return", double settle = 0.6) {
    WalkTo(path);
    Key(key);
    Wait(settle);
  }
  BodyJsonObjectPtr Worn(const char* layer) {
    return At(std::string("Stage/Body/") + layer)->GetComponent<BodyItem>()->myJsonObject;
  }
  std::size_t Files(const std::string& folder) {
    if (!std::filesystem::exists(folder)) return 0;
    std::size_t n = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder)) n += entry.is_regular_file();
    return n;
  }
};

TEST_F(KeyboardLoop, APlayerCanPlayTheWholeGameWithTheKeyboardAlone) {
  ServeTime(kToday);
  Launch();
  ASSERT_TRUE(Open()) << "the calendar greets a new day";
  EXPECT_FALSE(KeyboardFocus::ringShown()) << "no ring before the first key";

  // Sign in, then close the calendar with its own button.
  Press("Canvas/" + std::string(signin::kSigninPath));
  EXPECT_EQ(Store().Coin(), 20) << "day one's gift";
  EXPECT_EQ(MarkCount(), 1);
  Press("Canvas/SignInPanel/Card/Close");
  EXPECT_TRUE(Closed());

  // Dress: the tops tab, then a top from its grid.
  Press("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  Press("Canvas/ItemPanel/Grids/Panel_8/Content/Item802", "Space");
  int tops = 0;
  for (auto& child : At("Stage/Body")->children())
    if (auto* item = child->GetComponent<BodyItem>(); item && item->myJsonObject &&
                                                      item->myJsonObject->dressupID == 802)
      ++tops;
  EXPECT_EQ(tops, 1) << "she wears the top";

  // Colour: the hair tab opens the palette; a swatch tints her hair.
  Press("Canvas/ItemPanel/Tabs/Content/Tab_2/Button");
  Press("Canvas/ColorPanel/Swatches/Content/Color3");
  Wait(4.5);
  EXPECT_EQ(Worn("FrontHair")->colorId, 3);
  EXPECT_EQ(Worn("backHair")->colorId, 3);
  Press("Canvas/ColorPanel/Close");

  // Save into slot 1: open the slots, choose the first, the heart saves.
  const std::string outfits = dataDir + "/BodyJsonSave";
  Press("Canvas/DressupSaves/Outfits");
  Press("Canvas/DressupSaves/SaveContent/Card/Slots/Slot1");
  Press("Canvas/DressupSaves/Save", "Return", 1.0);
  SettleRequests();
  EXPECT_TRUE(std::filesystem::exists(outfits + "/BodySave1.json")) << "the outfit is in slot 1";

  // The room: a lamp from its grid comes in picked; the arrows move it, not the focus.
  Press("Canvas/ToRoom", "Return", 1.0);
  ASSERT_TRUE(RoomSwitch::_instance && RoomSwitch::_instance->roomShown());
  Press("Canvas/RoomUI/ItemPanel/Tabs/Content/Tab_18/Button");
  Press("Canvas/RoomUI/ItemPanel/Grids/Panel_18/Content/Item2501", "Return", 1.0);
  Node* picked = Store().CurrentRaySelect.get();
  ASSERT_NE(picked, nullptr) << "the new object is picked";
  ASSERT_NE(picked->GetComponent<RoomItem>(), nullptr);
  Node* focusBefore = Focused();
  const float x0 = picked->localPosition().x, y0 = picked->localPosition().y;
  Key("Right");
  Key("Right");
  Key("Up");
  EXPECT_GT(picked->localPosition().x, x0) << "Right moves the object";
  EXPECT_GT(picked->localPosition().y, y0) << "Up moves the object";
  EXPECT_EQ(Focused(), focusBefore) << "while an object is picked the arrows are the object's";

  // A picture of the room lands in the pictures folder.
  Press("Canvas/RoomUI/PhotoRoom", "Return", 1.5);
  SettleRequests();
  EXPECT_EQ(Files(picturesDir), 1u) << "the room's picture";

  // Leave: the room's way back asks about the unsaved room ("Save"), then the back key's exit panel,
  // and quit from it.
  Press("Canvas/RoomUI/ToDressup");
  ASSERT_TRUE(RoomSwitch::_instance->question && RoomSwitch::_instance->question->asking())
      << "the room changed since its last save";
  Press("Canvas/RoomQuestion/Card/Yes", "Return", 1.0);
  SettleRequests();
  EXPECT_FALSE(RoomSwitch::_instance->roomShown());
  ASSERT_NE(room::RoomHistory::_instance, nullptr);
  EXPECT_FALSE(room::RoomHistory::_instance->Unsaved()) << "the room was saved on the way out";
  // Escape closes what is still open (the slot row), one press each, then asks whether to leave.
  auto exitShown = [&] { return At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->alpha > 0.99f; };
  for (int i = 0; i < 5 && !exitShown(); ++i) {
    Key("Escape");
    Wait(0.6);
  }
  ASSERT_TRUE(exitShown());
  Press("Canvas/ExitPanel/Card/Quit");
  EXPECT_TRUE(platform::Engine::Get().quitting() || platform::Engine::Get().quitRequested());
}

}  // namespace
}  // namespace lumoria_test
