#include "dressup/DressupScreen.h"

#include <map>
#include <memory>
#include <random>
#include <string>

#include "data/ConstNumber.h"
#include "data/EventManager.h"
#include "data/JsonText.h"
#include "dressup/BodyColorCtr.h"
#include "dressup/BodyItem.h"
#include "dressup/ClearDressup.h"
#include "dressup/ChallengeCard.h"
#include "dressup/ColorManager.h"
#include "dressup/DressupTemplates.h"
#include "dressup/Favourites.h"
#include "dressup/GridMarks.h"
#include "dressup/TryOn.h"
#include "dressup/InitColor.h"
#include "dressup/MyColor.h"
#include "dressup/OutfitHistory.h"
#include "dressup/PaletteBack.h"
#include "dressup/ScrollItem.h"
#include "dressup/SelectButton.h"
#include "dressup/Surprise.h"
#include "dressup/TextSticker.h"
#include "dressup/ToolColumn.h"
#include "platform/core/random.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ResetBody.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SelectBGctr.h"
#include "shell/screen/Tools.h"
#include "shell/ui/ButtonSpriteChange.h"
#include "shell/ui/ItemPanel.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace dressup {
namespace {

constexpr TabInfo kTabs[] = {
    {0, N_("Body"), "body"},         {1, N_("Face"), "face"},
    {2, N_("Fringe"), "fringe"},     {6, N_("Back hair"), "backhair"},
    {8, N_("Tops"), "top"},          {5, N_("Skirts"), "skirt"},
    {9, N_("Trousers"), "trousers"}, {10, N_("Coats"), "coat"},
    {11, N_("Socks"), "socks"},      {12, N_("Shoes"), "shoes"},
    {13, N_("Bags"), "bag"},         {7, N_("Face deco"), "facedeco"},
    {14, N_("Extras"), "accessory"}, {3, N_("Backdrops"), "background"},
    {-2, N_("Text"), "font"},
    // Last, where the row ends: the player's own pick across every category.
    {static_cast<int>(kFavourites), N_("Favourites"), "favourites"},
};

// The tool buttons (top-right corners, canvas pixels) at home and while she stands aside, and how far
// she moves aside for the hair palette.
constexpr Vec2 kResetHome{-60, -230}, kClearHome{-60, -390};
constexpr Vec2 kResetAside{-60, -822}, kClearAside{-60, -972};
constexpr float kPaletteSlide = 250;
// The hair palette: its size, and its centre's height above the screen's middle.
// Three swatches a row, a finger apart (style::kMinHit from centre to centre).
constexpr Vec2 kSwatch{88, 88};
constexpr float kSwatchGap = style::kMinHit - kSwatch.x;
constexpr float kSwatchPad = kSwatchGap / 2;
constexpr Vec2 kPaletteSize{3 * kSwatch.x + 2 * kSwatchGap + 2 * kSwatchPad + 20, 640};
constexpr float kPaletteY = 84;

// What she wears before the player touches anything.
constexpr int kDefaultSkinID = 101;
constexpr int kDefaultFaceID = 111;

// Catalogue values the scene gives the fixed layers before anything is worn: copies, until the catalogue
// loading hands each layer the store's shared record (AdoptSharedRecord).
std::map<int, BodyJsonObjectPtr> SceneRecords() {
  std::map<int, BodyJsonObjectPtr> out;
  auto text = Resources::LoadText("total_dressup");
  if (!text) return out;
  try {
    for (auto& r : RecordsFromLines<BodyJsonObject>(SplitLines(*text))) out[r->dressupID] = r;
  } catch (const std::exception& e) {
    LogError() << "the dress-up catalogue does not read: " << e.what();
  }
  return out;
}

BodyJsonObjectPtr SceneRecord(std::map<int, BodyJsonObjectPtr>& records, int id, BigEquipTypeID type,
                              int slot, int order) {
  if (auto it = records.find(id); it != records.end()) return std::make_shared<BodyJsonObject>(*it->second);
  auto r = std::make_shared<BodyJsonObject>();
  r->dressupID = static_cast<std::int16_t>(id);
  r->BigEquipTypeID = type;
  r->SmallEquipType = static_cast<std::int16_t>(slot);
  r->layerIndex01 = static_cast<std::int16_t>(order);
  r->colorId = ConstNumber::DefaultColor;
  return r;
}

// One fixed layer: base renderer, BodyItem, and for the tintable ones the tint and outline overlays with
// their colour controller.
void FixedLayer(Node* character, const char* name, const BodyJsonObjectPtr& record, bool tintable) {
  Node* layer = character->AddChild(name);
  auto* renderer = layer->AddComponent<SpriteRenderer>();
  renderer->sprite = AssetsManager::Instance().GetBodySprite(*record);
  renderer->sortingOrder = record->layerIndex01;
  renderer->color = {record->colorR, record->colorG, record->colorB, 1};
  layer->AddComponent<BodyItem>()->myJsonObject = record;
  if (!tintable) return;
  layer->AddChild("white")->AddComponent<SpriteRenderer>();
  layer->AddChild("line")->AddComponent<SpriteRenderer>();
  layer->AddComponent<BodyColorCtr>();
}

Node* Character(Scene& scene) {
  // The stage maps canvas-sized pixels to world units, so positions below read as reference pixels.
  Node* stage = scene.CreateRoot("Stage");
  stage->localScale({0.01f, 0.01f, 1});
  return BuildCharacter(stage);
}

}  // namespace

Node* BuildCharacter(Node* stage) {
  auto records = SceneRecords();
  Node* body = stage->AddChild("Body");
  body->localPosition({0, 250, 0});
  body->localScale({80, 80, 1});
  // Her own skin sits on the character node, under every layer: a worn skin tone is a layer like any
  // other, and taking everything off brings back this one rather than leaving nobody there.
  auto skin = SceneRecord(records, kDefaultSkinID, BigEquipTypeID::身体, 1, 100);
  auto* base = body->AddComponent<SpriteRenderer>();
  base->sprite = AssetsManager::Instance().GetBodySprite(*skin);
  base->sortingOrder = skin->layerIndex01 - 1;
  // The four fixed layers: her face, so that clearing never leaves her faceless, and the three
  // tintable ones.
  FixedLayer(body, "face", SceneRecord(records, kDefaultFaceID, BigEquipTypeID::五官, 2, 120), false);
  FixedLayer(body, "backHair",
             SceneRecord(records, ConstNumber::DefaultBackHairID, BigEquipTypeID::后头发, 4, 10), true);
  FixedLayer(body, "FrontHair",
             SceneRecord(records, ConstNumber::DefaultFrontHairID, BigEquipTypeID::刘海, 3, 400), true);
  FixedLayer(body, "clothes", SceneRecord(records, ConstNumber::transparencyID, BigEquipTypeID::外套, 8, 300),
             true);
  return body;
}

namespace {

// The body colour reset: a hidden button that takes the tint off both hair layers, pressed shortly
// after start and before a suit is worn, so a suit shows its hair as it was drawn.
void BodyColorReset(Node* canvas) {
  Node* holder = canvas->AddChild("BodyColorReset");
  holder->AddComponent<RectTransform>();
  Node* button = holder->AddChild("ResetHairTint");
  button->AddComponent<RectTransform>();
  button->AddComponent<Button>()->onClick.AddListener([] {
    EventManager::Instance().BodyColorChange(BigEquipTypeID::刘海, ConstNumber::DefaultColor, false);
    EventManager::Instance().BodyColorChange(BigEquipTypeID::后头发, ConstNumber::DefaultColor, false);
  });
  holder->AddComponent<InitColor>();
}

// A scrolling grid panel for one category; hidden until its tab is chosen.
Node* CategoryPanel(Node* area, BigEquipTypeID type) {
  Node* panel = Fill(area, "Panel_" + std::to_string(static_cast<int>(type)));
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  AddImage(panel, nullptr, style::kClear);  // takes the drags between cells
  Node* content = Box(panel, "Content", {0.5f, 1}, {0, 0}, {1080, 100});
  // Four cells centred on the reference width.
  Grid(content, {.cell = {kCellSize, kCellSize},
                 .pad = {.left = 64, .right = 64, .top = 16, .bottom = 40},
                 .count = 4});
  auto* scroll = panel->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  scroll->vertical = true;
  auto* item = panel->AddComponent<ScrollItem>();
  item->myEquipType = type;
  item->targetParent = content;
  return content;
}

void NonePanel(Node* area) {
  Node* panel = Fill(area, "Panel_None");
  panel->AddComponent<CanvasGroup>();
  auto* item = panel->AddComponent<ScrollItem>();
  item->myEquipType = BigEquipTypeID::None;
  item->targetParent = panel;
  Node* card = Box(panel, "Hint", {0.5f, 0.5f}, {0, 20}, {860, 220});
  AddImage(card, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCard)),
           style::kWhite, true);
  Node* title = Box(card, "Title", {0.5f, 1}, {0, -40}, {800, 70});
  AddText(title, "Let's play dress-up!", style::text::kButton, style::kInk, TextAnchor::MiddleCenter, true);
  Node* line = Box(card, "Line", {0.5f, 0}, {0, 40}, {800, 70});
  AddText(line, "Pick a category above to start", style::text::kBody, style::kSoftInk);
}

std::shared_ptr<Sprite> TabIcon(const TabInfo& tab) {
  if (auto icon = LoadSprite(std::string("UI/Tab/") + tab.art)) return icon;
  const int category = tab.category;
  if (category == static_cast<int>(kFavourites)) return ui_art::HeartBadge(120, style::kInk, false);
  // The category's first item stands in for its icon.
  auto text = Resources::LoadText("total_dressup");
  if (!text) return nullptr;
  const std::string key = "\"BigEquipTypeID\":" + std::to_string(category) + ",";
  for (auto& line : SplitLines(*text)) {
    if (line.find(key) == std::string::npos || line.find("\"isShowStore\":0") != std::string::npos) continue;
    auto id = line.find("\"dressupID\":");
    if (id == std::string::npos) continue;
    int value = std::atoi(line.c_str() + id + 12);
    if (value == ConstNumber::transparencyID) continue;
    return LoadSprite(std::string(AssetsManager::kDressupPath) + std::to_string(value) + "thumb");
  }
  return nullptr;
}

void Tabs(Node* row) {
  for (const TabInfo& tab : kTabs) {
    Node* button = TabSlot(row, std::to_string(tab.category), TabIcon(tab), tab.label);
    if (tab.category == 2 || tab.category == 6)
      button->GetComponent<Button>()->onClick.AddListener([] {
        if (PlayerManager::Instance) PlayerManager::Instance->SetColorBodyPos();
      });
    button->AddComponent<SelectButton>()->myEquipType = static_cast<BigEquipTypeID>(tab.category);
  }
}

// The hair palette on the left; slides in for the hair tabs. It stands below the left tool column (the
// back key, the shop and the calendar reach down to 530 px from the top) and above the item panel, three
// swatches wide so four rows show the first twelve colours.
TweenAnimation* Palette(Node* canvas, ResetBody* reset) {
  Node* panel = Box(canvas, "ColorPanel", {0, 0.5f}, {-kPaletteSize.x - 20, kPaletteY}, kPaletteSize);
  // Opaque: the backdrop must not show through the swatches.
  AddImage(panel, ui_art::Or("UI/Panel/white", ui_art::Panel(style::kWhite, style::radius::kCard)),
           style::kWhite, true);
  auto* tween = panel->AddComponent<TweenAnimation>();
  // The anchored position, not the local one: a palette opened before the canvas has laid it out would
  // otherwise start from the middle of the screen.
  tween->kind = TweenAnimation::Kind::AnchorPos;
  tween->isRelative = true;
  tween->endValue = {kPaletteSize.x + 20 + 56, 0, 0};  // rests 56 px in from the edge
  tween->duration = style::motion::kSlide;
  tween->ease = Ease::OutBack;

  Node* title = Box(panel, "Title", {0.5f, 1}, {0, -28}, {kPaletteSize.x - 16, 60});
  Text* titleText =
      AddText(title, "Hair colour", style::text::kSmall, style::kInk, TextAnchor::MiddleCenter, true);

  Node* view = Fill(panel, "Swatches", 10, 130, 10, 100);
  AddImage(view, nullptr, style::kClear);
  Node* content = Box(view, "Content", {0.5f, 1}, {0, 0}, {kPaletteSize.x - 20, 100});
  Grid(content, {.cell = kSwatch,
                 .spacing = {kSwatchGap, kSwatchGap},
                 .pad = {.left = kSwatchPad, .right = kSwatchPad, .top = kSwatchPad, .bottom = kSwatchPad},
                 .count = 3});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  auto* swatches = content->AddComponent<MyColor>();
  swatches->sprite = ui_art::Or("UI/Icon/notint", ui_art::NoTint(68));
  swatches->title = titleText;

  // At the foot of the narrow panel, where the title leaves no corner free.
  auto* back = CloseButton(panel, {0.5f, 0})->node()->AddComponent<ReturnButton>();
  back->doBack1 = tween;
  back->resetBody = reset;

  auto* door = panel->AddComponent<PaletteBack>();
  door->panel = tween;
  door->close = back;
  return tween;
}

// Above the item panel's left shoulder, clear of her feet and moving with the panel when it folds:
// "Surprise me", and undo and redo above it. While she stands aside for the hair palette, which
// covers this corner, the arrows step out beside the palette so a tint can still be taken back, and
// "Surprise me" fades away under it.
constexpr float kBesidePalette = 56 + kPaletteSize.x + 20;
// The right shoulder's buttons (from the panel's top-right corner).
constexpr Vec2 kChallengeHome{-200, 310}, kClothColourHome{-350, 150}, kChallengeAside{-488, 150},
    kClothColourAside{-348, 150};
constexpr Vec2 kUndoHome{40, 330}, kRedoHome{188, 330}, kUndoAside{kBesidePalette, 330},
    kRedoAside{kBesidePalette + 148, 330};

void OutfitTools(Node* panel, Node* character) {
  constexpr float kSparkle = 104;
  Button* surpriseButton = PillButton(panel, {.name = "Surprise",
                                              .label = N_("Surprise me"),
                                              .pos = {40, 170},
                                              .size = {400, 124},
                                              .anchor = {0, 1},
                                              .textSize = style::text::kLabel,
                                              .iconRoom = kSparkle});
  Node* surprise = surpriseButton->node();
  // One line: the pill beside the sparkle has just the room for it.
  surprise->Find("Text")->GetComponent<Text>()->wrap = false;
  Node* sparkle = Box(surprise, "Icon", {0, 0.5f}, {6, 4}, {kSparkle, 112});
  Image* sparkleImage = AddImage(
      sparkle, ui_art::Or("UI/Icon/surprise", ui_art::IconButton(ui_art::Glyph::Sparkle, int(kSparkle))));
  sparkleImage->raycastTarget = false;
  surpriseButton->onClick.AddListener([] { SurpriseMe(platform::Random()); });

  auto arrow = [&](const char* name, Vec2 home, ui_art::Glyph glyph, const char* art) {
    return IconButton(panel, {.name = name, .art = art, .glyph = glyph, .pos = home});
  };
  Button* undo = arrow("Undo", kUndoHome, ui_art::Glyph::Undo, "undo");
  Button* redo = arrow("Redo", kRedoHome, ui_art::Glyph::Redo, "redo");
  auto* column = panel->AddComponent<ToolColumn>();
  column->body = character;
  column->clearUntil = 0;
  column->slide = kPaletteSlide;
  column->entries = {{undo->node()->GetComponent<RectTransform>(), kUndoHome, kUndoAside},
                     {redo->node()->GetComponent<RectTransform>(), kRedoHome, kRedoAside}};
  column->fades = {surprise->AddComponent<CanvasGroup>()};

  auto* history = panel->AddComponent<OutfitHistory>();
  history->character = character;
  history->undoButton = undo;
  history->redoButton = redo;
  history->surpriseButton = surpriseButton;
}

}  // namespace

const TabInfo* Tabs(int& count) {
  count = static_cast<int>(std::size(kTabs));
  return kTabs;
}

DressupScreen BuildDressupScreen(Scene& scene, Node* bgCanvas, Node* canvas) {
  DressupScreen out;
  // Background, behind everything.
  Node* bg = Fill(bgCanvas, "BodyBG");
  // Blush at the top to sky at the bottom, until a backdrop is picked.
  constexpr Color kWashTop{1.0f, 0.93f, 0.95f, 1}, kWashBottom{0.86f, 0.93f, 1.0f, 1};
  auto defaultBg = ui_art::Or("UI/Dressup/bg", ui_art::Wash(kWashTop, kWashBottom));
  Image* bgImage = AddImage(bg, defaultBg);
  bgImage->raycastTarget = false;
  auto* bgCtr = bg->AddComponent<BGCtr>();
  bgCtr->bodyBgSprite = bgImage;
  bgCtr->DefaultBodyBGSprite = defaultBg;

  out.character = Character(scene);

  // Tool column, top right, under the music switch that the app shell adds: reset, clear. While she
  // stands aside for the hair palette her hair reaches under this column, so it moves down beside her
  // legs, below her hands and above the fold button.
  Node* reset = IconButton(canvas, {.name = "Reset",
                                    .art = "reset",
                                    .glyph = ui_art::Glyph::Reset,
                                    .pos = kResetHome,
                                    .anchor = {1, 1}})
                    ->node();
  out.reset = reset->AddComponent<ResetBody>();
  out.reset->Body = out.character;
  Node* clear = IconButton(canvas, {.name = "Clear",
                                    .art = "clear",
                                    .glyph = ui_art::Glyph::Clear,
                                    .pos = kClearHome,
                                    .anchor = {1, 1}})
                    ->node();
  clear->AddComponent<ClearDressup>();
  auto* column = canvas->AddComponent<ToolColumn>();
  column->body = out.character;
  column->slide = kPaletteSlide;
  column->entries = {{reset->GetComponent<RectTransform>(), kResetHome, kResetAside},
                     {clear->GetComponent<RectTransform>(), kClearHome, kClearAside}};

  // Item panel along the bottom, foldable.
  ItemPanel items = BuildItemPanel(canvas, {760, 500, "poston"});
  Node* panel = items.panel;
  items.folder->bodyPos = out.character;
  Tabs(items.tabs);
  OutfitTools(panel, out.character);
  // The grids stop short of the screen's lower edge (the panel reaches 40 px below it).
  Node* area = Fill(panel, "Grids", 0, 88, 0, 224);
  NonePanel(area);
  Node* styles = nullptr;
  for (const TabInfo& tab : kTabs) {
    if (tab.category == static_cast<int>(kFavourites)) {
      BuildFavouritesPanel(area);
      continue;
    }
    Node* grid = CategoryPanel(area, static_cast<BigEquipTypeID>(tab.category));
    if (tab.category == static_cast<int>(BigEquipTypeID::字体)) styles = grid;
  }
  auto* marks = panel->AddComponent<GridMarks>();
  marks->character = out.character;
  marks->folder = items.folder;
  marks->buyPill = BuildTryOnBuy(panel);
  TextSticker sticker = BuildTextSticker(scene, styles);
  BodyColorReset(canvas);
  SelectBGctr::AddTo(panel);

  out.palette = Palette(canvas, out.reset);
  auto* colours = canvas->AddComponent<ColorManager>();
  // Above the item panel's right shoulder, right of her feet and left of the photo buttons and the fold
  // button: the palette button of tops, skirts and trousers, and the daily challenge. While she stands
  // aside they wait between her and the palette.
  Button* clothColour = IconButton(panel, {.name = "ClothColour",
                                           .art = "palette",
                                           .glyph = ui_art::Glyph::Sparkle,
                                           .pos = kClothColourHome,
                                           .anchor = {1, 1}});
  clothColour->onClick.AddListener([] {
    if (ColorManager::_instance) ColorManager::_instance->OpenClothPalette();
  });
  colours->clothButton = clothColour->node();
  clothColour->node()->SetActive(false);
  Button* challenge = ChallengeButton(panel, kChallengeHome);
  out.challenge = challenge;
  auto* shoulder = panel->AddComponent<ToolColumn>();
  shoulder->body = out.character;
  shoulder->clearUntil = 0;
  shoulder->slide = kPaletteSlide;
  shoulder->entries = {
      {clothColour->node()->GetComponent<RectTransform>(), kClothColourHome, kClothColourAside},
      {challenge->node()->GetComponent<RectTransform>(), kChallengeHome, kChallengeAside}};
  BuildTryOnQuestion(canvas);
  out.nodes = {bg, out.character->parent(), reset, clear, panel, out.palette->node(), sticker.sticker,
               sticker.canvas};
  return out;
}

}  // namespace dressup
