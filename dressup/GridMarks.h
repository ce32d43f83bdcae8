// The marks the item grids keep in step with her, once a frame after everything moved: a check on the
// cell of everything she wears (however it came on: a tap, a slot, a suit, the restore at start), the
// "Buy" pill with its lock while she tries something on, the "NEW" badges that were seen (gone once their
// grid is left), and the long press or right-click that marks a favourite.
#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class BodySmallItem;
class ButtonSpriteChange;

namespace dressup {

class GridMarks : public platform::Component {
 public:
  static GridMarks* _instance;
  platform::Ref<platform::Node> character;
  platform::Ref<platform::Node> buyPill;         // shown while she tries something on
  platform::Ref<ButtonSpriteChange> folder;      // the item panel's fold button (folded: no grid is open)
  // How long a press is held still before it marks a favourite, and how far it may wander meanwhile
  // (screen pixels).
  static constexpr double kLongPress = 0.5;
  static constexpr float kStillWithin = 12;

  ~GridMarks() override;
  void Awake() override;
  void LateUpdate() override;

 private:
  void MarkWorn();
  void SeeNew();
  void Presses();
  std::vector<int> worn_;
  bool wornKnown_ = false;
  std::vector<platform::Ref<BodySmallItem>> seenShowing_;
  BigEquipTypeID shownType_ = BigEquipTypeID::None;
  int shownFrames_ = 0;
  platform::Ref<platform::Component> pressed_;
  double pressedAt_ = 0;
  platform::Vec2 pressedWhere_{};
  bool fired_ = false;
};

// The "Buy" pill with its lock, above the item panel's right shoulder.
platform::Node* BuildTryOnBuy(platform::Node* panel);
inline constexpr const char* kTryOnBuyPath = "Canvas/ItemPanel/BuyTryOn";

}  // namespace dressup
