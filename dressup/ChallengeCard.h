// The daily styling challenge's card on the dress-up screen: today's theme and what it asks for, the
// button that hands in the look she wears, its stars and one line why, what it paid, and the gallery of
// the best look of each of the last days.
#pragma once
#include <array>
#include <optional>
#include <string>

#include "dressup/StyleChallenge.h"
#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class ReturnButton;

namespace dressup {

// Pays a day's first look: coins for its stars, diamonds for five, with the day in the same preferences
// transaction; nothing for a day already paid (or when the day cannot be stored). The reward flight and a
// toast follow, as for every gift.
ChallengePay PayChallenge(const std::string& day, int stars);

class ChallengeCard : public platform::Component {
 public:
  static ChallengeCard* _instance;
  platform::Ref<platform::TweenAnimation> fade;
  platform::Ref<ReturnButton> close;
  platform::Ref<platform::Text> themeText, wantText, lineText, payText;
  platform::Ref<platform::Button> submit;
  std::array<platform::Ref<platform::Image>, 5> stars;
  std::shared_ptr<platform::Sprite> starOn, starOff;
  // The gallery: its panel, its close action and the grid its cells go in.
  platform::Ref<platform::TweenAnimation> galleryFade;
  platform::Ref<ReturnButton> galleryClose;
  platform::Ref<platform::Node> galleryGrid;
  platform::Ref<platform::Text> galleryEmpty;
  // What draws her for the gallery's pictures, and what is switched off meanwhile.
  platform::Ref<platform::Camera> camera;
  platform::Ref<platform::Node> hideWhileDrawn;

  ~ChallengeCard() override;
  void Awake() override;
  // While the card waits for the network day, it picks the day up as soon as the sign-in has it.
  void Update() override;
  void Open();
  void Submit();
  void OpenGallery();
  // The network day the card shows, none without network time.
  std::optional<std::string> day() const { return day_; }
  const std::optional<Verdict>& verdict() const { return verdict_; }

 private:
  void Refresh();
  void ShowVerdict(const Verdict& v, const Theme& theme);
  void KeepLook(const std::string& day, const Theme& theme, int stars);
  void FillGallery();
  std::optional<std::string> day_;
  std::optional<Verdict> verdict_;
  // The gallery as the last look left it; its record on disk follows on the write queue.
  std::vector<GalleryEntry> gallery_;
  bool waiting_ = false;
};

// The kit button that opens the card, on panel (top-right anchored at pos).
platform::Button* ChallengeButton(platform::Node* panel, platform::Vec2 pos);
// Builds the card and its gallery over what canvas holds so far, opened by open; camera draws her for
// the gallery's pictures.
void BuildChallengeCard(platform::Node* canvas, platform::Button* open, platform::Camera* camera);

}  // namespace dressup
