// Toasts and sharing through the maker's helper, and how long the player was away from the app.
#pragma once
#include <functional>
#include <string>

#include "platform/core/scene.h"

class SmallTools : public platform::Component {
 public:
  static SmallTools* _instance;

  // Real time when the player last left (the window lost its focus or was minimized), and the length
  // of the last absence, in seconds.
  double beforeTime = 0;
  float exitTime = 0;
  // Called once, with the length of the absence, at the next return to the app. A return with no
  // leaving before it (a focus gain that follows no loss) is no return: it measures nothing and the
  // listener keeps waiting.
  std::function<void(float)> backDelegate;

  ~SmallTools() override;
  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  bool away() const { return isAway; }
  // time: 0 short, 1 long.
  void ShowToast(const std::string& msg, int time);
  void ShareSprite(const std::string& filePath, const std::string& title, const std::string& shareURL);

 private:
  // Losing the focus and minimizing come in either order; the first one starts the absence and the
  // first return (focus or restore) ends it.
  void Leave();
  void Return();
  bool isAway = false;
};
