/*
 * Paints a square of shades for one end colour and moves a handle to the pressed point.
 * SetColorPanel fills arrayColor through CalcArrayColor, then copies it into the texture that
 * GetColorByPosition reads. Start paints it red, and the space key repaints it in a random opaque
 * colour.
 */
#include "dressup/ColorPanel.h"

#include <random>

#include "dressup/ColorCircle.h"
#include "platform/core/random.h"
#include "platform/device/input.h"

using namespace platform;

namespace {
constexpr int N = ColorPanel::TexPixelLength;
// a + (b − a) · f per channel; exact at f = 0 and f = 1.
Color Mix(Color a, Color b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
}  // namespace

void ColorPanel::Start() {
  arrayColor.assign(N * N, Color{});
  tex2d = Texture::Create(N, N, false);
  if (ri) ri->texture = tex2d;
  rt = node()->GetComponent<RectTransform>();
  SetColorPanel({1, 0, 0, 1});
}

void ColorPanel::Update() {
  if (!Input::GetKeyDown(KeyCode::Space)) return;
  std::uniform_real_distribution<float> unit(0, 1);
  std::mt19937& random = platform::Random();
  const float r = unit(random), g = unit(random), b = unit(random);
  SetColorPanel({r, g, b, 1});
}

void ColorPanel::OnPointerDown(PointerEventData& e) {
  Vec3 world;
  if (rt && circleRect &&
      RectTransformUtility::ScreenPointToWorldPointInRectangle(rt.get(), e.position, e.pressEventCamera,
                                                               world))
    circleRect->node()->position(world);
  // Runs even when the point could not be converted and the handle stayed put.
  if (circleRect)
    if (auto* circle = circleRect->node()->GetComponent<ColorCircle>()) circle->setShowColor();
}

void ColorPanel::SetColorPanel(Color end) {
  // CalcArrayColor writes by index without resizing, so the array must hold N * N entries first.
  if (arrayColor.size() != static_cast<std::size_t>(N * N)) arrayColor.assign(N * N, Color{});
  CalcArrayColor(end);
  if (!tex2d) tex2d = Texture::Create(N, N, false);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) tex2d->SetPixel(x, y, arrayColor[x * N + y]);
  tex2d->Apply();
}

void ColorPanel::CalcArrayColor(Color end) {
  const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
  for (int x = 0; x < N; ++x) {
    // Dividing by N - 1 makes the last column exactly the end colour. With red, x = 51 gives f =
    // 0.2 and a top of (1, 0.8, 0.8); at y = 51 that darkens to (0.2, 0.16, 0.16).
    const Color top = Mix(white, end, static_cast<float>(x) / (N - 1));
    for (int y = 0; y < N; ++y) arrayColor[x * N + y] = Mix(black, top, static_cast<float>(y) / (N - 1));
  }
}

Color ColorPanel::GetColorByPosition(Vec2 pos) const {
  // Fractions are cut off, so 12.9 reads pixel 12.
  return tex2d ? tex2d->GetPixel(static_cast<int>(pos.x), static_cast<int>(pos.y)) : Color{};
}
