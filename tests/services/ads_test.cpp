// Rewarded videos, their rewards and cap, interstitials behind their cool-down, and the house pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ctime>
#include <limits>

#include "data/ConstNumber.h"
#include "platform/ui/ui.h"
#include "saves/SavesScreen.h"
#include "services/VideoButton.h"
#include "shell/screen/EventContent.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/UiKit.h"
#include "signin/NetQiandao.h"
#include "tests/services/ads_fixture.h"

namespace lumoria_test {
namespace {

using Page = services::HouseAds::Page;

// Tests here start once BootReady has run, with no video counted yet: VideoCount() reads -1 until
// the first paid video makes it 1.
class Ads : public AdsScreen {
 protected:
  void SetUp() override {
    AdsScreen::SetUp();
    BootReady();
  }
  // Asks for the coin video and watches it from the panel.
  void WatchCoinVideo() {
    // An active request opens the panel, and the video starts only from its watch button. The
    // ASSERT leaves just this helper when it fails, not the calling test. Ready() at the end lets
    // a test ask for the next video at once.
    Manager().PlayJiLi(CurrentVideoFrom::active);
    ASSERT_TRUE(Panel().open());
    Tap(kWatch);
    WatchToTheEnd();
    Ready();
  }
};

TEST_F(Ads, TheSixteenthVideoOfTheDayIsTheLast) {
  // With 15 videos stored, the one watched next brings the count to 16, the last that pays.
  platform::Prefs::SetInt(DataManager::NewDay, 15);
  WatchCoinVideo();
  EXPECT_EQ(Store().Coin(), ConstNumber::awardCoin);
  EXPECT_EQ(VideoCount(), 16);
  // The panel is still open: its watch button and a new request both meet the cap.
  ASSERT_TRUE(Panel().open());
  Tap(kWatch);
  Manager().PlayJiLi(CurrentVideoFrom::active);
  Frames(2);
  EXPECT_EQ(House().page(), Page::None);
  // One toast comes from the panel's watch button and one from the new request, so both paths
  // check the cap themselves.
  EXPECT_EQ(Toasted(Upltvmgr::kCapToast), 2);
  EXPECT_EQ(Store().Coin(), ConstNumber::awardCoin);
  EXPECT_EQ(VideoCount(), 16);
}

TEST_F(Ads, AStoredCountOutsideTheDayStillMeetsTheCap) {
  struct Case {
    int stored, paid;
  };
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // A negative count is taken as an empty day, so all 16 videos pay: from -1000 the coins end at
  // 16 times awardCoin. A count at or near the largest int is past the cap and pays none, and it
  // must not wrap round to a negative number that would open the day again.
  const Case cases[] = {{-1, 16}, {-1000, 16}, {kMin, 16}, {kMax, 0}, {kMax - 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    platform::Prefs::SetInt(DataManager::NewDay, c.stored);
    Store().Coin(0);
    int paid = 0;
    // The bound of 40 is well above 16, so a cap that failed to hold would show as a wrong paid
    // count and not as an endless loop.
    for (int i = 0; i < 40; ++i) {
      Manager().PlayJiLi(CurrentVideoFrom::active);
      // The cap can end the loop in two ways: the request opens no panel, or a panel left open by
      // the previous video starts no page when its button is tapped.
      if (!Panel().open()) break;
      Tap(kWatch);
      if (House().page() != Page::Rewarded) break;
      WatchToTheEnd();
      Ready();
      ++paid;
    }
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(Store().Coin(), c.paid * ConstNumber::awardCoin);
    EXPECT_GE(VideoCount(), 0);
    // A panel still open would carry over into the next case, where the first request must be
    // judged afresh.
    if (Panel().open()) {
      Key("Escape");
      Wait(0.4);
    }
  }
}

TEST_F(Ads, TheCoinDoublePaysThreeTimesTodaysAward) {
  struct Case {
    int todayDouble, before, after;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  // The award is three times todayDouble, added to the coins held: 0 + 3 * 100 = 300, and a zero
  // award leaves the 50 as they were. Three times kMax / 2 does not fit an int, nor does kMax - 5
  // + 60, so both sums must stop at kMax.
  const Case cases[] = {{100, 0, 300}, {0, 50, 50}, {kMax / 2, 10, kMax}, {20, kMax - 5, kMax}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.todayDouble);
    Store().Coin(c.before);
    Store().todayDouble = c.todayDouble;
    Manager().PlayJiLi(CurrentVideoFrom::coinDouble);
    // Straight to the video, and the calendar's double button goes away.
    EXPECT_FALSE(Panel().open());
    EXPECT_FALSE(Manager().DoubleButton->activeSelf());
    WatchToTheEnd();
    EXPECT_EQ(Store().Coin(), c.after);
    Ready();
  }
  // All four videos count, the one whose award was zero included.
  EXPECT_EQ(VideoCount(), 4);
}

TEST_F(Ads, AVideoThatPaysNothingStillCountsAndReports) {
  platform::Node* node = ui_kit::Box(At("Canvas"), "ThanksVideo", {0.5f, 0.5f}, {0, 0}, {300, 200});
  ui_kit::AddImage(node, nullptr);
  ui_kit::AddButton(node);
  // None is a reward kind without coins. The panel has to keep it as it is, since the count, both
  // events and the imputed value are expected all the same.
  node->AddComponent<VideoButton>()->currentVideoFrom = CurrentVideoFrom::None;
  Frames(1);
  Tap("Canvas/ThanksVideo");
  ASSERT_TRUE(Panel().open());
  EXPECT_EQ(Panel().reward(), CurrentVideoFrom::None);
  Tap(kWatch);
  WatchToTheEnd();
  EXPECT_EQ(Store().Coin(), 0);
  EXPECT_EQ(VideoCount(), 1);
  EXPECT_EQ(Logged(EventContent::Revenue_Reward), 1);
  EXPECT_EQ(Logged(EventContent::Remain_Reward), 1);
  EXPECT_EQ(LastParams("rewardAdsPersonalValue"), R"({"imputedValue":"0.01"})");
}

TEST_F(Ads, NoInterstitialWithinTheCoolDown) {
  // Closing the shop is what asks for an interstitial here. One that appears is closed again after
  // its delay, so that the next call starts with no page on screen.
  auto closeAndSee = [&](double advance) {
    Advance(advance);
    OpenAndCloseShop();
    const bool shown = House().page() == Page::Interstitial;
    if (shown) {
      Advance(House().settings().interstitialCloseDelay);
      Tap(kInterClose);
      Frames(1);
    }
    return shown;
  };
  // The wait also runs from the start of the game, not only from an earlier advert.
  EXPECT_FALSE(closeAndSee(0)) << "right after start";

  EXPECT_TRUE(closeAndSee(ConstNumber::playChaTime));
  EXPECT_EQ(Logged(EventContent::Revenue_Interstitial), 1);
  EXPECT_EQ(Logged(EventContent::Remain_Interstitial), 1);
  // Ten short of the cool-down shows nothing, and the 11 added by the next call take the total
  // past it. The refused attempt in between must not restart the wait, or that next call would
  // fail.
  EXPECT_FALSE(closeAndSee(ConstNumber::playChaTime - 10)) << "after another interstitial";
  EXPECT_TRUE(closeAndSee(11));
  // A video request restarts the wait, even one that is never watched.
  Advance(ConstNumber::playChaTime);
  Manager().PlayJiLi(CurrentVideoFrom::active);
  // The panel is closed unwatched, so only the request itself can have restarted the wait.
  Tap(kPanelClose);
  EXPECT_FALSE(closeAndSee(ConstNumber::playChaTime - 10)) << "after a video request";
  EXPECT_TRUE(closeAndSee(11));
  // The three are the first after the start, the one after the second wait and the one after the
  // video request.
  EXPECT_EQ(Logged(EventContent::Revenue_Interstitial), 3);
}

TEST_F(Ads, OneWatchedVideoPaysOnceWhateverTheCallbacksSay) {
  // A stray reward with no video on screen pays nothing.
  Manager().actionForRewardLoadSuccess(Upltvmgr::kRewarded, "");
  EXPECT_EQ(Store().Coin(), 0);
  EXPECT_EQ(VideoCount(), -1);
  WatchCoinVideo();
  // The video has already paid when the callback is repeated, so neither repeat may find a reward
  // still pending: coins, count and event stay at one video's worth.
  Manager().actionForRewardLoadSuccess(Upltvmgr::kRewarded, "");
  Manager().actionForRewardLoadSuccess(Upltvmgr::kRewarded, "");
  EXPECT_EQ(Store().Coin(), ConstNumber::awardCoin);
  EXPECT_EQ(VideoCount(), 1);
  EXPECT_EQ(Logged(EventContent::Revenue_Reward), 1);
}

TEST_F(Ads, ACoinDoubleAskedForMeanwhileLeavesThePanelPayingItsOwn) {
  Store().todayDouble = 100;
  Manager().PlayJiLi(CurrentVideoFrom::active);
  ASSERT_TRUE(Panel().open());
  // The coin double skips the panel and plays at once, while the panel opened for the active
  // request stays up behind it. The panel has to hold its own reward kind, because this request
  // changes the shared current one.
  Manager().PlayJiLi(CurrentVideoFrom::coinDouble);
  WatchToTheEnd();
  EXPECT_EQ(Store().Coin(), 300);
  Ready();
  ASSERT_TRUE(Panel().open());
  Tap(kWatch);
  WatchToTheEnd();
  EXPECT_EQ(Store().Coin(), 320) << "the panel's video pays its 20 coins, not the triple";
}

TEST_F(Ads, TapsOnTheWatchButtonStartOneVideoAndMeetTheCap) {
  Manager().PlayJiLi(CurrentVideoFrom::active);
  // Two taps come back to back and a third a few frames later, when the video page should already
  // be up. Together they may start one video and pay one award.
  Script(std::string("tap ") + kWatch + "\ntap " + kWatch + "\nframes 3\ntap " + kWatch + "\nframes 1\n");
  WatchToTheEnd();
  Frames(5);
  EXPECT_EQ(Store().Coin(), ConstNumber::awardCoin);
  EXPECT_EQ(VideoCount(), 1);
  Ready();
  // The panel was opened before the count reached the cap, so the check must happen at each tap:
  // three taps give three toasts and no page.
  platform::Prefs::SetInt(DataManager::NewDay, Upltvmgr::kDailyVideos);
  Script(std::string("tap ") + kWatch + "\ntap " + kWatch + "\nframes 3\ntap " + kWatch + "\nframes 1\n");
  EXPECT_EQ(House().page(), Page::None);
  EXPECT_EQ(Toasted(Upltvmgr::kCapToast), 3);
  EXPECT_EQ(Store().Coin(), ConstNumber::awardCoin);
}

TEST_F(Ads, TheBackKeyClosesTheVideoAndNothingBehindIt) {
  Tap("Canvas/CurrencyBar/ShopButton");
  Wait(0.4);
  Tap("Canvas/Store/Tabs/Gold");
  Script(std::string("tap ") + kVideoOffer + "\ntap " + kVideoOffer + "\nframes 2\ntap " + kVideoOffer + "\nframes 1\n");
  ASSERT_TRUE(Panel().open());
  // The two entries are the shop and the video panel above it.
  ASSERT_EQ(StackSize(), 2u) << "one panel, one back entry, however often the offer is tapped";
  Tap(kWatch);
  ASSERT_EQ(House().page(), Page::Rewarded);
  // Escape goes to the topmost thing first. The video page takes it before its countdown ends,
  // which drops the reward, and the back stack keeps both entries.
  Key("Escape");
  Frames(2);
  EXPECT_EQ(House().page(), Page::None);
  EXPECT_EQ(Store().Coin(), 0) << "a skipped video pays nothing";
  EXPECT_EQ(VideoCount(), -1);
  EXPECT_TRUE(Panel().open());
  EXPECT_EQ(StackSize(), 2u);
  // With the video gone, the next Escape reaches the panel and leaves the shop as the one entry.
  Key("Escape");
  EXPECT_FALSE(Panel().open());
  EXPECT_EQ(StackSize(), 1u);
}

TEST_F(Ads, TheNextVideoWaitsForItsLoadAfterAShow) {
  WatchCoinVideo();
  Manager().PlayJiLi(CurrentVideoFrom::coinDouble);
  WatchToTheEnd();
  // WatchToTheEnd() does not wait for the next load, so the following request comes while nothing
  // is ready and must answer with the loading toast.
  EXPECT_FALSE(Manager().RewardedReady());
  Manager().PlayJiLi(CurrentVideoFrom::coinDouble);
  EXPECT_EQ(House().page(), Page::None);
  EXPECT_EQ(Toasted(Upltvmgr::kLoadingToast), 1);
  EXPECT_EQ(Store().currentVideoFrom, CurrentVideoFrom::coinDouble) << "recorded before the readiness check";
  Advance(House().settings().loadDelay);
  EXPECT_TRUE(Manager().RewardedReady());
}

TEST_F(Ads, AnAdvertsButtonLeadsToTheShopAndCountsAsAClick) {
  auto shopTab = [&](const char* tab) {
    return At(std::string("Canvas/Store/Tabs/") + tab)->GetComponent<platform::Toggle>()->isOn();
  };
  Manager().PlayJiLi(CurrentVideoFrom::active);
  Tap(kWatch);
  EXPECT_FALSE(At("AdCanvas/Rewarded/Screen/Go")->activeSelf()) << "offered only once the reward is earned";
  // Once the countdown is over the reward is earned, so leaving through the advert's button still
  // pays. It also takes down the page and the panel beneath, which leaves the shop alone on the
  // back stack.
  Advance(House().settings().rewardedCountdown);
  Tap("AdCanvas/Rewarded/Screen/Go");
  Wait(0.4);
  EXPECT_EQ(House().page(), Page::None);
  EXPECT_EQ(Store().Coin(), ConstNumber::awardCoin);
  EXPECT_FALSE(Panel().open());
  EXPECT_TRUE(shopTab("Shop"));
  EXPECT_EQ(StackSize(), 1u) << "only the shop";
  EXPECT_EQ(Tracked("native_click"), 1);
  Key("Escape");
  Wait(0.4);

  // The earlier video request restarted the interstitial's wait, so the whole cool-down has to
  // pass before ChaPing() can show one.
  Advance(ConstNumber::playChaTime);
  Manager().ChaPing();
  ASSERT_EQ(House().page(), Page::Interstitial);
  Tap("AdCanvas/Interstitial/Card/Go");
  Wait(0.4);
  EXPECT_EQ(House().page(), Page::None);
  EXPECT_TRUE(shopTab("RoomShop"));
  EXPECT_EQ(Tracked("inters_click"), 1);
  EXPECT_EQ(Logged("Shop_Tab_Rooms"), 0) << "the advert switched the tab, not the player";
}

// While a modal panel is open (the calendar, the exit panel, a photo's result, a purchase offer), the
// banner drawn over it does nothing: no shop opens, above or beneath, and no click is counted. Once the
// panel is closed the banner opens the shop again.
TEST_F(Ads, TheBannerDoesNothingWhileAModalPanelIsOpen) {
  auto shown = [&](const char* panel) { return At(std::string("Canvas/") + panel)->GetComponent<PanelFader>()->shown(); };
  const char* banner = "AdCanvas/Banner";
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<bool()> isOpen;
  };
  // Each case brings its own test for being open because the panels show it differently: by a
  // fader, by a canvas group's alpha or by the node being active.
  const Case cases[] = {
      {"the calendar", [&] { Tap("Canvas/SignInButton"); }, [&] { return shown("SignInPanel") > 0.99f; }},
      {"the exit panel", [&] { Key("Escape"); },
       [&] { return At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->alpha > 0.99f; }},
      {"a photo's result", [&] { Tap(saves::kBodyShotPath); }, [&] { return At("Canvas/PhotoResult")->activeSelf(); }},
      {"a purchase offer",
       [&] {
         Tap("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
         Tap("Canvas/ItemPanel/Grids/Panel_8/Content/Item805");
       },
       [&] { return shown("PayPanel") > 0.99f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    Wait(0.6);
    SettleRequests();
    ASSERT_TRUE(c.isOpen());
    // Both numbers are taken with the panel already open, so the checks below see only what the
    // banner taps changed.
    const std::size_t stack = StackSize();
    const int clicks = Tracked("native_click");
    Script(std::string("tap ") + banner + "\ntap " + banner + "\nframes 3\ntap " + banner + "\nframes 1\n");
    Wait(0.5);
    EXPECT_LT(shown("Store"), 0.01f) << "the shop opened";
    EXPECT_EQ(StackSize(), stack);
    EXPECT_EQ(Tracked("native_click"), clicks);
    EXPECT_TRUE(c.isOpen()) << "the panel went";
    if (StackSize() == 0) Tap("Canvas/ExitPanel/Card/Stay");  // the exit panel is not on the back stack
    // Escape on an empty stack opens the exit panel, as the second case relies on, so the loop
    // must stop at zero.
    while (StackSize() > 0) {
      Key("Escape");
      Wait(0.5);
    }
    Wait(0.5);
    ASSERT_FALSE(c.isOpen());
  }
  // This shows that the banner does work when tapped, so the silence in the cases above came from
  // the open panels.
  Tap(banner);
  Wait(0.5);
  EXPECT_GT(shown("Store"), 0.99f) << "with nothing open the banner opens the shop";
}

// The settings' test switches.
class AdsSwitches : public AdsScreen {};

// The two switches fail at different points, one before the show and one during it, yet the player
// sees the same single loading toast and no page.
TEST_F(AdsSwitches, NeverReadyAndShowFails) {
  struct Case {
    const char* key;
    int loadingToasts;
  };
  for (const Case c : {Case{"neverReady", 1}, Case{"showFails", 1}}) {
    SCOPED_TRACE(c.key);
    Restart();
    // The switch is patched in between Restart() and BootReady(), so it is in place when the
    // services start.
    Patch({{"ads", {{c.key, true}}}});
    platform::Toasts::Reset();
    BootReady();
    Manager().PlayJiLi(CurrentVideoFrom::coinDouble);
    Frames(2);
    EXPECT_EQ(House().page(), Page::None);
    EXPECT_EQ(Toasted(Upltvmgr::kLoadingToast), c.loadingToasts);
    // A reward left pending after a failed show could be paid by a later callback.
    EXPECT_FALSE(Manager().pendingReward());
    // An interstitial that fails to show reports nothing.
    Advance(ConstNumber::playChaTime);
    // The cool-down has passed by now, so it is the switch that keeps the interstitial away.
    OpenAndCloseShop();
    EXPECT_EQ(House().page(), Page::None);
    EXPECT_EQ(Logged(EventContent::Revenue_Interstitial), 0);
  }
}

// Before the player ever signs in, each launch opens the calendar as a new day.
class AdsBeforeSigningIn : public AdsScreen {
 protected:
  // The constructor runs before SetUp(), so the flag is already set when AdsScreen::SetUp()
  // prepares the sign-in state.
  AdsBeforeSigningIn() { signedInToday = false; }
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) oldTz = tz;
    // The day is judged by the device's clock, so the time zone is pinned to keep the day's edges
    // the same on any machine. tzset() makes the C library take up the new value, here and again
    // in TearDown().
    setenv("TZ", "UTC", 1);
    tzset();
    AdsScreen::SetUp();
    NetQiandao::deviceMillis = [this] { return now; };
  }
  void TearDown() override {
    // The clock function captures this fixture, so it must not outlive it.
    NetQiandao::deviceMillis = nullptr;
    AdsScreen::TearDown();
    if (oldTz.empty())
      unsetenv("TZ");
    else
      setenv("TZ", oldTz.c_str(), 1);
    tzset();
  }
  void Launch() {
    // Nobody answers on the discard port: the calendar goes by the device's day.
    Patch({{"timeServiceHost", "http://127.0.0.1:9"}});
    BootReady();
    // The calendar settles only after the time request has failed, so this polls for up to 200 *
    // 0.05 = 10 seconds.
    for (int i = 0; i < 200 && !(NetQiandao::_instance && NetQiandao::_instance->settled()); ++i) Wait(0.05);
    ASSERT_TRUE(NetQiandao::_instance->settled());
  }
  std::int64_t now = 1798113600000;  // 2026-12-24 12:00 UTC
  std::string oldTz;
};

TEST_F(AdsBeforeSigningIn, RestartingDoesNotRestartTheVideoCount) {
  Launch();
  // The calendar opened a new day and wrote a zero, unlike the -1 that other tests see before a
  // first video.
  EXPECT_EQ(VideoCount(), 0);
  platform::Prefs::SetInt(DataManager::NewDay, Upltvmgr::kDailyVideos);
  Restart();
  // One hour on from noon is the same day, so the full count must survive the restart although the
  // calendar opens again.
  now += 3600 * 1000;
  Launch();
  EXPECT_EQ(VideoCount(), Upltvmgr::kDailyVideos);
  Manager().PlayJiLi(CurrentVideoFrom::active);
  EXPECT_EQ(Toasted(Upltvmgr::kCapToast), 1);
  EXPECT_FALSE(Panel().open());
  Restart();
  // This makes 25 hours since the first launch, 13:00 on the following day.
  now += 24 * 3600 * 1000;
  Launch();
  EXPECT_EQ(VideoCount(), 0) << "the next day starts a new count";
}

}  // namespace
}  // namespace lumoria_test
