// The desktop's house adverts on their own: readiness after the load delay, callbacks a frame later.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "services/HouseAds.h"
#include "tests/support/engine_fixture.h"

namespace lumoria_test {
namespace {

using services::HouseAds;

// HouseAds runs here without the game around it. Tests move time by changing clock, let Frames()
// deliver the callbacks, and read them from heard in the order they came.
class HouseAdsTest : public EngineFixture {
 protected:
  void Make(services::HouseAdSettings settings = {}) {
    ads = std::make_shared<HouseAds>(settings, [this] { return clock; });
    LoadScene([this](platform::Scene& s) { ads->BuildPages(s); });
    // The listeners are added before Init(), so no callback can come before someone hears it.
    for (auto* e : {&ads->rewardGiven, &ads->rewardAbandoned, &ads->rewardShowFailed, &ads->interstitialShown,
                    &ads->interstitialClosed, &ads->interstitialShowFailed})
      e->Add([this, e](const std::string&, const std::string&) { heard.push_back(Name(e)); });
    ads->Init("key", "ios", 0);
  }
  // Events are told apart by address, and interstitialShowFailed is what remains at the end.
  std::string Name(const platform::AdEvent* e) const {
    if (e == &ads->rewardGiven) return "given";
    if (e == &ads->rewardAbandoned) return "abandoned";
    if (e == &ads->rewardShowFailed) return "showFailed";
    if (e == &ads->interstitialShown) return "shown";
    if (e == &ads->interstitialClosed) return "closed";
    return "interFailed";
  }
  std::shared_ptr<HouseAds> ads;
  double clock = 100;
  std::vector<std::string> heard;
};

TEST_F(HouseAdsTest, ReadyAfterTheLoadDelayAndAgainAfterEachShow) {
  Make();
  EXPECT_FALSE(ads->IsRewardedReady());
  // The default load delay is 2: at 1.99 the video is not ready, and the last hundredth completes
  // it.
  clock += 1.99;
  EXPECT_FALSE(ads->IsRewardedReady());
  clock += 0.01;
  ASSERT_TRUE(ads->IsRewardedReady());
  ads->ShowRewarded("Gold_Rewards_Ad");
  EXPECT_TRUE(heard.empty()) << "nothing inside the show call";
  // Five is the whole countdown, so the reward is earned now, but it takes one frame to post and
  // another to be heard.
  clock += 5;
  Frames(1);
  EXPECT_TRUE(heard.empty()) << "posted this frame, heard the next";
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"given"});
  ads->Skip();  // now the close button
  EXPECT_EQ(ads->page(), HouseAds::Page::None);
  // Five have passed since the show, more than the load delay of 2, so the new load does not run
  // from the show. It is ready 2 after the close.
  EXPECT_FALSE(ads->IsRewardedReady());
  clock += 2;
  EXPECT_TRUE(ads->IsRewardedReady());
  EXPECT_TRUE(ads->IsInterstitialReady("Default_Interstitial_Ad")) << "each kind loads on its own";
}

TEST_F(HouseAdsTest, ASkippedVideoIsAbandonedAndTheInterstitialClosesAfterItsDelay) {
  Make();
  clock += 2;
  ads->ShowRewarded("Gold_Rewards_Ad");
  clock += 4.9;
  Frames(2);
  // 4.9 of the 5 have passed, so the back key below comes just before the reward and abandons it.
  EXPECT_NEAR(ads->countdown(), 0.1, 1e-3);
  EXPECT_TRUE(ads->HandleBack());
  Frames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"abandoned"});
  heard.clear();
  ads->ShowInterstitial("Default_Interstitial_Ad");
  // The close delay is 1 and no time has passed, so the key is taken without closing the page.
  // Passing it on would let it act on the game behind the advert.
  EXPECT_TRUE(ads->HandleBack()) << "taken, but too early to close";
  EXPECT_EQ(ads->page(), HouseAds::Page::Interstitial);
  clock += 1;
  EXPECT_TRUE(ads->HandleBack());
  EXPECT_FALSE(ads->HandleBack()) << "no page: the key goes on to the game";
  Frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(HouseAdsTest, TheTestSwitches) {
  services::HouseAdSettings never;
  never.neverReady = true;
  Make(never);
  clock += 1000;
  EXPECT_FALSE(ads->IsRewardedReady());
  EXPECT_FALSE(ads->IsInterstitialReady("Default_Interstitial_Ad"));
  services::HouseAdSettings fails;
  fails.showFails = true;
  // The second Make() replaces the first object, whose load starts again at the current clock,
  // hence the new wait of 2.
  Make(fails);
  clock += 2;
  ASSERT_TRUE(ads->IsRewardedReady());
  ads->ShowRewarded("Gold_Rewards_Ad");
  // The failed video left no page up, so the interstitial can be tried at once. Both failures are
  // heard in the order of the calls.
  ads->ShowInterstitial("Default_Interstitial_Ad");
  Frames(2);
  EXPECT_EQ(ads->page(), HouseAds::Page::None);
  EXPECT_EQ(heard, (std::vector<std::string>{"showFailed", "interFailed"}));
}

}  // namespace
}  // namespace lumoria_test
