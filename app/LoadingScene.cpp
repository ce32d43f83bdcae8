#include "app/LoadingScene.h"

#include <cmath>
#include <string>

#include "app/FrameImage.h"
#include "app/LoadingBar.h"
#include "platform/io/i18n.h"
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

// Lettering with an outline: copies of the text in the outline's colour, moved a little every way,
// under the text itself.
void Outlined(Node* box, const std::string& text, int size, std::shared_ptr<Font> font, Color fill,
              Color outline, float width) {
  for (int i = 0; i < 12; ++i) {
    const float a = float(i) * 0.5235988f;
    Node* copy = CentredBox(box, "Outline", {0.5f, 0.5f}, {width * std::cos(a), width * std::sin(a)}, {900, 240});
    AddText(copy, text, size, outline, TextAnchor::MiddleCenter, true)->font = font;
  }
  AddText(Fill(box, "Face"), text, size, fill, TextAnchor::MiddleCenter, true)->font = font;
}

// The title: the art's ribbon and sparkles when the art is there, the name and the tagline over them.
// Returns whether the art was there.
bool Title(Node* title) {
  auto art = LoadSprite("UI/Loading/title");
  if (art) AddImage(title, art)->preserveAspect = true;
  auto rounded = Font::Load("Font/ComicNeue-Bold");
  if (!rounded) rounded = BoldFont();
  // The name is a name: the same in every language.
  Node* name = CentredBox(title, "Name", {0.5f, 0.5f}, {0, art ? 36.0f : 40.0f}, {900, 240});
  if (art)
    Outlined(name, "Lumoria", style::text::kHero, rounded, style::kPink, style::kInk, 9);
  else
    AddText(name, "Lumoria", style::text::kHero, style::kInk, TextAnchor::MiddleCenter, true);
  // On the ribbon when it is drawn, under the name otherwise.
  Node* tagline = CentredBox(title, "Tagline", {0.5f, 0.5f}, {0, art ? -146.0f : -110.0f}, {640, 60});
  Text* line = AddText(tagline, "dress up · decorate · dream", art ? style::text::kSmall : style::text::kLabel,
                       art ? style::kWhite : style::Shade(style::kPink, 0.15f), TextAnchor::MiddleCenter, true);
  line->font = rounded;
  line->wrap = false;
  return bool(art);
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
  // The ribbon and sparkles are art; the name and the tagline are texts over them.
  Title(title);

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
      AddText(label, i18n::Fill(i18n::Tr("Loading {percent}%"), {{"percent", "0"}}), style::text::kBody,
              style::kInk, TextAnchor::MiddleCenter, true);
  loading->fullWidth = 644;
}

}  // namespace app
