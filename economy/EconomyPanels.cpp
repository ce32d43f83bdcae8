/*
 * Assembles the economy screens' shared pieces from UI kit boxes, with a colour name choosing both
 * a picture and its lettering. ModalPanel fills its parent with a root, has FadeTween make it
 * fade, then lays a dim sheet and a card over it and hands the card to the fader. Ribbon and
 * PillButton dress such a card, and CloseAction ties a button to the tween ModalPanel returned.
 */
#include "economy/EconomyPanels.h"

#include <map>

#include "shell/screen/ReturnButton.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "economy/EconomyArt.h"
#include "shell/ui/PanelFader.h"

using namespace platform;
using namespace ui_kit;

namespace economy::ui {

namespace {

Color Face(const std::string& colour) {
  static const std::map<std::string, Color> faces{
      {"butter", ui_art::kButter}, {"grey", {0.82f, 0.79f, 0.86f, 1}},
      {"lilac", ui_art::kLilac},   {"mint", ui_art::kMint},
      {"pink", ui_art::kPink},     {"sky", ui_art::kSky}};
  auto face = faces.find(colour);
  // An unknown name falls back to the pink face, and Lettering gives it white text to match.
  return face != faces.end() ? face->second : ui_art::kPink;
}

// White reads poorly on the pale faces; those carry ink lettering instead.
Color Lettering(const std::string& colour) {
  return colour == "grey" || colour == "butter" || colour == "mint" ? art::kInk : art::kWhite;
}

}  // namespace

std::shared_ptr<Sprite> Pill(const std::string& colour) {
  return ui_art::Or("UI/Button/" + colour, ui_art::Pill(Face(colour), 48));
}

Button* PillButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& colour,
                   const std::string& text, int fontSize) {
  Node* n = Box(parent, name, {0.5f, 0.5f}, pos, size);
  AddImage(n, Pill(colour), art::kWhite, true);
  auto* button = n->AddComponent<Button>();
  // With an empty text no "Text" node exists to be found later. Otherwise a 400 x 120 button gets
  // a 360 x 110 label.
  if (!text.empty())
    BoldText(Box(n, "Text", {0.5f, 0.5f}, {0, 4}, {size.x - 40, size.y - 10}), text, fontSize,
             Lettering(colour));
  return button;
}

TweenAnimation* FadeTween(Node* panel, PanelFader** fader) {
  auto* group = panel->AddComponent<CanvasGroup>();
  // Starts invisible and deaf to taps, so a panel just built doesn't block the screen beneath it.
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* tween = panel->AddComponent<TweenAnimation>();
  tween->kind = TweenAnimation::Kind::Fade;
  tween->endValue = {1, 0, 0};
  tween->duration = 0.22f;
  tween->ease = Ease::OutQuad;
  auto* f = panel->AddComponent<PanelFader>();
  if (fader) *fader = f;
  return tween;
}

Panel ModalPanel(Node* parent, const std::string& name, Vec2 cardSize) {
  Panel p;
  p.root = Fill(parent, name);
  p.tween = FadeTween(p.root, &p.fader);
  AddImage(Fill(p.root, "Dim"), nullptr, Color{0.20f, 0.12f, 0.28f, 0.55f});
  p.card = Box(p.root, "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
  // Drawn opaque: nothing of the screen beneath should show through an offer.
  AddImage(p.card, ui_art::Panel(art::kWhite, 40), art::kWhite, true);
  p.fader->card = p.card;
  // While a modal panel shows, OpenShopButton::OpenShop refuses to open the shop.
  p.fader->modal = true;
  return p;
}

Node* Ribbon(Node* card, const std::string& text, const std::string& colour, float cardHeight) {
  // Centred 10 below the card's top edge: on a card 900 high the centre is at 440, so the ribbon
  // spans 380 to 500 and sticks out 50 above the card.
  Node* ribbon = Box(card, "Ribbon", {0.5f, 0.5f}, {0, cardHeight / 2 - 10}, {560, 120});
  AddImage(ribbon, art::Banner(560, 120, Face(colour)), art::kWhite)->raycastTarget = false;
  BoldText(Box(ribbon, "Text", {0.5f, 0.5f}, {0, 4}, {520, 100}), text, 56, Lettering(colour));
  return ribbon;
}

// Only wires the tween; whoever opens the panel must still call Register to put this action on the
// back-key stack.
ReturnButton* CloseAction(Node* buttonNode, TweenAnimation* panelTween) {
  auto* back = buttonNode->AddComponent<ReturnButton>();
  back->doBack1 = panelTween;
  return back;
}

}  // namespace economy::ui
