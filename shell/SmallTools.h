// Toasts and sharing through the maker's helper, and how long the player was away from the app.
#pragma once
#include <functional>
#include <string>

#include "platform/scene.h"

class SmallTools : public platform::Component {
 public:
  static SmallTools* _instance;

  // Real time when the app last lost focus, and the length of the last absence, in seconds.
  float beforeTime = 0;
  float exitTime = 0;
  // Called once, with the length of the absence, at the next return to the app.
  std::function<void(float)> backDelegate;

  ~SmallTools() override;
  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;
  // time: 0 short, 1 long.
  void ShowToast(const std::string& msg, int time);
  void ShareSprite(const std::string& filePath, const std::string& title, const std::string& shareURL);
};
