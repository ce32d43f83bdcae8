/*
 * Plays the part of an advert network with adverts made from the game's own pictures: a banner, an
 * interstitial page and a rewarded video page. page_ says which full page is up, and shownAt_,
 * watched_ and the two ready times decide what it may do. Calls and button presses change that
 * state, while outcomes are queued by Post and delivered by Tick, which HouseAdPages runs from its
 * Update and which also ends the video countdown. Refresh copies the state onto the nodes and
 * tolerates there being none yet. No advert shows before Init.
 */
#include "services/HouseAds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/routines.h"
#include "platform/io/i18n.h"
#include "platform/io/settings.h"
#include "platform/render/render.h"
#include "platform/ui/translated.h"
#include "platform/ui/tween.h"
#include "shell/ui/Kit.h"
#include "shell/ui/ModalPanel.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace services {
namespace {

// Above the HUD, its panels and the reward flight; toasts still draw over it.
constexpr int kAdCanvasOrder = 30000;

constexpr HouseAds::Page kNone = HouseAds::Page::None;

// How far a bobbing picture swells, and the stagger between neighbours (seconds).
constexpr float kBobScale = 1.08f;
constexpr float kRoomBobStep = 0.2f;
constexpr float kLookBobStep = 0.25f;

// The "Ad" tag, and where it sits in a page card's top left corner.
constexpr Vec2 kAdTagSize{84, 48};
constexpr Vec2 kCardAdTagPos{80, -60};

// The banner strip: its room thumbnail, title, line and tag.
constexpr Vec2 kBannerPos{0, -2};
constexpr Vec2 kBannerSize{1060, 68};
constexpr Vec2 kBannerIconPos{24, 0};
constexpr Vec2 kBannerIconSize{60, 60};
constexpr Vec2 kBannerTitlePos{100, 2};
constexpr Vec2 kBannerTitleSize{300, 60};
constexpr Vec2 kBannerLinePos{400, 2};
constexpr Vec2 kBannerLineSize{520, 60};
constexpr Vec2 kBannerTagPos{-60, 0};

// The interstitial card: a wash, three bobbing rooms (the middle one raised), title, line and button.
constexpr Vec2 kInterCardSize{920, 1360};
constexpr Vec2 kInterWashPos{0, -24};
constexpr Vec2 kInterWashSize{872, 640};
// Pictures 250 wide stand 270 apart. At the full swell of 1.08 they are 270 wide, so neighbours
// can just touch but not overlap; a larger swell or picture needs a larger step.
constexpr float kRoomStep = 270;
constexpr float kRoomTop = -300;
constexpr float kRoomRaise = 40;
constexpr Vec2 kRoomSize{250, 250};
constexpr Vec2 kInterTitlePos{0, -730};
constexpr Vec2 kInterTitleSize{840, 120};
constexpr Vec2 kInterLinePos{0, -870};
constexpr Vec2 kInterLineSize{860, 130};
constexpr Vec2 kInterGoPos{0, 170};
constexpr Vec2 kInterGoSize{480, 140};
// The countdown disc over the close button.
constexpr int kCloseWaitSize = 96;
constexpr int kCloseWaitRing = 6;

// The rewarded video: the bar with countdown and skip, the screen of looks, the progress track.
constexpr Vec2 kBarPos{0, -120};
constexpr Vec2 kBarSize{1000, 120};
constexpr Vec2 kCountdownPos{210, 0};
constexpr Vec2 kCountdownSize{380, 96};
constexpr Vec2 kSkipPos{-120, 0};
constexpr Vec2 kSkipSize{220, 96};
constexpr Vec2 kScreenPos{0, -20};
constexpr Vec2 kScreenSize{1000, 1380};
constexpr Vec2 kScreenWashPos{0, -24};
constexpr Vec2 kScreenWashSize{952, 820};
// Looks stand two by two, with columns 440 apart and rows 330 apart, which leaves room for
// pictures that swell from 300 to 324.
constexpr float kLookX = 220;
constexpr float kLookTopY = -230;
constexpr float kLookBottomY = -560;
constexpr Vec2 kLookSize{300, 300};
constexpr Vec2 kVideoTitlePos{0, -920};
constexpr Vec2 kVideoTitleSize{900, 120};
constexpr Vec2 kVideoLinePos{0, -1030};
constexpr Vec2 kVideoLineSize{860, 100};
constexpr Vec2 kVideoGoPos{0, 130};
constexpr Vec2 kVideoGoSize{520, 140};
constexpr Vec2 kTrackPos{0, 80};
constexpr Vec2 kTrackSize{1000, 24};
constexpr float kTrackShade = -0.6f;
constexpr Vec2 kDonePos{0, 40};
constexpr Vec2 kDoneSize{700, 200};

Image* Picture(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
               std::shared_ptr<Sprite> sprite, Color tint = style::kWhite) {
  Node* node = Box(parent, name, anchor, pos, size);
  Image* image = AddImage(node, std::move(sprite), tint);
  // Taps pass through to the button or card behind the picture.
  image->raycastTarget = false;
  image->preserveAspect = true;
  return image;
}

// Gently bobbing, so the picture reads as a moving advert.
void Bob(Node* node, float delay) {
  auto* bob = node->AddComponent<TweenAnimation>();
  bob->kind = TweenAnimation::Kind::Scale;
  bob->endValue = {kBobScale, kBobScale, 1};
  bob->duration = style::motion::kBob;
  bob->delay = delay;
  bob->ease = Ease::InOutSine;
  // Endless and back and forth, so the picture eases back to its own size instead of jumping.
  bob->loops = -1;
  bob->loopType = LoopType::Yoyo;
  bob->ambient = true;
  bob->autoPlay = true;
}

// The little "Ad" tag every house advert carries.
void AdTag(Node* parent, Vec2 anchor, Vec2 pos) {
  Node* tag = CentredBox(parent, "AdTag", anchor, pos, kAdTagSize);
  AddImage(tag, ui_art::Pill(style::kButter, style::radius::kCell), style::kWhite, true)->raycastTarget =
      false;
  BoldText(tag, "Ad", style::text::kSmall, style::kInk);
}

}  // namespace

HouseAdSettings HouseAdSettings::FromSettings() {
  HouseAdSettings s;
  auto seconds = [](const char* key, float fallback) {
    // A stored -5 becomes 0 and 9000 becomes 3600. A value that is not finite has to be caught
    // separately, since clamp would let NaN through, and gives the default.
    const float v = Settings::Float(key, fallback);
    // A negative or absurd delay from a hand-edited file must not keep adverts away for ever.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 3600.0f) : fallback;
  };
  s.loadDelay = seconds("ads.loadDelay", s.loadDelay);
  s.rewardedCountdown = seconds("ads.rewardedCountdown", s.rewardedCountdown);
  s.interstitialCloseDelay = seconds("ads.interstitialCloseDelay", s.interstitialCloseDelay);
  s.neverReady = Settings::Bool("ads.neverReady", false);
  s.showFails = Settings::Bool("ads.showFails", false);
  return s;
}

HouseAds::HouseAds(HouseAdSettings settings, std::function<double()> clock)
    : settings_(settings), clock_(std::move(clock)) {}

double HouseAds::Now() const {
  // A clock passed to the constructor replaces the engine's time, so the waits can be driven by
  // hand.
  return clock_ ? clock_() : Time::time();
}

void HouseAds::Post(const AdEvent& event, const std::string& placeId, const std::string& msg) {
  // Keeps the address of the event, not a copy, so the listeners called are those present at
  // delivery. The frame number is what holds it back until a later Tick.
  pending_.push_back({&event, placeId, msg, Time::frameCount()});
}

void HouseAds::Tick() {
  // Only what was posted on an earlier frame: a callback never runs inside the call that caused it.
  const long frame = Time::frameCount();
  // Entries are queued in frame order, so looking at the front is enough. What a callback posts
  // carries the current frame and waits for the next one, which also keeps this loop from running
  // on.
  while (!pending_.empty() && pending_.front().frame < frame) {
    // Taken off the queue before the call, because the callback may post and so change the queue.
    Pending p = std::move(pending_.front());
    pending_.pop_front();
    p.event->Invoke(p.placeId, p.msg);
  }
  // The reward is earned when the countdown runs out, not when the page closes. watched_ is set at
  // once, so it is posted a single time for each opening.
  if (page_ == Page::Rewarded && !watched_ && Now() - shownAt_ >= settings_.rewardedCountdown) {
    watched_ = true;
    Post(rewardGiven, placeId_, "watched");
  }
  Refresh();
}

void HouseAds::Init(const std::string&, const std::string&, int) {
  // A repeated call must not start the load time again.
  if (initialized_) return;
  initialized_ = true;
  interstitialReadyAt_ = rewardedReadyAt_ = Now() + settings_.loadDelay;
}

void HouseAds::SetChildDirected(bool childDirected) {
  childDirected_ = childDirected;
}

void HouseAds::ShowBannerAtTop(const std::string& placement) {
  // May be called before Init: the wish is kept, and the banner appears at the first Refresh after
  // it.
  bannerPlacement_ = placement;
  bannerWanted_ = true;
  bannerHidden_ = false;
  Refresh();
}

void HouseAds::RemoveBanner(const std::string&) {
  bannerWanted_ = false;
  Refresh();
}

void HouseAds::HideTopBanner() {
  // Kept apart from bannerWanted_, so hiding does not withdraw the request; ShowBannerAtTop clears
  // this flag again.
  bannerHidden_ = true;
  Refresh();
}

bool HouseAds::bannerShown() const {
  return initialized_ && bannerWanted_ && !bannerHidden_ && !settings_.neverReady;
}

bool HouseAds::IsInterstitialReady(const std::string&) {
  // Requiring no open page means one full-page advert at a time: neither kind is ready while the
  // other is up.
  return initialized_ && !settings_.neverReady && page_ == kNone && Now() >= interstitialReadyAt_;
}

bool HouseAds::IsRewardedReady() {
  return initialized_ && !settings_.neverReady && page_ == kNone && Now() >= rewardedReadyAt_;
}

void HouseAds::ShowInterstitial(const std::string& placement) {
  // Failure is not returned to the caller but arrives as an event on a later frame. The showFails
  // setting forces it even when an advert is ready.
  if (settings_.showFails || !IsInterstitialReady(placement)) {
    Post(interstitialShowFailed, placement, settings_.showFails ? "show failed" : "not ready");
    return;
  }
  Open(Page::Interstitial, placement);
  Post(interstitialShown, placement);
}

void HouseAds::ShowRewarded(const std::string& customId) {
  if (settings_.showFails || !IsRewardedReady()) {
    Post(rewardShowFailed, customId, settings_.showFails ? "show failed" : "not ready");
    return;
  }
  // No shown event is posted for a video; its outcome comes as rewardGiven or rewardAbandoned.
  Open(Page::Rewarded, customId);
}

void HouseAds::Open(Page page, const std::string& placeId) {
  page_ = page;
  placeId_ = placeId;
  // The close delay and the video countdown are both measured from this moment.
  shownAt_ = Now();
  // Left over from an earlier video, a true value would stop the countdown and the reward of this
  // one.
  watched_ = false;
  Refresh();
}

void HouseAds::Shut() {
  // The next advert of the kind needs its own load time.
  if (page_ == Page::Interstitial) interstitialReadyAt_ = Now() + settings_.loadDelay;
  if (page_ == Page::Rewarded) rewardedReadyAt_ = Now() + settings_.loadDelay;
  page_ = kNone;
  Refresh();
}

void HouseAds::Close() {
  if (page_ == Page::Interstitial) {
    // The close button only comes once the page has been up for its delay.
    if (Now() - shownAt_ < settings_.interstitialCloseDelay) return;
    Post(interstitialClosed, placeId_);
    Shut();
  } else if (page_ == Page::Rewarded) {
    Skip();
  }
}

void HouseAds::Skip() {
  if (page_ != Page::Rewarded) return;
  // The same button closes a video that was watched, and then nothing is reported as abandoned. It
  // is posted before Shut, while the page's state still stands.
  if (!watched_) Post(rewardAbandoned, placeId_, "skipped");
  Shut();
}

bool HouseAds::HandleBack() {
  if (page_ == kNone) return false;
  // True means the press was used up. During the close delay it is swallowed without closing, so
  // it does not act on whatever lies under the advert.
  if (page_ == Page::Interstitial && Now() - shownAt_ < settings_.interstitialCloseDelay) return true;
  Close();
  return true;
}

void HouseAds::TapAdvert() {
  if (page_ == Page::Interstitial) {
    // Both events are queued for a later frame, whereas onAdvertTap runs right here. It comes
    // after Shut, so the page is already gone when the game reacts. Unlike the close button, this
    // tap does not wait for the close delay.
    Post(interstitialClicked, placeId_);
    Post(interstitialClosed, placeId_);
    Shut();
    if (onAdvertTap) onAdvertTap(kRooms);
  } else if (page_ == Page::Rewarded && watched_) {
    // Offered once the reward is earned, so following it never costs the reward.
    Post(rewardClicked, placeId_);
    Shut();
    if (onAdvertTap) onAdvertTap(kOutfits);
  }
}

void HouseAds::TapBanner() {
  // A full page covers the banner, so a press on it is ignored until that page is gone.
  if (!bannerShown() || page_ != kNone) return;
  // Drawn over everything, it still waits while a modal panel has the player's attention.
  if (ModalPanel::AnyOpen()) return;
  Post(bannerClicked, bannerPlacement_);
  if (onAdvertTap) onAdvertTap(kRooms);
}

float HouseAds::countdown() const {
  // Zero stands both for a finished countdown and for no video being up.
  if (page_ != Page::Rewarded || watched_) return 0;
  return std::max(0.0f, settings_.rewardedCountdown - float(Now() - shownAt_));
}

void HouseAds::Refresh() {
  // Refresh runs on each Tick, so nodes are switched only when their state really differs.
  if (banner_ && banner_->activeSelf() != bannerShown()) banner_->SetActive(bannerShown());
  if (interstitial_ && interstitial_->activeSelf() != (page_ == Page::Interstitial))
    interstitial_->SetActive(page_ == Page::Interstitial);
  if (rewarded_ && rewarded_->activeSelf() != (page_ == Page::Rewarded))
    rewarded_->SetActive(page_ == Page::Rewarded);
  if (page_ == Page::Interstitial && closeButton_) {
    const float wait = settings_.interstitialCloseDelay - float(Now() - shownAt_);
    const bool closable = wait <= 0;
    if (closeButton_->activeSelf() != closable) closeButton_->SetActive(closable);
    if (closeWait_->activeSelf() == closable) closeWait_->SetActive(!closable);
    // Rounded up, so 2.1 seconds left reads 3, and 1 is the last number before the close button
    // replaces the disc.
    if (!closable) closeWaitText_->text(std::to_string(int(std::ceil(wait))));
  }
  if (page_ == Page::Rewarded && countdownText_) {
    const float left = countdown();
    // A countdown set to 0 would otherwise divide by zero in the progress below.
    const float total = std::max(settings_.rewardedCountdown, 0.001f);
    countdownText_->text(watched_ ? std::string(i18n::Tr("Reward earned!"))
                                   : i18n::Fill(i18n::Tr("Reward in {n} s"), {{"n", std::to_string(int(std::ceil(left)))}}));
    skipText_->text(i18n::Tr(watched_ ? "Close" : "Skip"));
    if (rewardDone_->activeSelf() != watched_) rewardDone_->SetActive(watched_);
    if (rewardGo_->activeSelf() != watched_) rewardGo_->SetActive(watched_);
    // With 2 of 5 seconds left the bar is at 0.6. Once watched it is held full, because
    // countdown() then gives 0 whatever the clock says.
    progressFill_->localScale({watched_ ? 1.0f : std::clamp(1.0f - left / total, 0.0f, 1.0f), 1, 1});
  }
}

void HouseAds::BuildPages(Scene& scene) {
  Node* canvas = scene.CreateRoot("AdCanvas");
  canvas->AddComponent<Canvas>()->sortingOrder = kAdCanvasOrder;
  // Weak, so the scene does not keep the adverts alive; the owner's shared pointer does.
  canvas->AddComponent<HouseAdPages>()->ads = weak_from_this();
  std::weak_ptr<HouseAds> weak = weak_from_this();
  // Wraps a method as a button listener. The lock keeps the object alive during the call, and a
  // press after it is gone does nothing.
  auto on = [weak](void (HouseAds::*action)()) {
    return [weak, action] {
      if (auto self = weak.lock()) (self.get()->*action)();
    };
  };

  // The banner: a slim strip above the HUD's top row.
  Node* banner = Box(canvas, "Banner", {0.5f, 1}, kBannerPos, kBannerSize);
  AddImage(banner, ui_art::Panel(style::kCream, style::radius::kCell), style::kWhite, true);
  Button* bannerButton = AddButton(banner);
  bannerButton->onClick.AddListener(on(&HouseAds::TapBanner));
  // An advert strip, not a part of the game: Tab and the arrows pass it by.
  bannerButton->focusable = false;
  Picture(banner, "Icon", {0, 0.5f}, kBannerIconPos, kBannerIconSize,
          LoadSprite("SoureImage/store_room_thumb/2201thumb"));
  BoldText(Box(banner, "Title", {0, 0.5f}, kBannerTitlePos, kBannerTitleSize), "Try the room!",
           style::text::kBody, style::kPink, TextAnchor::MiddleLeft);
  AddText(Box(banner, "Line", {0, 0.5f}, kBannerLinePos, kBannerLineSize), "Sofas, lamps and rugs for you",
          style::text::kSmall, style::kInk, TextAnchor::MiddleLeft);
  AdTag(banner, {1, 0.5f}, kBannerTagPos);
  // Pages start switched off and are left to Refresh, so what shows follows from the state alone.
  banner->SetActive(false);
  banner_ = banner;

  // The interstitial: a full page with one house card, closable after its delay.
  Node* inter = Fill(canvas, "Interstitial");
  AddImage(inter, nullptr, style::kNight);  // swallows every tap below it
  Node* card = CentredBox(inter, "Card", {0.5f, 0.5f}, {0, 0}, kInterCardSize);
  AddImage(card, ui_art::Panel(style::kCream, style::radius::kCard), style::kWhite, true);
  Node* wash = Box(card, "Wash", {0.5f, 1}, kInterWashPos, kInterWashSize);
  AddImage(wash, ui_art::Wash(style::kLilac, style::kCream), style::kWhite)->raycastTarget = false;
  const std::array<const char*, 3> roomThumbs{"2501", "2201", "2701"};
  for (int i = 0; i < 3; ++i) {
    // The three come out at x -270, 0 and 270 and y -300, -260 and -300.
    Image* thumb = Picture(card, "Room" + std::to_string(i), {0.5f, 1},
                           {(i - 1) * kRoomStep, kRoomTop - (i == 1 ? kRoomRaise : 0)}, kRoomSize,
                           LoadSprite("SoureImage/store_room_thumb/" + std::string(roomThumbs[i]) + "thumb"));
    Bob(thumb->node(), kRoomBobStep * float(i));
  }
  BoldText(CentredBox(card, "Title", {0.5f, 1}, kInterTitlePos, kInterTitleSize), "Try the room!",
           style::text::kDisplay, style::kInk);
  AddText(CentredBox(card, "Line", {0.5f, 1}, kInterLinePos, kInterLineSize),
          "Sofas, lamps and cosy rugs are waiting:\ndecorate a room of your own!", style::text::kLabel,
          style::kSoftInk)
      ->wrap = true;
  PillButton(card, {.name = "Go",
                    .label = N_("Let's go!"),
                    .tone = Tone::Mint,
                    .pos = kInterGoPos,
                    .size = kInterGoSize,
                    .anchor = {0.5f, 0},
                    .textSize = style::text::kTitle,
                    .centred = true})
      ->onClick.AddListener(on(&HouseAds::TapAdvert));
  AdTag(card, {0, 1}, kCardAdTagPos);
  Button* closeButton = CloseButton(card);
  // Close checks the delay itself too, so it does not depend on the button being hidden in time.
  closeButton->onClick.AddListener(on(&HouseAds::Close));
  Node* close = closeButton->node();
  // Over the close button, counting down until it may be used.
  constexpr float kOverClose = style::space::kEdge + style::kCloseSize.x / 2;
  // Edge margin plus half the button's width, taken inwards from the top right corner on both
  // axes, puts the disc on the button's centre.
  Node* wait =
      CentredBox(card, "CloseWait", {1, 1}, {-kOverClose, -kOverClose}, {kCloseWaitSize, kCloseWaitSize});
  AddImage(wait, ui_art::Disc(kCloseWaitSize, style::kWhite, style::kLilac, kCloseWaitRing))->raycastTarget =
      false;
  // The "1" is only a start value; Refresh writes the seconds left while the page waits.
  closeWaitText_ = BoldText(wait, "1", style::text::kLabel, style::kInk);
  closeButton_ = close;
  closeWait_ = wait;
  inter->SetActive(false);
  interstitial_ = inter;

  // The rewarded video: a moving card with a countdown bar; skipping pays nothing.
  Node* video = Fill(canvas, "Rewarded");
  AddImage(video, nullptr, style::kNight);
  Node* bar = CentredBox(video, "Bar", {0.5f, 1}, kBarPos, kBarSize);
  Node* countdown = CentredBox(bar, "Countdown", {0, 0.5f}, kCountdownPos, kCountdownSize);
  AddImage(countdown, ui_art::Pill(style::kLilac, style::radius::kCard), style::kWhite, true)->raycastTarget =
      false;
  countdownText_ = BoldText(countdown, "", style::text::kLabel, style::kWhite);
  ShowComposed(countdownText_.get(), [] { return i18n::Fill(i18n::Tr("Reward in {n} s"), {{"n", "5"}}); });
  Button* skip = PillButton(bar, {.name = "Skip",
                                  .label = N_("Skip"),
                                  .pos = kSkipPos,
                                  .size = kSkipSize,
                                  .anchor = {1, 0.5f},
                                  .textSize = style::text::kLabel,
                                  .centred = true});
  skip->onClick.AddListener(on(&HouseAds::Skip));
  skipButton_ = skip->node();
  // Kept so that Refresh can turn the label from Skip to Close once the reward is earned.
  skipText_ = skip->node()->Find("Text")->GetComponent<Text>();
  Node* screen = CentredBox(video, "Screen", {0.5f, 0.5f}, kScreenPos, kScreenSize);
  AddImage(screen, ui_art::Panel(style::kCream, style::radius::kCard), style::kWhite, true);
  Node* screenWash = Box(screen, "Wash", {0.5f, 1}, kScreenWashPos, kScreenWashSize);
  AddImage(screenWash, ui_art::Wash(style::kSky, style::kCream), style::kWhite)->raycastTarget = false;
  const std::array<const char*, 4> looks{"803", "1201", "601", "1401"};
  for (int i = 0; i < 4; ++i) {
    // Even numbers go left and odd ones right, with the first two in the top row: look 2 sits at
    // -220, -560.
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * kLookX;
    const float y = i < 2 ? kLookTopY : kLookBottomY;
    Image* look = Picture(screen, "Look" + std::to_string(i), {0.5f, 1}, {x, y}, kLookSize,
                          LoadSprite("SoureImage/store_dressup_thumb/" + std::string(looks[i]) + "thumb"));
    Bob(look->node(), kLookBobStep * float(i));
  }
  BoldText(CentredBox(screen, "Title", {0.5f, 1}, kVideoTitlePos, kVideoTitleSize), "New looks every day!",
           style::text::kHeadline, style::kInk);
  AddText(CentredBox(screen, "Line", {0.5f, 1}, kVideoLinePos, kVideoLineSize),
          "Mix, match and tint them your way.", style::text::kLabel, style::kSoftInk);
  Button* shop = PillButton(screen, {.name = "Go",
                                     .label = N_("Open the shop"),
                                     .tone = Tone::Sky,
                                     .pos = kVideoGoPos,
                                     .size = kVideoGoSize,
                                     .anchor = {0.5f, 0},
                                     .textSize = style::text::kTitle,
                                     .centred = true});
  shop->onClick.AddListener(on(&HouseAds::TapAdvert));
  // Refresh hides this button until the video is watched, in step with TapAdvert, which ignores
  // the tap before then.
  rewardGo_ = shop->node();
  AdTag(screen, {0, 1}, kCardAdTagPos);
  Node* track = Box(video, "Progress", {0.5f, 0}, kTrackPos, kTrackSize);
  AddImage(track, ui_art::Pill(style::Shade(style::kNight, kTrackShade), style::radius::kSmall),
           style::kWhite, true)
      ->raycastTarget = false;
  // Built at the full size of the track, since Refresh shows progress by scaling its width between
  // 0 and 1.
  Node* fill = Box(track, "Fill", {0, 0.5f}, {0, 0}, kTrackSize);
  AddImage(fill, ui_art::Pill(style::kButter, style::radius::kSmall), style::kWhite, true)->raycastTarget =
      false;
  progressFill_ = fill;
  Node* done = CentredBox(video, "Done", {0.5f, 0.5f}, kDonePos, kDoneSize);
  AddImage(done, ui_art::Panel(style::kButter, style::radius::kCard), style::kWhite, true)->raycastTarget =
      false;
  BoldText(done, "Thanks for watching!", style::text::kTitle, style::kInk);
  done->SetActive(false);
  rewardDone_ = done;
  video->SetActive(false);
  rewarded_ = video;
  // Anything asked for before the nodes existed, such as a banner, takes effect here.
  Refresh();
}

void HouseAdPages::Update() {
  // HouseAds is not a component, so this is what drives it each frame: without it no event is
  // delivered and no video countdown ends. Once the adverts are gone it does nothing.
  if (auto house = ads.lock()) house->Tick();
}

}  // namespace services
