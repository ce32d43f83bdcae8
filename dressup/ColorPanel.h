// A colour square: black at the bottom, white at the top left, the end colour at the top right; a tap
// moves the handle there.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ColorPanel : public platform::Component, public platform::IPointerDownHandler {
 public:
  static constexpr int TexPixelLength = 256;
  std::shared_ptr<platform::Texture> tex2d;
  platform::Ref<platform::RawImage> ri;
  platform::Ref<platform::RectTransform> circleRect;  // the handle
  // arrayColor[x * N + y], y from the bottom.
  std::vector<platform::Color> arrayColor;

  void Start() override;
  void Update() override;
  void OnPointerDown(platform::PointerEventData& e) override;
  void SetColorPanel(platform::Color end);
  void CalcArrayColor(platform::Color end);
  platform::Color GetColorByPosition(platform::Vec2 pos) const;

 private:
  platform::Ref<platform::RectTransform> rt;
};
