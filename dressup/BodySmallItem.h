// A dress-up grid cell: wears or takes off its item, keeps one selected cell per layer slot, and offers
// a locked item to the purchase dialog.
#pragma once
#include <functional>
#include <memory>
#include <vector>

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
  platform::Ref<platform::Image> wornImage;                      // the check: she wears this item now
  platform::Ref<platform::Image> heartImage;                     // the heart: a favourite
  BodyJsonObjectPtr MyDataFormJson;

  ~BodySmallItem() override;

  void Awake() override;
  void OnClickButton();
  void SetRecord(const BodyJsonObjectPtr& record) override;
  void SetChildImage(std::shared_ptr<platform::Sprite> sprite) override;
  void SetLockImage(bool state) override;
  void SetNew(bool state) override;
  bool selected() const { return !State; }
  // Shows the cell selected or not and keeps the layer-slot map in step, without wearing or taking off
  // anything (for a look put on as a whole, and for undo).
  void SetSelected(bool value);
  bool locked() const { return lockImage && lockImage->enabled(); }
  // The marks beside the frame: worn now, a favourite, and whether the "NEW" badge shows.
  void SetWorn(bool state);
  bool worn() const { return wornImage && wornImage->enabled(); }
  void SetFavourite(bool state);
  bool favourite() const { return heartImage && heartImage->enabled(); }
  bool newShown() const { return newImage && newImage->enabled(); }
  // A long press marked a favourite: the click its release makes is not a tap on the item.
  void SwallowNextClick(bool value) { swallowClick_ = value; }
  // The grid cell of a dress-up item, when there is one in this scene.
  static BodySmallItem* ForId(int dressupID);
  // Every live cell (for marks that change with what she wears).
  static std::vector<BodySmallItem*> All();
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
  // A locked item can be worn before it is bought (see dressup/TryOn.h).
  bool CanTryOn() override;
  bool TriedOn() override;
  void TryOn() override;

 private:
  bool TakeOff();
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> myImage;
  bool State = true;  // true: not selected
  bool swallowClick_ = false;
};
