// Every label of every screen and panel stays inside its plate, in English, in a long pseudo-language
// and in every language of po/, at the smallest window (the 360 x 640 screen the fixture plays on) and at 4K
// (six times that): measured from the layout the labels are drawn with, not by eye. Toasts keep their
// words whole and their box on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "economy/PayController.h"
#include "platform/core/app.h"
#include "platform/host/android.h"
#include "platform/render/render.h"
#include "platform/ui/physics.h"
#include "platform/ui/ui.h"
#include "room/ClearRoom.h"
#include "room/RoomCreateBody.h"
#include "saves/Unsaved.h"
#include "shell/ui/Confirm.h"
#include "tests/support/game_fixture.h"
#include "tests/support/pseudo_language.h"

// The catalogues of po/ are checked too once the game reads them.
#if __has_include("platform/io/i18n.h")
#include "platform/io/i18n.h"
#define LUMORIA_TEXT_FIT_CATALOGUES 1
#endif

namespace lumoria_test {
namespace {

using platform::Node;
using platform::Text;

// The window sizes checked, as output pixels per pixel of the fixture's 360 x 640 screen.
constexpr float kSmallest = 1;  // 360 x 640
constexpr float kLargest = 6;   // 2160 x 3840

bool UnderScrollView(Node* n) {
  for (; n; n = n->parent())
    if (n->GetComponent<platform::ScrollRect>()) return true;
  return false;
}

class TextFit : public GameFixture, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (GetParam() == "pseudo") pseudo_ = std::make_unique<PseudoLanguageOn>();
#ifdef LUMORIA_TEXT_FIT_CATALOGUES
    if (GetParam() != "pseudo") {
      ASSERT_TRUE(i18n::Use(GetParam())) << "no catalogue for " << GetParam();
    }
#endif
  }
  void TearDown() override {
    pseudo_.reset();
    GameFixture::TearDown();
#ifdef LUMORIA_TEXT_FIT_CATALOGUES
    i18n::UseCatalogue("en", nullptr);
#endif
  }

  void Settle(const std::string& path) {
    Tap(path);
    Wait(0.6);
  }
  // A button's action as its tap would run it, for tabs scrolled out of sight.
  void Press(const std::string& path) {
    Node* n = At(path);
    if (auto* b = n->GetComponent<platform::Button>()) b->onClick.Invoke();
    if (auto* t = n->GetComponent<platform::Toggle>()) t->isOn(true);
    Wait(0.6);
  }
  void CloseAll() {
    for (int i = 0; i < 8 && !EventManager::Instance().androidBack.empty(); ++i) {
      Key("Escape");
      Wait(0.6);
    }
  }
  std::vector<std::string> Children(const std::string& path, const std::string& prefix, const std::string& tail) {
    std::vector<std::string> out;
    for (auto& c : At(path)->children())
      if (c->name().rfind(prefix, 0) == 0) out.push_back(path + "/" + c->name() + tail);
    return out;
  }

  // Every label that shows now fits its plate at both ends of the window sizes, is drawn as laid
  // out, and (outside a scroll view) has its plate on the screen.
  void CheckLabels(const std::string& where) {
    SCOPED_TRACE(where);
    (void)platform::ReadScreen();  // draws the frame: every shown label lays out as it is drawn
    const float W = float(options.screenWidth), H = float(options.screenHeight);
    int checked = 0;
    for (Text* t : platform::SceneManager::active()->FindObjectsOfType<Text>()) {
      Node* n = t->node();
      if (!t->enabled() || !platform::CanShow(*n) || t->effectiveColor().a < 0.05f || t->text().empty()) continue;
      const platform::Rect s = t->rectTransform()->screenRect();
      if (s.x + s.width <= 0 || s.y + s.height <= 0 || s.x >= W || s.y >= H) continue;  // scrolled away
      if (n->GetComponent<platform::InputField>()) continue;  // the player's own words size their sticker
      ++checked;
      const std::string label = n->path() + " \"" + platform::ShownText(t->text()) + "\"";
      for (float scale : {kSmallest, kLargest}) {
        const platform::TextLayout L = t->LayoutAt(scale);
        EXPECT_TRUE(L.fits) << label << " at x" << scale << ": " << L.lines << " line(s) of " << L.size.x << " x "
                            << L.size.y << " at size " << L.fontSize << " in a plate of " << L.plate.x << " x "
                            << L.plate.y;
      }
      const platform::TextLayout drawn = t->lastLayout(), laid = t->LayoutAt(kSmallest);
      EXPECT_EQ(drawn.lines, laid.lines) << label << ": drawn otherwise than laid out";
      EXPECT_EQ(drawn.pixelSize, laid.pixelSize) << label << ": drawn otherwise than laid out";
      if (!UnderScrollView(n)) {
        EXPECT_TRUE(s.x >= -1 && s.y >= -1 && s.x + s.width <= W + 1 && s.y + s.height <= H + 1)
            << label << ": its plate runs off the screen (" << s.x << ", " << s.y << ", " << s.width << " x "
            << s.height << ")";
      }
    }

    EXPECT_GT(checked, 0) << "no label shows";
  }

  // A toast keeps its words whole (a line breaks only where a space was) and its box on the screen.
  void CheckToast(const std::string& message) {
    SCOPED_TRACE("toast \"" + message + "\"");
    platform::Toasts::Reset();
#ifdef LUMORIA_TEXT_FIT_CATALOGUES
    const std::string said = i18n::Tr(message);
#else
    const std::string& said = message;
#endif
    platform::Toasts::Show(said, 0);
    const std::string shown = platform::ShownText(said);
    std::string joined;
    for (const std::string& line : platform::Toasts::shownLines()) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, shown) << "a line broke inside a word";
    const platform::Rect box = platform::Toasts::shownBox();
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.width, float(options.screenWidth));
    platform::Toasts::Reset();
  }

 private:
  std::unique_ptr<PseudoLanguageOn> pseudo_;
};

TEST_P(TextFit, EveryScreenAndPanelKeepsItsLabelsInsideTheirPlates) {
  Reinstall(1.2);
  CheckLabels("dress-up");

  // The dress-up screen with each of its tabs.
  for (const std::string& tab : Children("Canvas/ItemPanel/Tabs/Content", "Tab_", "/Button")) {
    Press(tab);
    CheckLabels(tab);
  }
  // An item's offer, and what a short balance says.
  Press("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  Settle("Canvas/ItemPanel/Grids/Panel_8/Content/Item805");
  CheckLabels("offer");
  Settle("Canvas/PayPanel/Card/BuyButton");
  CheckLabels("short balance");
  CloseAll();

  Settle("Canvas/SignInButton");
  CheckLabels("calendar");
  CloseAll();

  Settle("Canvas/CurrencyBar/ShopButton");
  CheckLabels("shop");
  for (const char* tab : {"Canvas/Store/Tabs/Gold", "Canvas/Store/Tabs/RoomShop"}) {
    Settle(tab);
    CheckLabels(tab);
  }
  CloseAll();

  Settle("Canvas/DressupSaves/Outfits");
  CheckLabels("outfit slots");
  CloseAll();

  if (platform::SceneManager::active()->Find("Canvas/Settings")) {
    Settle("Canvas/Settings");
    CheckLabels("settings");
    CloseAll();
  }

  // The questions asked before work is lost.
  for (const char* question : {saves::kEmptySlotQuestion, saves::kOtherRoomQuestion, saves::kQuitQuestion,
                               ClearRoom::kQuestion}) {
    Confirm::_instance->Ask(question, saves::kYes, saves::kNo, [] {});
    Wait(0.6);
    CheckLabels(question);
    Confirm::_instance->Answer(false);
    Wait(0.6);
  }
  Key("Escape");
  Wait(0.6);
  CheckLabels("exit");
  Settle("Canvas/ExitPanel/Card/Stay");

  // The room with each of its tabs, its shop and slots, and the question on leaving unsaved.
  Settle("Canvas/ToRoom");
  CheckLabels("room");
  for (const std::string& tab : Children("Canvas/RoomUI/ItemPanel/Tabs/Content", "Tab_", "/Button")) {
    Press(tab);
    CheckLabels(tab);
  }
  Settle("Canvas/CurrencyBar/ShopButton");
  CheckLabels("room shop");
  CloseAll();
  Settle("Canvas/ToRoom");
  Settle("Canvas/RoomUI/Rooms");
  CheckLabels("room slots");
  CloseAll();
  Settle("Canvas/ToRoom");
  Press("Canvas/RoomUI/ItemPanel/Tabs/Content/Tab_15/Button");
  const auto cells = Children("Canvas/RoomUI/ItemPanel/Grids/Panel_15/Content", "", "");
  ASSERT_FALSE(cells.empty());
  Press(cells.front());
  Settle("Canvas/RoomUI/ToDressup");
  CheckLabels("leaving the room unsaved");

  for (const std::string& toast :
       {std::string(RoomCreateBody::kFullToast), std::string(RoomCreateBody::kLockedToast),
        std::string(PayController::kPurseFullToast), std::string("The outfit could not be saved"),
        std::string("Picture saved to your Pictures folder"), std::string("Nothing to share yet: take a picture first"),
        std::string("Today's gift could not be saved. Try again.")})
    CheckToast(toast);
}

// The smallest hit a finger or a mouse on the smallest window can count on, in its pixels.
constexpr float kMinHit = 40;

class HitAreas : public GameFixture {
 protected:
  void Settle(const std::string& path) {
    Tap(path);
    Wait(0.6);
  }
  static bool Tappable(Node* n) {
    return n->GetComponent<platform::Button>() || n->GetComponent<platform::Toggle>();
  }
  static Node* HitAt(platform::Vec2 p) {
    platform::Graphic* hit = platform::EventSystem::RaycastUI(p);
    Node* n = hit ? hit->node() : nullptr;
    while (n && !Tappable(n)) n = n->parent();
    return n;
  }
  // Every button a tap at its centre reaches takes taps kMinHit / 2 from its centre each way too.
  void CheckButtons(const std::string& where) {
    SCOPED_TRACE(where);
    // Half a pixel in from the edge of the least hit area.
    const float W = float(options.screenWidth), H = float(options.screenHeight), r = kMinHit / 2 - 0.5f;
    int checked = 0;
    for (platform::Selectable* b : platform::SceneManager::active()->FindObjectsOfType<platform::Selectable>()) {
      Node* n = b->node();
      if (!Tappable(n) || !b->IsInteractable() || !n->GetComponent<platform::RectTransform>()) continue;
      // The advert banner keeps the strip its network gives it, at the very top.
      if (n->path() == "AdCanvas/Banner") continue;
      const platform::Rect s = n->GetComponent<platform::RectTransform>()->screenRect();
      const platform::Vec2 c{s.x + s.width / 2, s.y + s.height / 2};
      // Whole on the screen (a cell half scrolled away is not where the player taps it) and reached.
      if (s.x < 0 || s.y < 0 || s.x + s.width > W || s.y + s.height > H || HitAt(c) != n) continue;
      ++checked;
      for (platform::Vec2 d : {platform::Vec2{-r, 0}, platform::Vec2{r, 0}, platform::Vec2{0, -r}, platform::Vec2{0, r}}) {
        const platform::Vec2 p{std::clamp(c.x + d.x, 0.0f, W - 1), std::clamp(c.y + d.y, 0.0f, H - 1)};
        Node* got = HitAt(p);
        EXPECT_EQ(got, n) << n->path() << " (" << s.width << " x " << s.height << ") misses a tap " << d.x << ", "
                          << d.y << " from its centre" << (got ? ", which goes to " + got->path() : std::string());
      }
    }
    EXPECT_GT(checked, 0) << "no button shows";
  }
  // The same for the corner buttons of the picked room object, which take taps by their colliders; a
  // tap on a corner's picture itself is the corner's too.
  void CheckCorners() {
    const float r = kMinHit / 2 - 0.5f;
    int checked = 0;
    for (platform::BoxCollider* box : platform::SceneManager::active()->FindObjectsOfType<platform::BoxCollider>()) {
      Node* n = box->node();
      if (n->name().rfind("Corner_", 0) != 0 || !n->activeInHierarchy() || !box->enabled()) continue;
      ++checked;
      // Around the middle of what takes its taps (which reaches out beyond the picture, away from the object).
      const platform::Vec3 c = platform::Camera::main()->WorldToScreenPoint(n->TransformPoint(box->center));
      for (platform::Vec2 d : {platform::Vec2{-r, 0}, platform::Vec2{r, 0}, platform::Vec2{0, -r}, platform::Vec2{0, r}}) {
        platform::RaycastHit hit;
        const bool any = platform::Physics::Raycast(platform::ScreenPointToRay({c.x + d.x, c.y + d.y}), hit);
        EXPECT_TRUE(any && hit.node() == n) << n->path() << " misses a tap " << d.x << ", " << d.y << " from its centre";
      }
      platform::RaycastHit onPicture;
      const platform::Vec3 art = platform::Camera::main()->WorldToScreenPoint(n->position());
      EXPECT_TRUE(platform::Physics::Raycast(platform::ScreenPointToRay({art.x, art.y}), onPicture) &&
                  onPicture.node() == n)
          << n->path() << " misses a tap on its picture";
    }
    EXPECT_EQ(checked, 4) << "the picked object shows its four corner buttons";
  }
};

TEST_F(HitAreas, EveryButtonTakesAFingerOnTheSmallestWindow) {
  Reinstall(1.2);
  CheckButtons("dress-up");
  Settle("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  CheckButtons("tops");
  Settle("Canvas/ItemPanel/Tabs/Content/Tab_2/Button");
  CheckButtons("palette");
  Key("Escape");
  Wait(0.6);
  Settle("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  Settle("Canvas/ItemPanel/Grids/Panel_8/Content/Item805");
  CheckButtons("offer");
  Key("Escape");
  Wait(0.6);
  Settle("Canvas/SignInButton");
  CheckButtons("calendar");
  Key("Escape");
  Wait(0.6);
  Settle("Canvas/CurrencyBar/ShopButton");
  CheckButtons("shop");
  Settle("Canvas/Store/Tabs/Gold");
  CheckButtons("shop coins");
  Key("Escape");
  Wait(0.6);
  Settle("Canvas/DressupSaves/Outfits");
  CheckButtons("outfit slots");
  Key("Escape");
  Wait(0.6);
  Key("Escape");
  Wait(0.6);
  CheckButtons("exit");
  Settle("Canvas/ExitPanel/Card/Stay");
  Settle("Canvas/ToRoom");
  CheckButtons("room");
  Settle("Canvas/RoomUI/ItemPanel/Tabs/Content/Tab_15/Button");
  CheckButtons("room furniture");
  Settle("Canvas/RoomUI/ItemPanel/Grids/Panel_15/Content/" +
         At("Canvas/RoomUI/ItemPanel/Grids/Panel_15/Content")->children().front()->name());
  CheckCorners();
  Settle("Canvas/RoomUI/Rooms");
  CheckButtons("room slots");
}

// English, the long pseudo-language, and every catalogue in po/ once the game reads catalogues.
std::vector<std::string> LanguagesToCheck() {
  std::vector<std::string> codes{"en", "pseudo"};
#ifdef LUMORIA_TEXT_FIT_CATALOGUES
  std::vector<std::string> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMORIA_SOURCE_DIR) + "/po", error))
    if (entry.path().extension() == ".po") found.push_back(entry.path().stem().string());
  std::sort(found.begin(), found.end());
  codes.insert(codes.end(), found.begin(), found.end());
#endif
  return codes;
}

std::string LanguageName(const ::testing::TestParamInfo<std::string>& info) {
  if (info.param == "en") return "English";
  if (info.param == "pseudo") return "Pseudo";
  std::string name;
  for (char c : info.param)
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::ValuesIn(LanguagesToCheck()), LanguageName);

}  // namespace
}  // namespace lumoria_test
