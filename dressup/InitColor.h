// Resets the body colours once, shortly after start, by pressing the button on its last child; not once
// the player has picked a colour, nor when her hair shows a tint (a saved look restored at start).
#pragma once
#include "platform/core/scene.h"

class InitColor : public platform::Component {
 public:
  static InitColor* _instance;

  ~InitColor() override;
  void Awake() override;
  void Init();
  // Invokes the click handlers of the button on the last child of this node.
  void ResetBodyColor();
  bool done() const { return isInit; }
  // The main character's fringe or back hair shows a tint now.
  static bool HairShowsTint();
  // The player picked a colour: the start-up reset must not undo it.
  void ColourChosen() { colourChosen = true; }

 private:
  bool isInit = false;
  bool colourChosen = false;
};
