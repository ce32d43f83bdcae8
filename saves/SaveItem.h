// One outfit save slot: shows its outfit on its preview, puts it on the character when tapped, and
// offers itself for sale while locked (slots are bought one after the other).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/IBuyBase.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class SavePreview;

class SaveItem : public platform::Component, public IBuyBase {
 public:
  // Slots from this number on are paid in diamonds, at a fixed price.
  static constexpr int kLastCoinSlot = 4;
  static constexpr int kDiamondPrice = 20;

  // Slot number, from 1.
  std::int16_t saveID = 1;
  // The preview character's node.
  platform::Ref<platform::Node> TargetRenderTextureTransform;

  void Start() override;
  // Shows outfit file id on this slot's preview when this slot is the selected one (or none is yet).
  void Init(int id);
  // Selects this slot and puts its outfit on the character.
  void UpdateFun();
  void OnClickButton();
  // A restore onto the character is under way.
  static bool restoring() { return !restoring_.isDone(); }
  // While an outfit save runs, slot taps wait: the outfit on the character is what gets saved.
  static inline bool tapsHeld = false;
  // Locked while the frame shows the sprite named "lock".
  bool locked() const;
  // Whether this slot is the next one for sale.
  bool CanLock();
  const std::vector<BodyJsonObjectPtr>& savedOutfit() const { return SaveJsonObject; }
  SavePreview* preview() const;
  void DumpFields(platform::FieldWriter& w) const override;

  // IBuyBase
  std::shared_ptr<platform::Sprite> BuyIcon() override;
  std::shared_ptr<platform::Sprite> BucceedIcon() override;
  CoinType BuyType() override;
  // The slot goes into "LockBody" and the next slot's price rises, both with the charge.
  void FillOrder(PurchaseOrder& order) override;
  void OnClickBuySucceed() override;
  void OnClickBuyFile() override;
  std::shared_ptr<platform::Sprite> GetMySprite() override;
  platform::Vec2 GetScale() override;

 private:
  platform::Routine UpdateBody(int id);
  void WaitInit();
  platform::Ref<platform::Button> button;
  std::vector<BodyJsonObjectPtr> SaveJsonObject;
  platform::Ref<platform::Image> sprite;
  platform::Ref<platform::Node> player;
  bool canLock = false;
  // The restore under way (one for all slots: a later tap replaces it) and the preview it runs on.
  static inline platform::RoutineHandle restoring_;
  static inline platform::Ref<platform::Component> restoreHost_;
};
