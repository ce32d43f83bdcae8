// Advert mediation: the banner, interstitials and rewarded videos of one provider behind one interface,
// so the provider (the desktop's house adverts, or a real network) can be swapped without touching the
// game. Callbacks arrive on the main thread, on a later frame than the call that caused them, and never
// inside a show call.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A callback list: every listener added is called, none replaces another. Arguments: the placement
// (or custom id) and a message.
class AdEvent {
 public:
  using Handler = std::function<void(const std::string& placeId, const std::string& msg)>;
  void Add(Handler h) { handlers_.push_back(std::move(h)); }
  void Invoke(const std::string& placeId, const std::string& msg) const {
    auto copy = handlers_;
    for (auto& h : copy)
      if (h) h(placeId, msg);
  }
  bool empty() const { return handlers_.empty(); }

 private:
  std::vector<Handler> handlers_;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // The application keys of the two phone platforms and the iOS zone.
  virtual void Init(const std::string& androidKey, const std::string& iosKey, int iosZone) = 0;
  virtual void SetChildDirected(bool childDirected) = 0;

  // The banner along the top of the screen.
  virtual void ShowBannerAtTop(const std::string& placement) = 0;
  virtual void RemoveBanner(const std::string& placement) = 0;
  virtual void HideTopBanner() = 0;

  virtual bool IsInterstitialReady(const std::string& placement) = 0;
  // Opens the interstitial; interstitialShown follows when it is on screen, interstitialShowFailed when
  // it could not be shown.
  virtual void ShowInterstitial(const std::string& placement) = 0;

  virtual bool IsRewardedReady() = 0;
  // Opens a rewarded video. rewardGiven follows when it was watched to the end, rewardAbandoned when
  // it was skipped or closed early, rewardShowFailed when it could not be shown.
  virtual void ShowRewarded(const std::string& customId) = 0;

  // The back key while the provider's own page is up (pages the game draws itself): true when the page
  // used it.
  virtual bool HandleBack() { return false; }

  AdEvent rewardGiven, rewardAbandoned, rewardShowFailed, rewardClicked;
  AdEvent interstitialShown, interstitialShowFailed, interstitialClicked, interstitialClosed;
  AdEvent bannerClicked;
};

}  // namespace platform
