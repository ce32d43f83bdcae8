#include "app/LoadingScene.h"

#include <cmath>
#include <string>

#include "app/FrameImage.h"
#include "app/LoadingBar.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

using namespace platform;
using namespace ui_kit;

namespace app {
namespace {

// A twinkling star, drawn when the animation frames are not among the resources.
std::shared_ptr<Sprite> StarFrame(int i) {
  const int s = 240;
  Picture p(s, s);
  const float c = s / 2.0f, phase = i / static_cast<float>(kLoadingFrames) * 6.2831853f;
  const float outer = 84 + 14 * std::sin(phase), inner = outer * 0.42f, turn = phase * 0.25f;
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) {
      float dx = x + 0.5f - c, dy = y + 0.5f - c, r = std::hypot(dx, dy);
      float a = std::atan2(dy, dx) + turn;
      float k = std::fmod(std::fabs(a) + 6.2831853f, 1.2566371f) / 1.2566371f;  // five points
      float edge = inner + (outer - inner) * std::fabs(1 - 2 * k);
      float cover = std::clamp(edge - r + 0.5f, 0.0f, 1.0f);
      float glow = std::clamp(1 - r / (outer + 30), 0.0f, 1.0f) * 0.35f;
      Color star = style::kButter, halo{1, 1, 1, glow};
      Color out = cover > 0 ? Color{star.r, star.g, star.b, cover + (1 - cover) * glow} : halo;
      p.SetPixel(x, y, out);
    }
  return Sprite::Create(Texture::FromPicture(p), {0, 0, float(s), float(s)}, {0.5f, 0.5f}, 100, "star");
}

}  // namespace

void BuildLoadingScene(Scene& scene) {
  Node* cameraNode = scene.CreateRoot("Main Camera");
  cameraNode->tag("MainCamera");
  cameraNode->localPosition({0, 0, -10});
  cameraNode->AddComponent<Camera>()->backgroundColor = style::kCream;

  Node* canvas = scene.CreateRoot("Canvas");
  canvas->AddComponent<Canvas>();
  // Pink at the top to sky at the bottom, a little deeper than the dress-up screen's.
  constexpr Color kWashTop{1.0f, 0.86f, 0.91f, 1}, kWashBottom{0.80f, 0.90f, 1.0f, 1};
  AddImage(Fill(canvas, "Background"), ui_art::Or("UI/Loading/bg", ui_art::Wash(kWashTop, kWashBottom)));

  Node* title = Box(canvas, "Title", {0.5f, 0.5f}, {0, 380}, {900, 600});
  if (auto art = LoadSprite("UI/Loading/title")) {
    Image* image = AddImage(title, art);
    image->preserveAspect = true;
  } else {
    Node* name = Box(title, "Name", {0.5f, 0.5f}, {0, 40}, {900, 220});
    AddText(name, "Lumoria", style::text::kHero, style::kInk, TextAnchor::MiddleCenter, true);
    Node* tagline = Box(title, "Tagline", {0.5f, 0.5f}, {0, -110}, {900, 80});
    AddText(tagline, "dress up · decorate · dream", style::text::kLabel, style::Shade(style::kPink, 0.15f));
  }

  Node* anim = Box(canvas, "Animation", {0.5f, 0.5f}, {0, -180}, {300, 300});
  auto* frames = anim->AddComponent<FrameImage>();
  for (int i = 1; i <= kLoadingFrames; ++i) {
    std::string path = "UI/Loading/frame" + std::to_string(i - 1);
    auto sprite = LoadSprite(path);
    frames->sprites.push_back(sprite ? sprite : StarFrame(i - 1));
  }
  frames->image = AddImage(anim, frames->sprites.front());
  frames->image->preserveAspect = true;

  Node* bar = Box(canvas, "Progress", {0.5f, 0}, {0, 300}, {660, 56});
  AddImage(bar, ui_art::Or("UI/Loading/bar_track", ui_art::Pill(style::kWhite, style::radius::kCell)),
           style::kWhite, true);
  Node* fill = Box(bar, "Fill", {0, 0.5f}, {8, 2}, {0, 40});
  AddImage(fill, ui_art::Or("UI/Loading/bar_fill", ui_art::Pill(style::kPink, style::radius::kCell)),
           style::kWhite, true);
  Node* label = Box(canvas, "Label", {0.5f, 0}, {0, 380}, {660, 60});
  auto* loading = bar->AddComponent<LoadingBar>();
  loading->fill = fill->GetComponent<RectTransform>();
  loading->label =
      AddText(label, "Loading 0%", style::text::kBody, style::kInk, TextAnchor::MiddleCenter, true);
  loading->fullWidth = 644;
}

}  // namespace app
