/*
 * Builds a vertical hue strip whose columns are all alike and looks up a colour on it from a
 * slider value. The array is computed before it is copied to the texture, and lookups read the
 * texture's column 0.
 */
#include "dressup/ColorRGB.h"

using namespace platform;

namespace {
constexpr int W = ColorRGB::TexPixelWdith;
constexpr int H = ColorRGB::TexPixelHeight;
Color Step(Color from, Color to, float steps, float i) {
  return {from.r + (to.r - from.r) / steps * i, from.g + (to.g - from.g) / steps * i,
          from.b + (to.b - from.b) / steps * i, 1};
}
}  // namespace

void ColorRGB::Start() {
  arrayColor.assign(W * H, Color{});
  tex2d = Texture::Create(W, H, false);
  CalcArrayColor();
  for (int row = 0; row < H; ++row)
    for (int x = 0; x < W; ++x) tex2d->SetPixel(x, row, arrayColor[x * H + row]);
  tex2d->Apply();
  if (ri) ri->texture = tex2d;
}

void ColorRGB::CalcArrayColor() {
  if (arrayColor.size() != static_cast<std::size_t>(W * H)) arrayColor.assign(W * H, Color{});
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const int s = (H - 1) / 3;
  for (int x = 0; x < W; ++x) {
    Color* column = &arrayColor[x * H];
    for (int j = 0; j < s; ++j) column[j] = Step(red, green, s, j);
    for (int j = s; j < 2 * s; ++j) column[j] = Step(green, blue, s, j - s);
    // With H = 256, s is 85, so this part starts at row 170 and takes 85 steps; row 254 is 84/85
    // of the way to red.
    for (int j = 2 * s; j <= H - 2; ++j) column[j] = Step(blue, red, H - 2 * s - 1, j - 2 * s);
    column[0] = red;
    column[s] = green;
    column[2 * s] = blue;
    // The loop above stops at H − 2, so the top row gets its colour only here.
    column[H - 1] = red;
  }
}

Color ColorRGB::GetColorBySliderValue(float v) const {
  // A v from 0 to 1 maps to rows 0 to 255, rounded down: 0.5 gives row 127.
  return tex2d ? tex2d->GetPixel(0, static_cast<int>((H - 1) * v)) : Color{};
}
