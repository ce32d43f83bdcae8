#include "room/RoomScreen.h"

#include <string>

#include "platform/io/i18n.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/ItemPanel.h"
#include "shell/screen/SelectBGctr.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiKit.h"
#include "shell/ui/Confirm.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/AssetsManager.h"
#include "platform/render/render.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "room/BodyzRoom.h"
#include "room/ClearRoom.h"
#include "room/RoomCounters.h"
#include "room/RoomCreateBody.h"
#include "room/RoomHistory.h"
#include "room/RoomItemParent.h"
#include "room/RoomScrollItem.h"
#include "room/RoomSelectButton.h"
#include "room/RoomSwitch.h"
#include "room/RoomTemplates.h"

using namespace platform;
using namespace ui_kit;

namespace room {
namespace {

struct RoomTab {
  RoomEquipTypeID category;
  const char* label;
  const char* art;  // "UI/Tab/" + art
};

// The None tab holds the character buttons.
constexpr RoomTab kTabs[] = {
    {RoomEquipTypeID::None, N_("Friends"), "character"}, {RoomEquipTypeID::墙面, N_("Walls"), "wall"},
    {RoomEquipTypeID::地板, N_("Floors"), "floor"},       {RoomEquipTypeID::家具, N_("Furniture"), "furniture"},
    {RoomEquipTypeID::门窗, N_("Windows"), "doorwindow"}, {RoomEquipTypeID::地毯, N_("Rugs"), "carpet"},
    {RoomEquipTypeID::灯饰, N_("Lamps"), "lamp"},         {RoomEquipTypeID::挂件, N_("On the wall"), "hanging"},
    {RoomEquipTypeID::物品, N_("Little things"), "article"},
};

constexpr RoomEquipTypeID kPlaceable[] = {RoomEquipTypeID::家具, RoomEquipTypeID::门窗, RoomEquipTypeID::地毯,
                                          RoomEquipTypeID::灯饰, RoomEquipTypeID::挂件, RoomEquipTypeID::物品,
                                          RoomEquipTypeID::Body};

// Sizes of the wall and the floor pictures.
constexpr float kWallHeight = 1240, kFloorWidth = 1080, kFloorHeight = 680;
constexpr float kPanelHeight = 560;
// Folded, the panel keeps its tab row (its top 230 px, under the 40 px of its rounded edge) in reach.
constexpr float kPanelFoldBy = kPanelHeight - 40 - 230;
// The grids between the tab row and the bottom edge of the panel.
constexpr float kGridsTop = 216, kGridsBottom = 72;
// The strip of cells: its ends clear of the panel's rounded corners, a little air above and below.
constexpr float kStripEnds = 64, kStripAir = 8;
// The count badge at a tab's top right ("3/8").
constexpr Vec2 kBadgeSize{84, 40};
constexpr int kBadgeRadius = 20;
constexpr float kBadgeAlpha = 0.92f;
// The right-hand column: the way back (on the spot of the dress-up screen's room button, so one
// button swaps for the other), and the tools' row under the top bar.
constexpr float kEdgeX = -60, kWayBackY = -550, kToolsY = -230;
constexpr float kClearX = kEdgeX, kRedoX = -210, kUndoX = -360;
// A character button's picture, inset in its frame.
constexpr float kPictureInset = 14;
// The skirting sits this far from the top of the screen, so that the floor in front of the furniture
// stays in view above the open item panel; the plain top of the wall goes behind the currency bar.
constexpr float kSkirting = 1000;
constexpr float kFloorScale = (1920 - kSkirting) / kFloorHeight;

std::string Key(RoomEquipTypeID c) {
  return c == RoomEquipTypeID::None ? "None" : std::to_string(static_cast<int>(c));
}

Node* Background(Node* bgCanvas) {
  Node* bg = Fill(bgCanvas, "RoomBG");
  Node* wall = Box(bg, "Wall", {0.5f, 1}, {0, kWallHeight - kSkirting}, {1080, kWallHeight});
  // Scaled evenly to reach from the skirting to the bottom; its sides go past the screen's edges.
  Node* floor = Box(bg, "Floor", {0.5f, 0}, {0, 0}, {kFloorWidth * kFloorScale, kFloorHeight * kFloorScale});
  auto defaultWall = LoadSprite(std::string(AssetsManager::kRoomPath) + "2001img");
  auto defaultFloor = LoadSprite(std::string(AssetsManager::kRoomPath) + "2101img");
  Image* wallImage = AddImage(wall, defaultWall);
  Image* floorImage = AddImage(floor, defaultFloor);
  wallImage->raycastTarget = floorImage->raycastTarget = false;
  // The backgrounds' controller sits on the dress-up background; its creation handler may not have run.
  if (BGCtr* bgCtr = bgCanvas->GetComponentInChildren<BGCtr>(true)) {
    bgCtr->roomBgSprite = wallImage;
    bgCtr->dibanSprite = floorImage;
    bgCtr->DefaultRoomBGSprite = defaultWall;
    bgCtr->DefaultRoomDBSprite = defaultFloor;
  }
  return bg;
}

Node* RoomNode(Scene& scene) {
  Node* room = scene.CreateRoot(kRoomPath);
  for (RoomEquipTypeID c : kPlaceable) room->AddChild(EnumName(c))->AddComponent<RoomItemParent>()->myEquipType = c;
  return room;
}

Node* GridPanel(Node* area, RoomEquipTypeID type) {
  Node* panel = Fill(area, "Panel_" + Key(type));
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  AddImage(panel, nullptr, style::kClear);
  // One strip of cells that scrolls sideways, so the room stays in view above it.
  Node* content = Box(panel, "Content", {0, 0.5f}, {0, 0}, {100, kCellSize + 2 * kStripAir});
  Grid(content, {.cell = {kCellSize, kCellSize}, .spacing = {style::space::kGap, 0},
                 .pad = {.left = kStripEnds, .right = kStripEnds, .top = kStripAir, .bottom = kStripAir}, .count = 1, .byRows = true});
  auto* scroll = panel->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = true;
  scroll->vertical = false;
  auto* item = panel->AddComponent<RoomScrollItem>();
  item->myEquipType = type;
  item->targetParent = content;
  return panel;
}

// The None panel: one button per outfit slot, locked until that outfit has a picture.
void CharacterPanel(Node* area, Node* bodyParent, BodyzRoom* pictures) {
  Node* panel = GridPanel(area, RoomEquipTypeID::None);
  auto* group = panel->GetComponent<CanvasGroup>();
  group->alpha = 1;
  group->interactable = group->blocksRaycasts = true;
  Node* content = panel->Find("Content");
  content->name("Characters");
  auto lock = ui_art::Or("UI/Slot/lock", ui_art::Padlock(160));
  lock->name("lock");
  auto frame = ui_art::Or("UI/Slot/bg", ui_art::Panel(style::kWhite, style::radius::kCell));
  for (int slot = 1; slot <= kCharacterButtons; ++slot) {
    Node* button = Box(content, std::to_string(slot), {0, 1}, {0, 0}, {kCellSize, kCellSize});
    AddImage(button, frame, style::kWhite, true);
    AddButton(button);
    Node* picture = Fill(button, "Picture", kPictureInset, kPictureInset, kPictureInset, kPictureInset);
    Image* image = AddImage(picture, lock);
    image->preserveAspect = true;
    image->raycastTarget = false;
    button->AddComponent<RoomCreateBody>()->ParentTrans = bodyParent;
    pictures->images.push_back(image);
  }
}

Node* ItemPanel(Node* ui, Node* bodyParent, BodyzRoom* pictures, RoomCounters* counters) {
  // Folded, the tab row stays in reach.
  ui_kit::ItemPanel items = BuildItemPanel(ui, {kPanelHeight, kPanelFoldBy, "postonRoom"});
  Node* panel = items.panel;
  SelectBGctr* highlight = SelectBGctr::AddTo(panel);
  for (const RoomTab& tab : kTabs) {
    Node* button = TabSlot(items.tabs, Key(tab.category), LoadSprite(std::string("UI/Tab/") + tab.art), tab.label);
    button->AddComponent<RoomSelectButton>()->myEquipType = tab.category;
    // How full the category is, on a badge at the tab's top right (walls and floors have no count).
    if (tab.category != RoomEquipTypeID::墙面 && tab.category != RoomEquipTypeID::地板) {
      Node* badge = Box(button, "Count", {1, 1}, {0, 0}, kBadgeSize);
      AddImage(badge, ui_art::Pill(style::kWhite, kBadgeRadius), style::WithAlpha(style::kWhite, kBadgeAlpha), true)
          ->raycastTarget = false;
      Text* count = Label(badge, "", style::text::kTiny, style::kInk, true);
      count->raycastTarget = false;
      const RoomEquipTypeID c = tab.category == RoomEquipTypeID::None ? RoomEquipTypeID::Body : tab.category;
      counters->counters.push_back({c, count});
    }
    // The friends' grid is the one shown first: its tab is lit with it.
    if (tab.category == RoomEquipTypeID::None) highlight->ChangeBG(button->parent()->GetComponent<Image>());
  }
  Node* area = Fill(panel, "Grids", 0, kGridsBottom, 0, kGridsTop);
  CharacterPanel(area, bodyParent, pictures);
  for (const RoomTab& tab : kTabs)
    if (tab.category != RoomEquipTypeID::None) GridPanel(area, tab.category);
  return panel;
}

}  // namespace

std::string TabPath(RoomEquipTypeID category) {
  return "Canvas/RoomUI/ItemPanel/Tabs/Content/Tab_" + Key(category) + "/Button";
}

std::string CellPath(RoomEquipTypeID category, int id) {
  return "Canvas/RoomUI/ItemPanel/Grids/Panel_" + Key(category) + "/Content/Item" + std::to_string(id);
}

std::string CharacterButtonPath(int slot) {
  return "Canvas/RoomUI/ItemPanel/Grids/Panel_None/Characters/" + std::to_string(slot);
}

RoomScreen BuildRoomScreen(Scene& scene, Node* bgCanvas, Node* canvas, const std::vector<Node*>& dressupNodes) {
  RoomScreen out;
  out.background = Background(bgCanvas);
  out.room = RoomNode(scene);

  // The switch and the outfit pictures live outside the room's nodes: their routines must run while the
  // room is hidden.
  Node* control = scene.CreateRoot("RoomControl");
  out.switcher = control->AddComponent<RoomSwitch>();
  auto* pictures = control->AddComponent<BodyzRoom>();

  out.ui = Fill(canvas, "RoomUI");
  ItemPanel(out.ui, out.room->Find("Body"), pictures, control->AddComponent<RoomCounters>());
  RoomSwitch* switcher = out.switcher;
  ui_kit::IconButton(out.ui,
             {.name = "ToDressup", .art = "dressup", .glyph = ui_art::Glyph::Back, .pos = {kEdgeX, kWayBackY}, .anchor = {1, 1}})
      ->onClick.AddListener([switcher] { switcher->OnClickDressup(); });
  // The room's tools down the right edge, under the way back: undo and redo, as on the dress-up screen,
  // then the eraser.
  auto tool = [&](const char* name, const char* art, ui_art::Glyph glyph, float x) {
    return ui_kit::IconButton(out.ui, {.name = name, .art = art, .glyph = glyph, .pos = {x, kToolsY}, .anchor = {1, 1}});
  };
  tool("Clear", "clear", ui_art::Glyph::Clear, kClearX)->node()->AddComponent<ClearRoom>();
  Button* undo = tool("Undo", "undo", ui_art::Glyph::Undo, kUndoX);
  Button* redo = tool("Redo", "redo", ui_art::Glyph::Redo, kRedoX);
  auto* history = control->AddComponent<RoomHistory>();
  history->undoButton = undo;
  history->redoButton = redo;

  Button* toRoom =
      ui_kit::IconButton(canvas,
                 {.name = "ToRoom", .art = "home", .glyph = ui_art::Glyph::Back, .pos = {kEdgeX, kWayBackY}, .anchor = {1, 1}});
  toRoom->onClick.AddListener([switcher] { switcher->OnClickRoom(); });
  out.roomButton = toRoom->node();

  // Asked when the player leaves with changes that are not saved.
  switcher->question =
      Confirm::Build(canvas, {.name = "RoomQuestion", .titled = true, .tapBesideCancels = false, .sceneQuestion = false});
  for (Node* n : dressupNodes) switcher->dressupNodes.push_back(n);
  switcher->dressupNodes.push_back(out.roomButton);
  switcher->roomNodes = {out.background, out.room, out.ui};
  return out;
}

}  // namespace room
