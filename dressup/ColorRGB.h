// A hue bar: red at the bottom, through green and blue, back to red at the top.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ColorRGB : public platform::Component {
 public:
  static constexpr int TexPixelWdith = 16;
  static constexpr int TexPixelHeight = 256;
  std::shared_ptr<platform::Texture> tex2d;
  platform::Ref<platform::RawImage> ri;
  // arrayColor[x * H + row], row from the bottom.
  std::vector<platform::Color> arrayColor;

  void Start() override;
  void CalcArrayColor();
  platform::Color GetColorBySliderValue(float v) const;
};
