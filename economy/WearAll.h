// The wear-all button of a bought suit's cell: takes off what the character wears and puts on every
// member of the suit in one tap.
#pragma once
#include <functional>

#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class TaoItem;

class WearAll : public platform::Component {
 public:
  // Said once the suit is on.
  static constexpr const char* kDoneToast = "Dressup Succeed!";
  // Resets the body colours and takes off the character's worn items (the fixed layers stay); the
  // dress-up screens install it at start. Empty: nothing is taken off first.
  static inline std::function<void()> clearCharacter;
  // Brings the dress-up screen back when another screen (the room) lies over the character; the
  // screens install it at start. Empty: the character is taken to be in view once the shop closes.
  static inline std::function<void()> showCharacter;

  void Start() override;
  void OnClick();
  bool busy() const { return wearing; }

 private:
  platform::Routine WearMembers();
  platform::Ref<platform::Button> button;
  platform::Ref<TaoItem> item;
  // A tap while the suit is going on waits for that one to finish.
  bool wearing = false;
};
