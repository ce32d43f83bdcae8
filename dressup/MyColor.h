// The hair palette: one swatch per hair colour, in the palette file's order; a swatch tints fringe and
// back hair together. The swatch of the hair's colour now is ringed.
#pragma once
#include <cstdint>
#include <map>
#include <memory>

#include "data/Enums.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

class MyColor : public platform::Component {
 public:
  // Shown on the no-tint swatch.
  std::shared_ptr<platform::Sprite> sprite;
  void Start() override;
  void OnDestroy() override;
  void WaitInit();
  // The ringed swatch's colour id; -1 before the swatches exist.
  std::int16_t ringed() const { return ringed_; }

 private:
  void OnBodyColor(BigEquipTypeID type, std::int16_t colorId, bool isClone);
  void Ring(std::int16_t colorId);
  bool go = false;  // the swatch template is there
  bool subscribed_ = false;
  std::int16_t ringed_ = -1;
  std::map<std::int16_t, platform::Ref<platform::Node>> rings_;
};
