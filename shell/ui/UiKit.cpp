/*
 * Builds UI nodes for code-made scenes: the box functions create a child with a RectTransform, and
 * the Add functions put a picture, button or text on a node that already exists. Box and
 * CentredBox share PointBox and differ in the pivot they pass. Order matters for buttons: the
 * graphic goes on the node before AddButton and HitArea look for it.
 */
#include "shell/ui/UiKit.h"

#include <algorithm>

#include "platform/ui/translated.h"
#include "shell/ui/Style.h"

using namespace platform;

namespace ui_kit {

namespace {

// Both anchors sit on one point, so nothing stretches with the parent and sizeDelta is the node's
// full size.
Node* PointBox(Node* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  Node* n = parent->AddChild(name);
  auto* rt = n->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->pivot = pivot;
  rt->sizeDelta = size;
  rt->anchoredPosition(pos);
  return n;
}

}  // namespace

Node* Box(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  return PointBox(parent, name, anchor, anchor, pos, size);
}

Node* CentredBox(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
  return PointBox(parent, name, anchor, {0.5f, 0.5f}, pos, size);
}

// With the anchors on the parent's corners, sizeDelta is added to the parent's size. Left 10 and
// right 30 give a width 40 less and a centre moved by -10, so each edge lands on its own margin.
Node* Fill(Node* parent, const std::string& name, float left, float bottom, float right, float top) {
  Node* n = parent->AddChild(name);
  auto* rt = n->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {-(left + right), -(bottom + top)};
  rt->anchoredPosition({(left - right) / 2, (bottom - top) / 2});
  return n;
}

Image* AddImage(Node* node, std::shared_ptr<Sprite> sprite, Color color, bool sliced) {
  auto* image = node->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  if (sliced) image->type = Image::Type::Sliced;
  return image;
}

// Picks up the graphic already on the node as the one to tint, so add the image first.
Button* AddButton(Node* node) {
  auto* button = node->AddComponent<Button>();
  button->targetGraphic = node->GetComponent<Graphic>();
  button->pressedColor = style::kPressed;
  return button;
}

// Adds half the shortfall on each side: a 60 by 120 button with least 100 gets a slop of 20 across
// and 0 up and down. The size is read once, so call again after a resize.
void HitArea(Node* button, float least) {
  auto* rt = button->GetComponent<RectTransform>();
  auto* graphic = button->GetComponent<Graphic>();
  if (!rt || !graphic) return;
  const Rect r = rt->rect();
  graphic->hitSlop = {std::max(0.0f, (least - r.width) / 2), std::max(0.0f, (least - r.height) / 2)};
}

// Loaded on the first call and kept for the rest of the run; the default face stands in when the
// bold one can't be loaded.
std::shared_ptr<Font> BoldFont() {
  static std::shared_ptr<Font> bold = [] {
    auto f = Font::Load("Font/DejaVuSans-Bold");
    return f ? f : Font::Default();
  }();
  return bold;
}

Text* AddText(Node* node, const std::string& value, int size, Color color, TextAnchor alignment, bool bold) {
  auto* text = node->AddComponent<Text>();
  // The text is the English of the code: shown in the player's language, and again after a switch.
  ShowTranslated(text, value);
  text->fontSize = size;
  text->color = color;
  text->alignment = alignment;
  // Lets taps through to the button under the text.
  text->raycastTarget = false;
  // Its rect is its plate: a long word or a long language wraps, then shrinks, and never spills.
  text->shrinkToFit = true;
  if (bold) text->font = BoldFont();
  return text;
}

Text* BoldText(Node* node, const std::string& value, int size, Color color, TextAnchor alignment) {
  return AddText(node, value, size, color, alignment, true);
}

Text* Label(Node* node, const std::string& value, int size, Color color, bool bold) {
  Node* n = Fill(node, "Text");
  return AddText(n, value, size, color, TextAnchor::MiddleCenter, bold);
}

}  // namespace ui_kit
