/*
 * Gates advert requests and turns the provider's callbacks into rewards and analytics events.
 * Start subscribes the handlers; a video request then has to pass the daily cap and the readiness
 * check before ShowVideo records its reward in pending_ and asks the provider to show it. The
 * reward or fail handler later clears pending_, which lets the next video start. Interstitials
 * wait on a cool-down timer that videos restart as well.
 */
#include "services/Upltvmgr.h"

#include <algorithm>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "services/AFSDK.h"
#include "services/AdsPanel.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/SmallTools.h"

using namespace platform;

Upltvmgr* Upltvmgr::_instance = nullptr;

namespace {

constexpr const char* kCoolDown = "CPCtr";

void Toast(const char* text, int duration) {
  if (SmallTools::_instance) SmallTools::_instance->ShowToast(text, duration);
}


}  // namespace

Upltvmgr::~Upltvmgr() {
  // A newer instance may already have put itself in _instance, so the pointer is cleared only
  // while it still names this one.
  if (_instance == this) _instance = nullptr;
}

void Upltvmgr::Awake() {
  _instance = this;
}

void Upltvmgr::Start() {
  if (ads) {
    ads->Init(Settings::Text("adAppKey"), kIosKey, kIosZone);
    ads->SetChildDirected(false);
    Ref<Upltvmgr> self(this);
    // Each callback tests its Ref before calling the handler, so one that arrives after this
    // component is gone does nothing.
    auto route = [self](void (Upltvmgr::*handler)(const std::string&, const std::string&)) {
      return [self, handler](const std::string& placeId, const std::string& msg) {
        if (self) (self.get()->*handler)(placeId, msg);
      };
    };
    ads->rewardGiven.Add(route(&Upltvmgr::actionForRewardLoadSuccess));
    ads->rewardAbandoned.Add(route(&Upltvmgr::actionForRewardLoadFail));
    ads->rewardShowFailed.Add([self](const std::string& placeId, const std::string& msg) {
      if (!self) return;
      self->actionForRewardLoadFail(placeId, msg);
      Toast(kLoadingToast, 0);
    });
    ads->rewardClicked.Add(route(&Upltvmgr::ClickRewardAds));
    ads->interstitialClicked.Add(route(&Upltvmgr::ClickInter));
    ads->interstitialShown.Add(route(&Upltvmgr::InterstitialShown));
    ads->bannerClicked.Add(route(&Upltvmgr::ClickBanner));
  }
  // The cool-down runs from the start too, so ChaPing shows nothing until the timer first calls
  // CPCtr.
  RestartCoolDown();
  if (bannerAtStart) PlayBanner();
}

void Upltvmgr::PlayBanner() {
  if (ads) ads->ShowBannerAtTop(kBanner);
}

void Upltvmgr::StopBanner() {
  if (ads) ads->RemoveBanner(kBanner);
}

void Upltvmgr::HideBanner() {
  if (ads) ads->HideTopBanner();
}

void Upltvmgr::CPCtr() {
  canPlayChaP = true;
}

void Upltvmgr::RestartCoolDown() {
  canPlayChaP = false;
  // Drops the timer already running; left alone, it would fire early and cut the new cool-down
  // short.
  CancelInvoke(kCoolDown);
  Invoke(kCoolDown, ConstNumber::playChaTime, [this] { CPCtr(); });
}

void Upltvmgr::ChaPing() {
  if (!canPlayChaP || !ads || !ads->IsInterstitialReady(kInterstitial)) return;
  RestartCoolDown();
  // Its events go out when the provider says it is on screen.
  ads->ShowInterstitial(kInterstitial);
}

void Upltvmgr::InterstitialShown(const std::string&, const std::string&) {
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Interstitial, FireBaseEventType::Once);
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Revenue_Interstitial, FireBaseEventType::More);
}

int Upltvmgr::VideosToday() {
  // A stored count below zero (a damaged or edited preference) counts as none, so the cap still holds.
  return Prefs::HasKey(DataManager::NewDay) ? std::max(0, Prefs::GetInt(DataManager::NewDay, 0)) : 0;
}

bool Upltvmgr::RewardedReady() const {
  // A video in progress still holds pending_, so a second one is refused even if the provider has
  // another ready.
  return ads && !pending_ && ads->IsRewardedReady();
}

bool Upltvmgr::Allowed() const {
  // With the cap at 16, a count of 15 lets one more video through and 16 is refused with the
  // toast.
  if (VideosToday() >= kDailyVideos) {
    Toast(kCapToast, 1);
    return false;
  }
  return true;
}

void Upltvmgr::PlayJiLi(CurrentVideoFrom currentVideoFrom) {
  if (!Allowed()) return;
  DataManager::Instance().currentVideoFrom = currentVideoFrom;
  if (!RewardedReady()) {
    Toast(kLoadingToast, 0);
    return;
  }
  RestartCoolDown();
  // The coin double skips the panel; for the others pending_ stays empty until WatchFromPanel
  // starts the video.
  if (currentVideoFrom == CurrentVideoFrom::coinDouble) {
    if (DoubleButton) DoubleButton->SetActive(false);
    ShowVideo(currentVideoFrom);
    return;
  }
  if (AdsPanel::_instance) AdsPanel::_instance->OpenPanel(currentVideoFrom);
}

void Upltvmgr::WatchFromPanel(CurrentVideoFrom currentVideoFrom) {
  // Checked again because the count or the provider's readiness may have changed while the panel
  // was open.
  if (!Allowed()) return;
  if (!RewardedReady()) {
    Toast(kLoadingToast, 0);
    return;
  }
  RestartCoolDown();
  ShowVideo(currentVideoFrom);
}

void Upltvmgr::ShowVideo(CurrentVideoFrom from) {
  // Callers must have passed RewardedReady, as ads is used unchecked here. The reward is set
  // before the show so that the callback finds it.
  pending_ = from;
  ads->ShowRewarded(kRewarded);
}

void Upltvmgr::actionForRewardLoadSuccess(const std::string&, const std::string&) {
  // Exactly one payment per video watched to the end: a repeated or stray callback finds nothing due.
  if (!pending_) return;
  const CurrentVideoFrom from = *pending_;
  pending_.reset();
  // Counted whatever the reward: a source other than active or coinDouble adds no coins here but
  // still uses up one of the day's videos.
  Prefs::SetInt(DataManager::NewDay, DataManager::SaturatingAdd(VideosToday(), 1));
  DataManager& store = DataManager::Instance();
  if (from == CurrentVideoFrom::active) {
    store.AddCoin(ConstNumber::awardCoin);
  } else if (from == CurrentVideoFrom::coinDouble && store.todayDouble > 0) {
    // Pays three times todayDouble: 50 becomes 100, then 150. The saturating adds keep a huge
    // amount from overflowing.
    const int triple = DataManager::SaturatingAdd(DataManager::SaturatingAdd(store.todayDouble, store.todayDouble),
                                                  store.todayDouble);
    store.AddCoin(triple);
  }
  if (AFSDK::instance) AFSDK::instance->WatchRewardAdsFinish();
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Revenue_Reward, FireBaseEventType::More);
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Reward, FireBaseEventType::Once);
}

void Upltvmgr::actionForRewardLoadFail(const std::string&, const std::string&) {
  // Nothing is paid for a video skipped or never shown; the next one may start.
  pending_.reset();
}

void Upltvmgr::ClickRewardAds(const std::string&, const std::string&) {
  if (AFSDK::instance) AFSDK::instance->ClickAds(AFSDK::AdsType::native_click);
}

void Upltvmgr::ClickInter(const std::string&, const std::string&) {
  if (AFSDK::instance) AFSDK::instance->ClickAds(AFSDK::AdsType::inters_click);
}

void Upltvmgr::ClickBanner(const std::string&, const std::string&) {
  if (AFSDK::instance) AFSDK::instance->ClickAds(AFSDK::AdsType::banner_click);
}
