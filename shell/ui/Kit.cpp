/*
 * Builds the common parts of the screens: pill and icon buttons, tabs, fading panels, grids and
 * counters. Small builders feed larger ones: a tone gives Pill its colour and art name, Pill
 * dresses PillButton and PillTab, and Modal is FadeTween with a dim and a card added. The builders
 * add nodes under the parent they are given and return the part a caller needs next. They attach
 * no listeners and open nothing; that is left to the caller.
 */
#include "shell/ui/Kit.h"

#include "shell/ui/PanelFader.h"
#include "shell/ui/UiKit.h"

using namespace platform;

namespace ui_kit {

namespace {

// The name completes an art path, so Tone::Sky leads to "UI/Button/sky". Pink leaves the switch
// for the final return, which also covers a value outside the enum. There is no default case, so
// compilers that check enum switches can point here when a tone is added.
const char* ToneName(Tone tone) {
  switch (tone) {
    case Tone::Sky:
      return "sky";
    case Tone::Butter:
      return "butter";
    case Tone::Mint:
      return "mint";
    case Tone::Lilac:
      return "lilac";
    case Tone::Grey:
      return "grey";
    case Tone::Pink:
      break;
  }
  return "pink";
}

Node* PlacedBox(Node* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, bool centred) {
  return centred ? CentredBox(parent, name, anchor, pos, size) : Box(parent, name, anchor, pos, size);
}

// The inset from the edges an anchor names: none along a middle.
float Inset(float anchor) {
  // Offsets lead inward: an anchor of 1 gives -kEdge, 0 gives kEdge and 0.5 gives 0.
  return anchor >= 1 ? -style::space::kEdge : anchor <= 0 ? style::space::kEdge : 0;
}

}  // namespace

Color Face(Tone tone) {
  switch (tone) {
    case Tone::Sky:
      return style::kSky;
    case Tone::Butter:
      return style::kButter;
    case Tone::Mint:
      return style::kMint;
    case Tone::Lilac:
      return style::kLilac;
    case Tone::Grey:
      return style::kGrey;
    case Tone::Pink:
      break;
  }
  return style::kPink;
}

// White is the fallback, so a new tone with a pale face has to be listed here to get dark letters.
Color Lettering(Tone tone) {
  return tone == Tone::Grey || tone == Tone::Butter || tone == Tone::Mint ? style::kInk : style::kWhite;
}

std::shared_ptr<Sprite> Pill(Tone tone) {
  return ui_art::Or(std::string("UI/Button/") + ToneName(tone),
                    ui_art::Pill(Face(tone), style::radius::kPill));
}

Button* PillButton(Node* parent, const PillDef& def) {
  Node* n = PlacedBox(parent, def.name, def.anchor, def.pos, def.size, def.centred);
  AddImage(n, Pill(def.tone), style::kWhite, true);
  Button* button = AddButton(n);
  // The label keeps clear of the rounded ends; beside an icon, the icon keeps it off its end.
  const float ends = def.iconRoom > 0 ? 20 : 40;
  // A pill 340 by 128 without an icon gets a text box of 300 by 118. With an iconRoom of 60 the
  // box is 260 wide and its centre moves 30 to the right, leaving 70 free on the left and 10 on
  // the right. An empty label makes no "Text" child, so code that looks for one must pass words.
  if (!def.label.empty())
    BoldText(Box(n, "Text", {0.5f, 0.5f}, {def.iconRoom / 2, 4},
                 {def.size.x - ends - def.iconRoom, def.size.y - 10}),
             def.label, def.textSize, Lettering(def.tone))
        ->wrap = false;  // one line: a longer label shrinks
  HitArea(n);
  return button;
}

Button* IconButton(Node* parent, const IconDef& def) {
  Node* n = PlacedBox(parent, def.name, def.anchor, def.pos, def.size, def.centred);
  // Only the width, cut to a whole number, sets the size of the drawn icon; the height is not
  // passed on.
  AddImage(n, ui_art::Or("UI/Icon/" + def.art, ui_art::IconButton(def.glyph, int(def.size.x))));
  Button* button = AddButton(n);
  HitArea(n);
  return button;
}

// The anchor picks the corner and Inset turns it into an offset: {1, 1} moves the button by kEdge
// both left and down, into the card.
Button* CloseButton(Node* card, Vec2 anchor) {
  return IconButton(card, {.name = "Close",
                           .art = "close",
                           .glyph = ui_art::Glyph::Close,
                           .pos = {Inset(anchor.x), Inset(anchor.y)},
                           .anchor = anchor,
                           .size = style::kCloseSize});
}

Image* AddDim(Node* node, Color dim) {
  return AddImage(node, nullptr, dim);
}

// Leaves the panel hidden and passing touches through. Playing the tween forward fades it in to
// alpha 1, playing it backwards hides it again. The PanelFader is handed out through fader, which
// may be null, for callers that set its card or make it modal.
TweenAnimation* FadeTween(Node* panel, PanelFader** fader, float seconds) {
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* tween = panel->AddComponent<TweenAnimation>();
  tween->kind = TweenAnimation::Kind::Fade;
  tween->endValue = {1, 0, 0};
  tween->duration = seconds;
  tween->ease = Ease::OutQuad;
  auto* f = panel->AddComponent<PanelFader>();
  if (fader) *fader = f;
  return tween;
}

// The dim is added before the card, so the card is drawn over it. The panel comes back still
// hidden: the caller fills p.card and plays p.tween to show it.
Panel Modal(Node* parent, const ModalDef& def) {
  Panel p;
  p.root = Fill(parent, def.name);
  p.tween = FadeTween(p.root, &p.fader);
  AddDim(Fill(p.root, "Dim"), def.dim);
  p.card = Box(p.root, "Card", {0.5f, 0.5f}, {0, 0}, def.cardSize);
  // Drawn opaque: nothing of the screen beneath should show through an offer.
  AddImage(p.card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  p.fader->card = p.card;
  p.fader->modal = true;
  return p;
}

Toggle* PillTab(Node* row, ToggleGroup* group, const TabDef& def) {
  Node* tab = Box(row, def.name, {0.5f, 0.5f}, {def.x, 0}, def.size);
  AddImage(tab, Pill(def.off), style::kWhite, true);
  Image* onImage = AddImage(Fill(tab, "On"), Pill(def.on), style::kWhite, true);
  // The "On" pill covers the whole tab, so it must not catch the taps meant for the tab beneath
  // it.
  onImage->raycastTarget = false;
  // Added after "On" so that the words are drawn over it. Their colour follows the on tone and
  // stays the same while the tab is off, so both tones have to suit it.
  BoldText(Box(tab, "Text", {0.5f, 0.5f}, {0, 5}, {def.size.x - 20, def.size.y - 12}), def.label,
           style::text::kButton, Lettering(def.on))
      ->wrap = false;  // one line: a longer label shrinks
  auto* toggle = tab->AddComponent<Toggle>();
  toggle->graphic = onImage;
  HitArea(tab);
  toggle->group(group);
  return toggle;
}

GridLayoutGroup* Grid(Node* content, const GridDef& def) {
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = def.cell;
  // The padding array runs left, right, top, bottom.
  grid->spacing = def.spacing;
  grid->padding[0] = def.pad.left;
  grid->padding[1] = def.pad.right;
  grid->padding[2] = def.pad.top;
  grid->padding[3] = def.pad.bottom;
  // count is the number of rows when byRows is set and of columns otherwise: byRows with a count
  // of 1 makes one row that grows sideways.
  grid->constraint =
      def.byRows ? GridLayoutGroup::Constraint::FixedRowCount : GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = def.count;
  grid->fitContent = def.fitContent;
  return grid;
}

// Returns the "Num" label, not the pill, so the caller can write the amount into it; the icon's
// node goes out through iconNode, which may be null. Pill and icon are no raycast targets, so
// touches on them reach what lies behind.
Node* Counter(Node* parent, const std::string& name, Vec2 pos, std::shared_ptr<Sprite> icon,
              Node** iconNode) {
  constexpr Vec2 kPill{240, 92};
  Node* pill = CentredBox(parent, name, {0, 1}, pos, kPill);
  AddImage(pill, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true)
      ->raycastTarget = false;
  // At 108 the icon is taller than the 92 of the pill, so it stands out beyond its edge.
  Node* iconBox = CentredBox(pill, "Icon", {0, 0.5f}, {6, 2}, {108, 108});
  AddImage(iconBox, std::move(icon), style::kWhite)->raycastTarget = false;
  if (iconNode) *iconNode = iconBox;
  Node* label = CentredBox(pill, "Num", {0, 0.5f}, {148, 4}, {170, 86});
  BoldText(label, "0", style::text::kTitle, style::kInk, TextAnchor::MiddleCenter)->wrap = false;
  return label;
}

// The look is set on KeyboardFocus as a whole rather than on a single button, so one call serves
// them all.
void StyleFocusRing() {
  KeyboardFocus::SetRingLook(ui_art::Frame(style::kPinkDark, style::focus::kRadius, style::focus::kWidth),
                             style::kWhite, style::focus::kOutset);
}

}  // namespace ui_kit
