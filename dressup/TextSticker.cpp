#include "dressup/TextSticker.h"

#include "dressup/FontButton.h"
#include "dressup/FontItem.h"
#include "platform/io/i18n.h"
#include "platform/ui/physics.h"
#include "platform/ui/ui.h"
#include "shell/screen/AssetsManager.h"
#include "shell/pieces/RoomItem.h"
#include "shell/pieces/SelectionFrame.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace dressup {
namespace {

// Fields not set here keep the record's defaults; the icon is the same for each style.
FontJsonObejct Style(std::int16_t type, const char* font, float x, float y, float zRot, const char* text) {
  FontJsonObejct s;
  s.FontType = type;
  s.iconName = "UI/Tab/font";
  s.fontName = font;
  s.xPos = x;
  s.yPos = y;
  s.zRot = zRot;
  s.saveText = text;
  return s;
}

// Between the character's layers and the selection frames, under the panels.
constexpr int kStickerOrder = 9000;
constexpr Color kStickerInk{0.88f, 0.32f, 0.49f, 1};
// The sticker's own lettering: part of what the player places, not of the interface.
constexpr int kStickerTextSize = 72;

}  // namespace

const std::vector<FontJsonObejct>& StickerStyles() {
  static const std::vector<FontJsonObejct> styles = {
      Style(1, "ComicNeue-Bold", 0.0f, 5.0f, 0, N_("Hello!")),
      Style(2, "ComicNeue-Italic", -1.5f, 4.5f, 8, N_("So cute~")),
      Style(3, "LiberationSerif-BoldItalic", 1.5f, 4.5f, -6, N_("Once upon a time")),
      Style(4, "LiberationSans-Bold", 0.0f, 4.0f, 0, N_("OOTD")),
      Style(5, "DejaVuSerif-BoldItalic", -1.0f, 5.5f, 12, N_("Shine bright")),
      Style(6, "LiberationSans-BoldItalic", 1.0f, 5.5f, -10, N_("Let's go!")),
      Style(7, "ComicNeue-Light", 0.0f, 3.5f, 4, N_("Sweet dreams")),
  };
  return styles;
}

TextSticker BuildTextSticker(Scene& scene, Node* styles) {
  TextSticker out;
  out.canvas = scene.CreateRoot("StickerCanvas");
  out.canvas->AddComponent<Canvas>()->sortingOrder = kStickerOrder;
  // The text is part of what she made: photos keep it.
  out.canvas->AddComponent<InPictures>();
  Node* textNode = Box(out.canvas, "StickerText", {0.5f, 0.5f}, {0, 0}, {400, 120});
  Text* text = AddText(textNode, "", kStickerTextSize, kStickerInk, TextAnchor::MiddleCenter, true);
  text->wrap = false;
  text->shrinkToFit = false;    // her words set the sticker's size, not the other way round
  text->raycastTarget = false;  // taps go to the sticker's collider
  auto* field = textNode->AddComponent<InputField>();
  field->textComponent = text;
  field->characterLimit = 30;

  // The sticker's own place is (1, 6) in this space: beside her knees, where it hides no face.
  Node* space = scene.CreateRoot("StickerSpace");
  space->localPosition({0.6f, -7.4f, 0});
  Node* sticker = space->AddChild("Sticker");
  out.sticker = space;
  auto* font = sticker->AddComponent<FontItem>();
  auto* box = sticker->AddComponent<BoxCollider>();
  auto* item = sticker->AddComponent<RoomItem>();
  item->selectsItselfOnStart = false;
  Node* content = sticker->AddChild("Content");
  FrameDef frame;
  frame.corners[0] = CornerAction::Delete;
  frame.corners[1] = CornerAction::Turn;
  frame.corners[2] = CornerAction::None;
  frame.corners[3] = CornerAction::Scale;
  BuildSelectionFrame(*content, *item, frame);
  font->fontText = text;
  font->inputField = field;
  font->textNode = textNode;
  sticker->localScale({0.8f, 0.8f, 1});
  // Hidden until a style is chosen.
  content->SetActive(false);
  textNode->SetActive(false);
  box->enabled(false);

  for (const FontJsonObejct& style : StickerStyles()) {
    Node* cell = Box(styles, "Style" + std::to_string(style.FontType), {0, 1}, {0, 0}, {220, 220});
    AddImage(cell, ui_art::Or("UI/Cell/frame", ui_art::Panel(style::kWhite, style::radius::kCell)),
             style::kWhite, true);
    AddButton(cell);
    Node* label = Fill(cell, "Label", 12, 12, 12, 12);
    label->localEulerAngles({0, 0, style.zRot});
    Text* preview = AddText(label, style.saveText.value_or(""), style::text::kLabel, kStickerInk,
                            TextAnchor::MiddleCenter, true);
    preview->font = AssetsManager::Instance().GetFontByName(style.fontName.value_or(""));
    preview->raycastTarget = false;
    cell->AddComponent<FontButton>()->myFontJsonObejct = style;
  }
  return out;
}

}  // namespace dressup
