// A dress-up grid cell: wears or takes off its item, keeps one selected cell per layer slot, and offers
// a locked item to the purchase dialog.
#pragma once
#include <functional>
#include <memory>

#include "data/BodyJsonObject.h"
#include "data/IBuyBase.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "shell/screen/GridCells.h"

class ReturnButton;

class BodySmallItem : public platform::Component, public IBuyBase, public IBodyGridCell {
 public:
  platform::Ref<platform::Image> childImage;                     // the thumbnail
  std::shared_ptr<platform::Sprite> selectImage, noSelectImage;  // frame while selected / not
  platform::Ref<platform::Image> lockImage;                      // enabled: the item is locked
  platform::Ref<platform::Image> newImage;                       // the "new" badge
  platform::Ref<platform::Text> newLabel;                        // its text, shown with it
  BodyJsonObjectPtr MyDataFormJson;

  void Awake() override;
  void OnClickButton();
  void SetRecord(const BodyJsonObjectPtr& record) override { MyDataFormJson = record; }
  void SetChildImage(std::shared_ptr<platform::Sprite> sprite) override;
  void SetLockImage(bool state) override;
  void SetNew(bool state) override;
  bool selected() const { return !State; }
  // Shows the cell selected or not and keeps the layer-slot map in step, without wearing or taking off
  // anything (for a look put on as a whole, and for undo).
  void SetSelected(bool value);
  bool locked() const { return lockImage && lockImage->enabled(); }
  void DumpFields(platform::FieldWriter& w) const override;

  // IBuyBase
  std::shared_ptr<platform::Sprite> BuyIcon() override { return nullptr; }
  std::shared_ptr<platform::Sprite> BucceedIcon() override { return nullptr; }
  CoinType BuyType() override;
  // The item goes to the bought-items file before anything is charged.
  void FillOrder(PurchaseOrder& order) override;
  void OnClickBuySucceed() override;
  void OnClickBuyFile() override {}
  std::shared_ptr<platform::Sprite> GetMySprite() override;
  platform::Vec2 GetScale() override;

 private:
  bool TakeOff();
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> myImage;
  bool State = true;  // true: not selected
};
