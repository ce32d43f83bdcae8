// The desktop's advert provider: no network, only the game's own house adverts. A banner strip along the
// top, an interstitial page with a close button, and a rewarded "video" with a visible countdown and a
// skip that pays nothing. Each kind is ready a load delay after start and again a load delay after it
// was shown; callbacks go out on a later frame, never inside the call that caused them.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/device/ads.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace services {

// Timings and test switches (settings "ads.*"); the caps and cool-downs are the game's, not these.
struct HouseAdSettings {
  float loadDelay = 2.0f;
  float rewardedCountdown = 5.0f;
  float interstitialCloseDelay = 1.0f;
  bool neverReady = false;
  bool showFails = false;
  static HouseAdSettings FromSettings();
};

class HouseAds : public platform::AdMediation, public std::enable_shared_from_this<HouseAds> {
 public:
  enum class Page { None, Interstitial, Rewarded };

  // clock: seconds, the game clock when empty.
  explicit HouseAds(HouseAdSettings settings, std::function<double()> clock = {});

  // Builds the banner and the two pages on a canvas of their own above everything else in the scene,
  // with the component that runs them each frame.
  void BuildPages(platform::Scene& scene);

  void Init(const std::string& androidKey, const std::string& iosKey, int iosZone) override;
  void SetChildDirected(bool childDirected) override;
  void ShowBannerAtTop(const std::string& placement) override;
  void RemoveBanner(const std::string& placement) override;
  void HideTopBanner() override;
  bool IsInterstitialReady(const std::string& placement) override;
  void ShowInterstitial(const std::string& placement) override;
  bool IsRewardedReady() override;
  void ShowRewarded(const std::string& customId) override;

  // Runs each frame: sends the callbacks of earlier frames, counts the video down.
  void Tick();
  // The back key while a page is up: closes it (a video not yet finished counts as skipped). True when
  // a page took the key.
  bool HandleBack() override;
  // The page's buttons.
  void Close();
  void Skip();
  void TapAdvert();
  void TapBanner();

  Page page() const { return page_; }
  bool bannerShown() const;
  // Seconds left on the video's countdown; 0 once it finished.
  float countdown() const;
  bool initialized() const { return initialized_; }
  bool childDirected() const { return childDirected_; }
  const HouseAdSettings& settings() const { return settings_; }

  // Where a tap on a house advert takes the player (app wiring): the shop's room or outfit sets.
  static constexpr const char* kRooms = "rooms";
  static constexpr const char* kOutfits = "outfits";
  std::function<void(const std::string& target)> onAdvertTap;

 private:
  struct Pending {
    const platform::AdEvent* event;
    std::string placeId, msg;
    long frame;
  };
  double Now() const;
  void Post(const platform::AdEvent& event, const std::string& placeId, const std::string& msg = "");
  void Open(Page page, const std::string& placeId);
  void Shut();
  void Refresh();

  HouseAdSettings settings_;
  std::function<double()> clock_;
  bool initialized_ = false;
  bool childDirected_ = false;
  std::string bannerPlacement_;
  bool bannerWanted_ = false;
  bool bannerHidden_ = false;
  double interstitialReadyAt_ = 0;
  double rewardedReadyAt_ = 0;
  Page page_ = Page::None;
  std::string placeId_;
  double shownAt_ = 0;
  bool watched_ = false;
  std::deque<Pending> pending_;

  platform::Ref<platform::Node> banner_, interstitial_, rewarded_;
  platform::Ref<platform::Node> closeButton_, closeWait_, skipButton_, rewardDone_, rewardGo_;
  platform::Ref<platform::Text> closeWaitText_, countdownText_, skipText_;
  platform::Ref<platform::Node> progressFill_;
};

// Runs the house adverts each frame; lives on their canvas.
class HouseAdPages : public platform::Component {
 public:
  std::weak_ptr<HouseAds> ads;
  void Update() override;
};

}  // namespace services
