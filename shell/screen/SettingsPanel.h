// The settings panel behind the gear button: the language, each named in itself, and "Reduce
// motion". A language applies at once: every text on screen is made again in it, and it is kept in
// the preferences for the next start.
#pragma once
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"

class ReturnButton;

class SettingsPanel : public platform::Component {
 public:
  static inline SettingsPanel* _instance = nullptr;
  // The panel, built hidden on canvas (over what is there so far).
  static SettingsPanel* Build(platform::Node* canvas);
  // The round gear button that opens the panel.
  static platform::Button* GearButton(platform::Node* parent, platform::Vec2 pos, platform::Vec2 anchor);

  void Open();
  bool isOpen() const;
  // Switches the game to a shipped language (the English of the code for "en") and keeps the choice.
  void ChooseLanguage(const std::string& code);
  void SetReduceMotion(bool reduce);

  struct Choice {
    std::string code;
    platform::Ref<platform::Image> face;
    platform::Ref<platform::Text> label;
  };
  std::vector<Choice> languages;
  platform::Ref<platform::TweenAnimation> tween;
  platform::Ref<ReturnButton> back;
  platform::Ref<platform::Image> track;
  platform::Ref<platform::RectTransform> knob;

  void Awake() override;
  ~SettingsPanel() override;

 private:
  void ShowChoices();
};
