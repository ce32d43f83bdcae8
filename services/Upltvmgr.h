// The advert manager: the banner, interstitials behind a cool-down, and rewarded videos with a daily
// cap and their rewards. Every call to the advert provider goes through here.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "data/Enums.h"
#include "platform/device/ads.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"

class Upltvmgr : public platform::Component {
 public:
  static Upltvmgr* _instance;

  static constexpr const char* kIosKey = "ios";
  static constexpr int kIosZone = 0;
  static constexpr const char* kBanner = "Body_Banner";
  static constexpr const char* kInterstitial = "Default_Interstitial_Ad";
  static constexpr const char* kRewarded = "Gold_Rewards_Ad";
  // A video may start while fewer than this many were paid since the counter last restarted.
  static constexpr int kDailyVideos = 16;
  static constexpr const char* kCapToast = N_("Advertising cap, let's see tomorrow (＝^ω^＝)");
  static constexpr const char* kLoadingToast = N_("Loading...（*>.<*）");

  // The double-reward control; hidden when a coin-double video starts (scene).
  platform::Ref<platform::Node> DoubleButton;
  // The advert provider (scene).
  std::shared_ptr<platform::AdMediation> ads;
  // Shows the banner once the provider is set up (scene).
  bool bannerAtStart = false;

  ~Upltvmgr() override;
  void Awake() override;
  void Start() override;

  void PlayBanner();
  void StopBanner();
  void HideBanner();
  // An interstitial, when the cool-down has passed and one is ready; otherwise nothing.
  void ChaPing();
  // Asks for a rewarded video paying the given reward: the coin double plays at once, the others open
  // the video panel first.
  void PlayJiLi(CurrentVideoFrom currentVideoFrom);
  // The video panel's watch button: the same cap and readiness checks, then the video.
  void WatchFromPanel(CurrentVideoFrom currentVideoFrom);
  // Ends the cool-down.
  void CPCtr();

  // A rewarded video could be shown now.
  bool RewardedReady() const;
  // The reward of the video on screen, if one is.
  std::optional<CurrentVideoFrom> pendingReward() const { return pending_; }
  bool canPlayChaPing() const { return canPlayChaP; }
  // Videos paid since the counter last restarted ("NewDay"; 0 when absent or below zero).
  static int VideosToday();

  // Provider callbacks.
  void actionForRewardLoadSuccess(const std::string& placeId, const std::string& msg);
  void actionForRewardLoadFail(const std::string& placeId, const std::string& msg);
  void ClickRewardAds(const std::string& placeId, const std::string& msg);
  void ClickInter(const std::string& placeId, const std::string& msg);
  void ClickBanner(const std::string& placeId, const std::string& msg);
  void InterstitialShown(const std::string& placeId, const std::string& msg);

 private:
  bool Allowed() const;
  void RestartCoolDown();
  void ShowVideo(CurrentVideoFrom from);

  bool canPlayChaP = false;
  // Which reward the video now on screen pays; set at each real show, cleared when it ends.
  std::optional<CurrentVideoFrom> pending_;
};
