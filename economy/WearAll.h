// The wear-all button of a bought suit's cell: takes off what the character wears and puts on every
// member of the suit in one tap.
#pragma once
#include <functional>

#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"
#include "platform/ui/ui.h"

class TaoItem;

class WearAll : public platform::Component {
 public:
  // Said once the suit is on.
  static constexpr const char* kDoneToast = N_("Dressup Succeed!");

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
