// Resets the body colours once, shortly after start, by pressing the button on its last child.
#pragma once
#include "platform/scene.h"

class InitColor : public platform::Component {
 public:
  static InitColor* _instance;

  ~InitColor() override;
  void Awake() override;
  void Init();
  // Invokes the click handlers of the button on the last child of this node.
  void ResetBodyColor();
  bool done() const { return isInit; }

 private:
  bool isInit = false;
};
