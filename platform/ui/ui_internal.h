// Engine-internal helpers shared by the UI sources. Not for game code.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace platform {

// The canvas groups above a node, combined.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupsOf(const Node* n);
// Whether a canvas group on the node fades it (and so its subtree) out entirely.
bool HiddenByGroup(const Node& n);

// A white pixel for images without a sprite.
const std::shared_ptr<Texture>& WhiteTexture();

// Whether a node clips its subtree (a RectMask2D, or a scroll view's viewport).
bool ClipsChildren(const Node& n);

// Every canvas that draws on its own (root canvases and nested ones with overrideSorting), in the order
// they draw: lowest sorting order first, ties in hierarchy order.
std::vector<Canvas*> CanvasesInDrawOrder();

// A text rendered white into a texture (colour comes from the draw), with the fallback fonts.
struct TextBlock {
  std::shared_ptr<Texture> texture;  // none for empty text
  int width = 0, height = 0, lineHeight = 0, lines = 0, lastLineWidth = 0;
};
TextBlock RenderTextBlock(const std::string& text, const std::string& fontFile, int px, float wrapPx,
                          TextAnchor alignment, float lineSpacing = 1.0f);
// The lines RenderTextBlock would draw.
std::vector<std::string> WrapLines(const std::string& text, const std::string& fontFile, int px, float wrapPx);

// A press and release on target at a screen point, delivered as the event system delivers a tap whose
// topmost hit is target (the keyboard's Return).
void DeliverTap(Node* target, Vec2 screen);

// The caret of the focused input field is drawn by its text.
bool TextShowsCaret(const Text* text);

}  // namespace platform
