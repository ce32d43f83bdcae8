// Every button a player can reach, in each state of the game, tapped twice in one frame and a few
// frames apart: afterwards the back-key stack holds exactly one entry for each thing open (a panel, the
// palette, the room), so the back key closes them one press each, and then offers to quit.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/ConstNumber.h"
#include "data/EventManager.h"
#include "platform/core/app.h"
#include "platform/device/input.h"
#include "platform/io/prefs.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "room/RoomSwitch.h"
#include "saves/StartVeil.h"
#include "services/AdsPanel.h"
#include "services/HouseAds.h"
#include "services/Upltvmgr.h"
#include "shell/ui/PanelFader.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {
namespace {

using platform::Node;

class Sweep : public GameFixture {
 public:
  using GameFixture::Wait;
  using GameFixture::Frames;
  // A new installation, signed in today: nothing bought, no balances, nothing open; booted past the
  // outfit row's start-up.
  void Fresh() { Reinstall(1.2); }
  void Settle(const std::string& path) {
    Tap(path);
    Wait(0.5);
  }
  void Back() {
    Key("Escape");
    Wait(0.5);
  }
  static std::size_t StackSize() { return EventManager::Instance().androidBack.size(); }

  // What is open, by name; each holds one back-key entry.
  std::set<std::string> Open() {
    std::set<std::string> open;
    for (PanelFader* panel : platform::SceneManager::active()->FindObjectsOfType<PanelFader>())
      if (panel->shown() > 0.5f) open.insert(panel->node()->name());
    if (AdsPanel::_instance && AdsPanel::_instance->open()) open.insert("AdsPanel");
    if (auto* palette = At("Canvas/ColorPanel")->GetComponent<platform::TweenAnimation>();
        palette->progress() > 0.5f && !palette->isBackwards())
      open.insert("ColorPanel");
    if (RoomSwitch::_instance && RoomSwitch::_instance->roomShown()) open.insert("Room");
    // The slot rows (open and past their start-up veil, even while their screen is hidden) and the photo.
    for (const char* row : {"Canvas/DressupSaves/SaveContent", "Canvas/RoomUI/RoomSaves"})
      if (Node* n = At(row); n->activeSelf() && !n->GetComponent<StartVeil>()->veiled()) open.insert(row);
    if (At("Canvas/PhotoResult")->activeInHierarchy()) open.insert("PhotoResult");
    return open;
  }
  bool ExitShown() { return At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->alpha > 0.5f; }
  // Lets the house adverts load, so the video offer opens its panel.
  void AdvertsReady() {
    platform::Engine::Get().AdvanceClock(House()->settings().loadDelay);
    Frames(2);
  }
  static services::HouseAds* House() {
    return Upltvmgr::_instance ? dynamic_cast<services::HouseAds*>(Upltvmgr::_instance->ads.get()) : nullptr;
  }
  bool AdvertPage() {
    return House() && House()->page() != services::HouseAds::Page::None;
  }

  // Bottom-left screen point of a node's centre.
  static platform::Vec2 Centre(Node* n) {
    const platform::Rect r = n->GetComponent<platform::RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // The buttons a tap at their centre reaches, by path.
  std::vector<std::string> Reachable() {
    std::vector<std::string> out;
    auto tappable = [](Node* n) { return n->GetComponent<platform::Button>() || n->GetComponent<platform::Toggle>(); };
    for (platform::Selectable* b : platform::SceneManager::active()->FindObjectsOfType<platform::Selectable>()) {
      Node* n = b->node();
      if (!tappable(n) || !b->IsInteractable() || !n->GetComponent<platform::RectTransform>()) continue;
      const platform::Vec2 c = Centre(n);
      if (c.x < 0 || c.y < 0 || c.x >= options.screenWidth || c.y >= options.screenHeight) continue;
      platform::Graphic* hit = platform::EventSystem::RaycastUI(c);
      Node* target = hit ? hit->node() : nullptr;
      while (target && !tappable(target)) target = target->parent();
      if (target == n) out.push_back(n->path());
    }
    return out;
  }
  // Two taps: gap 0 queues both before one frame, as two touches landing together; otherwise each is a
  // press and release of its own frame, gap frames apart.
  void TapTwice(const std::string& path, int gap) {
    Node* n = At(path);
    const platform::Vec2 c = Centre(n);
    const float x = c.x, y = float(options.screenHeight) - c.y;
    platform::Input::InjectMouseMove(x, y);
    if (gap == 0) {
      for (int i = 0; i < 2; ++i) {
        platform::Input::InjectMouseButton(x, y, true);
        platform::Input::InjectMouseButton(x, y, false);
      }
      Frames(2);
      return;
    }
    platform::Input::InjectMouseButton(x, y, true);
    platform::Input::InjectMouseButton(x, y, false);
    Frames(gap);
    platform::Input::InjectMouseMove(x, y);
    platform::Input::InjectMouseButton(x, y, true);
    platform::Input::InjectMouseButton(x, y, false);
    Frames(1);
  }
};

struct State {
  const char* name;
  std::function<void(Sweep&)> reach;
};
void PrintTo(const State& state, std::ostream* os) {
  *os << state.name;
}

const char* kTops = "Canvas/ItemPanel/Tabs/Content/Tab_8/Button";
const char* kFringe = "Canvas/ItemPanel/Tabs/Content/Tab_2/Button";
const char* kBag = "Canvas/CurrencyBar/ShopButton";

const State kStates[] = {
    {"dress-up", [](Sweep&) {}},
    {"tops", [](Sweep& s) { s.Settle(kTops); }},
    {"palette", [](Sweep& s) { s.Settle(kFringe); }},
    {"shop", [](Sweep& s) { s.Settle(kBag); }},
    {"shop coins", [](Sweep& s) {
       s.Settle(kBag);
       s.Settle("Canvas/Store/Tabs/Gold");
     }},
    {"shop rooms", [](Sweep& s) {
       s.Settle(kBag);
       s.Settle("Canvas/Store/Tabs/RoomShop");
     }},
    {"video panel", [](Sweep& s) {
       s.Settle(kBag);
       s.Settle("Canvas/Store/Tabs/Gold");
       s.AdvertsReady();
       s.Settle("Canvas/Store/GoldContent/VideoOffer/BuyGoldButton");
     }},
    {"interstitial", [](Sweep& s) {
       s.AdvertsReady();
       platform::Engine::Get().AdvanceClock(ConstNumber::playChaTime);
       s.Frames(2);
       Upltvmgr::_instance->ChaPing();
       s.Wait(s.House()->settings().interstitialCloseDelay + 0.1);
     }},
    {"rewarded", [](Sweep& s) {
       s.AdvertsReady();
       s.Settle(kBag);
       s.Settle("Canvas/Store/Tabs/Gold");
       s.Settle("Canvas/Store/GoldContent/VideoOffer/BuyGoldButton");
       s.Settle("Canvas/AdsPanel/BG/Image/AdsButton");
       platform::Engine::Get().AdvanceClock(s.House()->settings().rewardedCountdown);
       s.Wait(0.1);
     }},
    {"offer", [](Sweep& s) {
       s.Settle(kTops);
       s.Settle("Canvas/ItemPanel/Grids/Panel_8/Content/Item805");
     }},
    {"short balance", [](Sweep& s) {
       s.Settle(kTops);
       s.Settle("Canvas/ItemPanel/Grids/Panel_8/Content/Item805");
       s.Settle("Canvas/PayPanel/Card/BuyButton");
     }},
    {"calendar", [](Sweep& s) { s.Settle("Canvas/SignInButton"); }},
    {"outfit slots", [](Sweep& s) { s.Settle("Canvas/DressupSaves/Outfits"); }},
    {"photo", [](Sweep& s) { s.Settle("Canvas/DressupSaves/PhotoBody"); }},
    {"room slots", [](Sweep& s) {
       s.Settle("Canvas/ToRoom");
       s.Settle("Canvas/RoomUI/Rooms");
     }},
    {"exit", [](Sweep& s) { s.Back(); }},
    {"room", [](Sweep& s) { s.Settle("Canvas/ToRoom"); }},
    {"room furniture", [](Sweep& s) {
       s.Settle("Canvas/ToRoom");
       s.Settle("Canvas/RoomUI/ItemPanel/Tabs/Content/Tab_15/Button");
     }},
    {"room shop", [](Sweep& s) {
       s.Settle("Canvas/ToRoom");
       s.Settle(kBag);
     }},
};

// Grid cells, swatches, tabs and slots are many and alike: two of each row stand for the rest.
bool Sampled(const std::string& path, std::map<std::string, int>& perRow) {
  for (const char* many : {"/Content/Item", "/Content/Color", "/Content/Tab_", "/Slots/Slot", "/Characters/"}) {
    const auto at = path.find(many);
    if (at != std::string::npos) return ++perRow[path.substr(0, at)] <= 2;
  }
  return true;
}

class SweepState : public Sweep, public ::testing::WithParamInterface<State> {};

TEST_P(SweepState, EveryReachableButtonTappedTwiceLeavesOneBackEntryPerOpenThing) {
  const State& state = GetParam();
  Fresh();
  state.reach(*this);
  std::vector<std::string> buttons;
  std::map<std::string, int> perRow;
  for (const std::string& b : Reachable())
    if (Sampled(b, perRow) && b != "Canvas/ExitPanel/Card/Quit") buttons.push_back(b);
  ASSERT_FALSE(buttons.empty());
  for (const std::string& button : buttons) {
    for (int gap : {0, 4}) {
      SCOPED_TRACE(button + ", gap " + std::to_string(gap));
      Fresh();
      state.reach(*this);
      TapTwice(button, gap);
      Wait(0.8);
      while (AdvertPage()) Back();
      const std::set<std::string> open = Open();
      std::string names;
      for (const auto& n : open) names += n + " ";
      EXPECT_EQ(StackSize(), open.size()) << "open: " << names;
      for (std::size_t n = StackSize(); n > 0 && StackSize() > 0; --n) {
        Back();
        while (AdvertPage()) Back();
      }
      EXPECT_EQ(StackSize(), 0u);
      EXPECT_EQ(Open(), std::set<std::string>{});
      // The taps may have offered to quit (the on-screen back key on the bare screen): stay.
      if (ExitShown()) Settle("Canvas/ExitPanel/Card/Stay");
      EXPECT_FALSE(ExitShown());
      Back();
      EXPECT_TRUE(ExitShown()) << "with nothing open the back key offers to quit";
    }
  }
}

std::string StateName(const ::testing::TestParamInfo<State>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, SweepState, ::testing::ValuesIn(kStates), StateName);

}  // namespace
}  // namespace lumoria_test
