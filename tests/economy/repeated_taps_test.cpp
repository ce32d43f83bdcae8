// Every panel button tapped twice, in the same frame and a few frames apart: a panel takes no tap
// while it closes, blocks what lies beneath from the moment it opens, holds one back-key entry while
// it shows, and a handler runs once per showing.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/device/input.h"
#include "platform/ui/tween.h"
#include "platform/io/prefs.h"
#include "platform/ui/ui.h"
#include "tests/economy/economy_fixture.h"

namespace lumoria_test {
namespace {

struct TapCase {
  const char* name;
  // Brings the screen to where the button shows; returns the button's path.
  std::function<std::string(class RepeatedTaps&)> setUp;
  std::set<std::string> shownAfter;
  std::size_t stackAfter;
};

class RepeatedTaps : public EconomyScreen {
 public:
  using EconomyScreen::Cell;
  using EconomyScreen::ConfirmOffer;
  using EconomyScreen::OpenTops;
  void OfferWithCoins(int coins) {
    Store().Coin(coins);
    OpenTops();
    OfferCell(805);
  }
  // A new installation: nothing bought, no balances.
  void Fresh() { Reinstall(); }
  void Tab(int category) {
    TapAndSettle("Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(category) + "/Button");
  }
  void ShopOpen() { TapAndSettle("Canvas/CurrencyBar/ShopButton"); }

  // Two taps on path: gap 0 delivers both clicks before the frame runs, as two touches landing in one
  // frame do; otherwise each tap is a press and release delivered by its own frame, gap frames apart.
  void TapTwice(const std::string& path, int gap) {
    if (gap == 0) {
      auto* button = At(path)->GetComponent<platform::Button>();
      button->onClick.Invoke();
      button->onClick.Invoke();
      Frames(1);
      return;
    }
    TapInOneFrame(path);
    if (gap > 1) Frames(gap - 1);
    TapInOneFrame(path);
  }
  void TapInOneFrame(const std::string& path) {
    // Pointer positions run from the top left; the rect from the bottom left.
    const platform::Rect r = At(path)->GetComponent<platform::RectTransform>()->screenRect();
    const float x = r.x + r.width / 2, y = float(options.screenHeight) - (r.y + r.height / 2);
    platform::Input::InjectMouseMove(x, y);
    platform::Input::InjectMouseButton(x, y, true);
    platform::Input::InjectMouseButton(x, y, false);
    Frames(1);
  }
  std::set<std::string> Shown() {
    std::set<std::string> shown;
    for (const char* panel : {"PayPanel", "PaySucceed", "BuyFail", "Store"})
      if (!Closed(panel)) shown.insert(panel);
    if (At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->alpha > 0.001f)
      shown.insert("ExitPanel");
    return shown;
  }
};

const TapCase kCases[] = {
    {"Great!",
     [](RepeatedTaps& t) {
       t.OfferWithCoins(100);
       t.ConfirmOffer();
       return std::string("Canvas/PaySucceed/Card/OK");
     },
     {},
     0},
    {"Later",
     [](RepeatedTaps& t) {
       t.OfferWithCoins(100);
       return std::string("Canvas/PayPanel/Card/NoBuyButton");
     },
     {},
     0},
    {"shop close",
     [](RepeatedTaps& t) {
       t.ShopOpen();
       return std::string("Canvas/Store/StoreBack");
     },
     {},
     0},
    {"not-enough Shop",
     [](RepeatedTaps& t) {
       t.OfferWithCoins(0);
       t.ConfirmOffer();
       return std::string("Canvas/BuyFail/Card/ToShop");
     },
     {"Store"},
     1},
    {"Buy with a short balance",
     [](RepeatedTaps& t) {
       t.OfferWithCoins(59);
       return std::string("Canvas/PayPanel/Card/BuyButton");
     },
     {"PayPanel", "BuyFail"},
     2},
    {"palette close",
     [](RepeatedTaps& t) {
       t.Tab(2);
       return std::string("Canvas/ColorPanel/Close");
     },
     {},
     0},
    {"locked cell",
     [](RepeatedTaps& t) {
       t.OpenTops();
       return t.Cell(805);
     },
     {"PayPanel"},
     1},
};

TEST_F(RepeatedTaps, EveryPanelButtonTappedTwiceActsOnce) {
  for (const TapCase& c : kCases) {
    for (int gap : {0, 1, 5, 12}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(gap) + " frames apart");
      Fresh();
      const std::string button = c.setUp(*this);
      TapTwice(button, gap);
      Wait(0.6);
      EXPECT_EQ(Shown(), c.shownAfter);
      EXPECT_EQ(StackSize(), c.stackAfter);
      // Every panel left showing closes with one back press each, and nothing more opens.
      for (std::size_t n = 0; n < c.stackAfter; ++n) BackAndSettle();
      EXPECT_EQ(Shown(), std::set<std::string>{});
      EXPECT_EQ(StackSize(), 0u);
    }
  }
}

}  // namespace
}  // namespace lumoria_test
