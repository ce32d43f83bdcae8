// The suit preview inside the purchase dialog's success panel: the suit's banner and its members.
// A suit offer shows it; a dress-up item's offer hides it.
#pragma once
#include <vector>

#include "data/TaoJsonObject.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class BuySuit : public platform::Component {
 public:
  static BuySuit* _instance;
  // "GameObject", its "Image" and its thumbnail grid "single".
  platform::Ref<platform::Node> panel;
  platform::Ref<platform::Image> suitItem;
  platform::Ref<platform::Node> single;
  // The success panel's plain picture, which the preview replaces while it shows.
  platform::Ref<platform::Node> plainPicture;

  ~BuySuit() override;
  void Awake() override;
  void SetActiv(bool show);
  void SetSingle(const TaoJsonObjectPtr& json);
  bool shown() const { return panel && panel->activeSelf(); }

 private:
  std::vector<platform::Image*> singlesImage;
};
