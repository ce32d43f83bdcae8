// Scene-wide panel actions: the colour panel, the save panel, the room button's report, sharing.
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/tween.h"

class Tools : public platform::Component {
 public:
  static Tools* _instance;

  platform::Ref<platform::Node> SaveContent;           // the save panel's content
  platform::Ref<platform::TweenAnimation> ColorPanel;  // the colour panel's opening tween

  ~Tools() override;
  void Awake() override;
  void OnClickColor();
  void ResetColor();
  void OnClickRoom();
  void ShowContent();
  // Hides the save panel's content once its closing animation has run.
  void DisContent();
  void WaitAnim();
  // Shares the last picture taken, with the game's title and store link; says so when there is none.
  void ShareSprite();
};
