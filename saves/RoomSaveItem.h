// One room save slot: a button with a small preview of the room saved in it. Tapping an open slot
// makes it current and rebuilds the room from it; a locked one offers itself for sale (in any order).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/IBuyBase.h"
#include "data/RoomJsonObject.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class RoomSaveItem : public platform::Component, public IBuyBase {
 public:
  // Slots from this number on are paid in diamonds, at a fixed price.
  static constexpr int kLastCoinSlot = 4;
  static constexpr int kDiamondPrice = 20;
  // Seconds after start when slot 1 becomes current, unless the player chose one before.
  static constexpr float kFirstSlotDelay = 1.3f;

  std::int16_t saveID = 1;
  // The preview container: a node of its own outside the room, with one child per placeable category,
  // drawn into the button by its camera. None: the button's first child.
  platform::Ref<platform::Node> SaveTargetParent;

  void Start() override;
  // Rebuilds this slot's preview from file id, when this slot is current (or none is yet).
  void InitSave(int id);
  void UpdateImageState();
  // Makes this open slot current and rebuilds the room from it.
  void Choose();
  // A room rebuild from a slot is under way.
  static bool restoring() { return !restoring_.isDone(); }
  // While a room save runs, slot taps wait: the room on screen is what gets saved.
  static inline bool tapsHeld = false;
  // Reads slot id's file into the records (none when it is missing or unreadable).
  void Init(int id);
  const std::vector<RoomJsonObjectPtr>& savedRoom() const { return SaveRoomJsonObject; }
  platform::Node* container() const { return SaveTargetParent.get(); }
  void DumpFields(platform::FieldWriter& w) const override;

  // IBuyBase
  std::shared_ptr<platform::Sprite> BuyIcon() override;
  std::shared_ptr<platform::Sprite> BucceedIcon() override;
  CoinType BuyType() override;
  // The slot goes into "LockRoom" and the next slot's price rises, both with the charge.
  void FillOrder(PurchaseOrder& order) override;
  void OnClickBuySucceed() override;
  void OnClickBuyFile() override;
  std::shared_ptr<platform::Sprite> GetMySprite() override;
  platform::Vec2 GetScale() override;

 private:
  platform::Ref<platform::Button> button;
  std::vector<RoomJsonObjectPtr> SaveRoomJsonObject;
  platform::Ref<platform::Image> image;
  // The room rebuild under way (one for all slots).
  static inline platform::RoutineHandle restoring_;
};
