// A suit cell of the shop: the suit's banner, its members' thumbnails, the price and the buy button.
// Buying records the suit, adds its members to the grids and leaves the wear-all button in view. The
// rate suit's button reads "Comment": it opens the store page and grants the suit to a player who
// stayed away long enough.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/IBuyBase.h"
#include "data/TaoJsonObject.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"
#include "platform/ui/ui.h"
#include "shell/screen/GridCells.h"

class TaoItem : public platform::Component, public IBuyBase, public ITaoGridCell {
 public:
  TaoJsonObjectPtr myTaoJsonObject;
  // The suit picture.
  platform::Ref<platform::Image> childImage;
  // The buy button; its child at index 1 holds the currency icon.
  platform::Ref<platform::Button> button;
  // The price label.
  platform::Ref<platform::Text> text;
  // The "new" badge.
  platform::Ref<platform::Image> newImage;
  platform::Ref<platform::Text> newLabel;
  // The diamond currency icon.
  std::shared_ptr<platform::Sprite> diamondicon;
  // Shown instead of the thumbnails of a suit that keeps its contents a surprise.
  platform::Ref<platform::Node> surprise;
  // What the suit is: its kind and size, or how the rate suit is earned.
  platform::Ref<platform::Text> caption;

  // Said when the store page cannot be opened (the reward for a review is then off).
  static constexpr const char* kNoStoreToast = N_("The store page could not be opened. Please try again later.");
  // Said when the bought list cannot be written (the suit is then not granted and costs nothing).
  static constexpr const char* kNotSavedToast =
      N_("Couldn't save your new set, so it cost nothing. Please try again.");

  ~TaoItem() override;
  void Awake() override;
  void Start() override;

  // ITaoGridCell
  void SetRecord(const TaoJsonObjectPtr& record) override { myTaoJsonObject = record; }
  void SetImage(const std::shared_ptr<platform::Sprite>& sprite) override;
  void SetText(const std::string& price) override;
  void SetText(int sum) { SetText(std::to_string(sum)); }
  void SetNewImage(bool state) override;
  // Bought: the buy button goes; the wear-all button beside it stays in use.
  void SetButtonEnable() override;
  // Bought, not worn in one tap: the buy button goes and the wear-all button is switched off.
  void WearAllButton() override;

  // The buy button's two jobs: offering a sold suit, and the rate suit's trip to the store page.
  void OfferAction();
  void RateAction();
  // The rate suit's return check: more than 20 seconds away grants it.
  void GoodOrBad(float exitTime);
  bool bought() const { return isBought; }
  bool IsRateSuit() const;
  // Whether a suit with this number is in the bought list.
  static bool Owned(int packageId);

  // IBuyBase
  std::shared_ptr<platform::Sprite> BuyIcon() override { return nullptr; }
  std::shared_ptr<platform::Sprite> BucceedIcon() override { return nullptr; }
  CoinType BuyType() override;
  // The purchase stores the suit in the bought list before it charges.
  void FillOrder(PurchaseOrder& order) override;
  void OnClickBuySucceed() override;
  void OnClickBuyFile() override;
  std::shared_ptr<platform::Sprite> GetMySprite() override;
  platform::Vec2 GetScale() override;
  void DumpFields(platform::FieldWriter& w) const override;

 private:
  // Grants the suit once: records it (unless the purchase already did), shows it bought on every cell
  // of the suit, adds its members to the grids and reports it. paid: the dialog has stored and charged
  // it and shown the success panel.
  void Grant(bool paid);
  // Writes the bought list unless the suit is in it; false when it could not be written.
  bool Record();
  void ShowBought();
  std::vector<platform::Image*> singlesImage;
  bool isBought = false;
  // Real time of the last Comment tap (-1: none), and how long a repeat of it is ignored.
  double lastRateTap = -1;
  static constexpr double kRateTapGap = 1.0;
  // The cells alive now, so every cell of a suit shows it bought.
  static std::vector<TaoItem*>& Cells();
};
