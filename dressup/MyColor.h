// The palette: one swatch per hair colour, in the palette file's order. On the hair tabs a swatch tints
// fringe and back hair together; on the tabs of tops, skirts and trousers it tints the piece of that tab
// she wears, when its art takes a tint. The swatch of the colour in use is ringed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "data/Enums.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class MyColor : public platform::Component {
 public:
  // Shown on the no-tint swatch.
  std::shared_ptr<platform::Sprite> sprite;
  void Start() override;
  void OnDestroy() override;
  void WaitInit();
  // The ringed swatch's colour id; -1 before the swatches exist.
  std::int16_t ringed() const { return ringed_; }
  // Which pieces the swatches colour: the hair (fringe or back hair) or a clothes category; the title
  // says which.
  void Target(BigEquipTypeID type);
  BigEquipTypeID target() const { return target_; }
  platform::Ref<platform::Text> title;
  static MyColor* _instance;
  // Rings the colour of what the swatches colour now (after a wear, say).
  void RingTarget();

 private:
  void OnBodyColor(BigEquipTypeID type, std::int16_t colorId, bool isClone);
  void Ring(std::int16_t colorId);
  void Chosen(std::int16_t colorId);
  BigEquipTypeID target_ = BigEquipTypeID::刘海;
  bool go = false;  // the swatch template is there
  bool subscribed_ = false;
  std::int16_t ringed_ = -1;
  std::map<std::int16_t, platform::Ref<platform::Node>> rings_;
};
