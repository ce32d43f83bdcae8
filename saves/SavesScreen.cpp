#include "saves/SavesScreen.h"

#include "data/Enums.h"
#include "data/JsonManager.h"
#include "platform/io/i18n.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "saves/JieTuItem.h"
#include "saves/RoomButtonState.h"
#include "saves/EmptySlotMark.h"
#include "saves/RoomSaveItem.h"
#include "saves/SaveButton.h"
#include "saves/SaveItem.h"
#include "saves/SavePreview.h"
#include "saves/SelectBodySave.h"
#include "saves/StandAsideFade.h"
#include "saves/StartVeil.h"
#include "saves/jietu.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/Tools.h"
#include "shell/ui/Kit.h"
#include "shell/ui/ModalPanel.h"
#include "shell/ui/Style.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace saves {
namespace {

constexpr Vec2 kSlotSize{150, 196};
constexpr float kSlotGap = 14;
// The slot rows (outfits and rooms) sit above the item panel, their title at the top left of the card
// and a hint along its bottom.
constexpr float kRowY = 310, kRowWidth = 1040;
// The outfit row stands lower than the room's: the dress-up item panel's fold button keeps clear of it.
constexpr float kOutfitRowY = kRowY - 50;
constexpr Vec2 kRowTitlePos{56, -22}, kRowTitleSize{700, 64};
constexpr Vec2 kRowHintPos{0, 14}, kRowHintSize{1000, 44};
// A slot's number in its top-left corner, and its picture inset in its frame.
constexpr Vec2 kNumberPos{10, -8}, kNumberSize{44, 44};
constexpr float kSlotInset = 8;
// The photo panel: its card, the title and where the picture went, and the two picture frames.
constexpr Vec2 kPhotoCardSize{820, 1420};
constexpr Vec2 kPhotoTitlePos{0, -40}, kPhotoTitleSize{700, 70};
constexpr Vec2 kPhotoWherePos{0, -112}, kPhotoWhereSize{740, 50};
constexpr Vec2 kBodyFramePos{0, -180}, kBodyFrameSize{560, 990};
constexpr Vec2 kHeadFramePos{0, -300}, kHeadFrameSize{740, 740};
constexpr float kFrameInset = 14;
// The part of a preview camera's view that holds the character (normalized, from the bottom left):
// the slot shows this, cut to the slot's shape.
constexpr Rect kPreviewCrop{0.153f, 0.36f, 0.694f, 0.52f};
// Where the character's head is on the reference screen (pixels from the bottom left), and how much
// closer the head picture looks.
constexpr Vec2 kHeadFocus{540, 1510};
constexpr float kHeadZoom = 2.0f;
// The rows' heights, and their slots a little below the middle.
constexpr float kRoomRowHeight = 440, kOutfitRowHeight = 400;
constexpr float kRoomSlotsY = -4, kOutfitSlotsY = -6;
// The tool columns: the room's at the right edge, the dress-up screen's at the left, and their heights.
constexpr float kToolX = 60;
constexpr float kRoomsToolY = -390, kOutfitsToolY = -550, kLowerToolY = -710, kLowestToolY = -870;
// A camera button's badge in its lower right corner.
constexpr Vec2 kBadgePos{6, -4};
constexpr int kBadgeSize = 64;
// The "+" over an open empty slot, and its stand-in disc.
constexpr Vec2 kPlusSize{72, 72};
constexpr int kPlusDisc = 40;
// How much darker a locked slot's stand-in frame is, and the slot number's ring.
constexpr float kLockShade = 0.25f;
constexpr int kNumberRing = 3;
// The photo panel's share button and its icon.
constexpr Vec2 kSharePos{0, 60};
constexpr Vec2 kShareSize{420, 130};
constexpr Vec2 kShareIconPos{28, 0};
constexpr Vec2 kShareIconSize{92, 92};
constexpr float kShareIconRoom = 100;
// The chosen room slot's ring, the camera flash's strength and how long it lasts (seconds).
constexpr int kPickedRing = 8;
constexpr float kFlashAlpha = 0.9f;
constexpr float kFlashTime = 0.3f;

std::shared_ptr<Sprite> Icon(const std::string& name, ui_art::Glyph fallback) {
  return ui_art::Or("UI/Icon/" + name, ui_art::IconButton(fallback));
}

Button* ToolButton(Node* canvas, const std::string& name, Vec2 anchor, Vec2 pos, const char* art,
                   ui_art::Glyph glyph) {
  return IconButton(canvas, {.name = name, .art = art, .glyph = glyph, .pos = pos, .anchor = anchor});
}

// A camera button with a small badge saying what it photographs.
JieTuItem* PhotoButton(Node* canvas, const std::string& name, float y, const std::string& badge) {
  Button* button = ToolButton(canvas, name, {1, 1}, {-kToolX, y}, "screenshot", ui_art::Glyph::Reset);
  Node* mark = Box(button->node(), "Badge", {1, 0}, kBadgePos, {kBadgeSize, kBadgeSize});
  Image* image = AddImage(mark, ui_art::Or("UI/Tab/" + badge, ui_art::Disc(kBadgeSize, style::kPink)));
  image->preserveAspect = true;
  image->raycastTarget = false;
  return button->node()->AddComponent<JieTuItem>();
}

// The slots tell their state by the frame's name: a stand-in picture gets the name too.
std::shared_ptr<Sprite> Named(std::shared_ptr<Sprite> sprite, const std::string& name) {
  if (!sprite || sprite->name() == name) return sprite;
  auto copy =
      Sprite::Create(sprite->texture(), sprite->rect(), sprite->pivot(), sprite->pixelsPerUnit(), name);
  for (int i = 0; i < 4; ++i) copy->border[i] = sprite->border[i];
  return copy;
}

// The "+" over an open slot that holds nothing; its mark shows and hides it.
Node* PlusMark(Node* parent) {
  Node* plus = Box(parent, "Plus", {0.5f, 0.5f}, {0, 0}, kPlusSize);
  AddImage(plus, ui_art::Or("UI/Slot/plus", ui_art::Disc(kPlusDisc, style::kLilac)))->raycastTarget = false;
  plus->SetActive(false);
  return plus;
}

// One preview: a character like the main one, far to the side of the screen, and the camera that draws
// her into the slot's picture.
SavePreview* Preview(Node* holder, int id, const SavesWiring& wiring) {
  Node* root = holder->AddChild("Preview" + std::to_string(id));
  root->localPosition({300.0f + 40.0f * id, 0, 0});
  auto* preview = root->AddComponent<SavePreview>();
  Node* stage = root->AddChild("Stage");
  stage->localScale({0.01f, 0.01f, 1});
  preview->character = wiring.buildCharacter ? wiring.buildCharacter(stage) : stage->AddChild("Body");
  Node* eye = root->AddChild("Camera");
  eye->localPosition({0, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 0, 0};
  camera->subtree = stage;
  camera->drawCanvases = false;
  camera->targetTexture =
      Texture::CreateRenderTarget(std::max(1, ScreenWidth() / 4), std::max(1, ScreenHeight() / 4));
  preview->camera = camera;
  return preview;
}

Node* Slot(Node* row, int id, SavePreview* preview, SelectBodySave* select) {
  const float x = -(kSlotSize.x + kSlotGap) * (kOutfitSlots - 1) / 2 + (kSlotSize.x + kSlotGap) * (id - 1);
  Node* slot = Box(row, "Slot" + std::to_string(id), {0.5f, 0.5f}, {x, 0}, kSlotSize);
  AddImage(slot, nullptr, style::kClear);  // the button's hit area
  AddButton(slot);
  Node* frameNode = Fill(slot, "Frame");
  // Slot 1 is open from the start; the others are for sale.
  auto locked = Named(ui_art::Or("UI/Slot/lock", ui_art::Panel(style::Shade(style::kWhite, kLockShade),
                                                               style::radius::kCell)),
                      "lock");
  Image* frame = AddImage(frameNode, id == 1 ? select->noSelectSprite : locked, style::kWhite, true);
  frame->raycastTarget = false;
  Node* plus = PlusMark(frameNode);
  Node* picture = Fill(slot, "Player", kSlotInset, kSlotInset, kSlotInset, kSlotInset);
  auto* raw = picture->AddComponent<RawImage>();
  raw->texture = preview->camera->targetTexture;
  raw->uvRect = kPreviewCrop;
  raw->raycastTarget = false;
  picture->SetActive(id == 1);
  Node* number = Box(slot, "Number", {0, 1}, kNumberPos, kNumberSize);
  AddImage(number, ui_art::Disc(int(kNumberSize.x), style::kWhite, style::kLilac, kNumberRing))
      ->raycastTarget = false;
  Label(number, std::to_string(id), style::text::kTiny, style::kInk, true);
  auto* item = slot->AddComponent<SaveItem>();
  item->saveID = static_cast<std::int16_t>(id);
  item->TargetRenderTextureTransform = preview->character;
  auto* mark = frameNode->AddComponent<EmptySlotMark>();
  mark->plus = plus;
  mark->openAndEmpty = [slot = Ref<SaveItem>(item)] { return slot && !slot->locked() && slot->savedOutfit().empty(); };
  select->AllSave.push_back(frame);
  return slot;
}

constexpr Vec2 kRoomSlotSize{160, 232};
constexpr float kRoomSlotGap = 18;
// Room previews show the middle of the room's view, cut to the slot's shape.
constexpr Rect kRoomCrop{0, 0.13f, 1, 0.74f};
constexpr RoomEquipTypeID kPlaceable[] = {RoomEquipTypeID::家具, RoomEquipTypeID::门窗, RoomEquipTypeID::地毯,
                                          RoomEquipTypeID::灯饰, RoomEquipTypeID::挂件, RoomEquipTypeID::物品,
                                          RoomEquipTypeID::Body};

// One room preview: a container with a child per placeable category, beside the room and out of view,
// and the camera that draws it into the slot.
Node* RoomPreview(Node* holder, int id, RoomButtonState* state) {
  Node* container = holder->AddChild("RoomPreview" + std::to_string(id));
  container->localPosition({-300.0f - 40.0f * id, 0, 0});
  for (RoomEquipTypeID c : kPlaceable) container->AddChild(EnumName(c));
  Node* eye = holder->AddChild("RoomPreviewCamera" + std::to_string(id));
  eye->localPosition({-300.0f - 40.0f * id, 0, -10});
  auto* camera = eye->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 0, 0};
  camera->subtree = container;
  camera->drawCanvases = false;
  camera->targetTexture =
      Texture::CreateRenderTarget(std::max(1, ScreenWidth() / 4), std::max(1, ScreenHeight() / 4));
  state->previewCameras.push_back(camera);
  return container;
}

void RoomSlot(Node* row, int id, RoomButtonState* state, Node* container) {
  const float x =
      -(kRoomSlotSize.x + kRoomSlotGap) * (kRoomSlots - 1) / 2 + (kRoomSlotSize.x + kRoomSlotGap) * (id - 1);
  Node* slot = Box(row, "Slot" + std::to_string(id), {0.5f, 0.5f}, {x, 0}, kRoomSlotSize);
  Image* image = AddImage(slot, id == 1 ? state->NoSelectState : state->LockState, style::kWhite, true);
  AddButton(slot);
  Node* plus = PlusMark(slot);
  Node* picture = Fill(slot, "Preview", kSlotInset, kSlotInset, kSlotInset, kSlotInset);
  auto* raw = picture->AddComponent<RawImage>();
  raw->texture = state->previewCameras.back()->targetTexture;
  raw->uvRect = kRoomCrop;
  raw->raycastTarget = false;
  Node* number = Box(slot, "Number", {0, 1}, kNumberPos, kNumberSize);
  AddImage(number, ui_art::Disc(int(kNumberSize.x), style::kWhite, style::kLilac, kNumberRing))
      ->raycastTarget = false;
  Label(number, std::to_string(id), style::text::kTiny, style::kInk, true);
  auto* item = slot->AddComponent<RoomSaveItem>();
  item->saveID = static_cast<std::int16_t>(id);
  item->SaveTargetParent = container;
  auto* mark = slot->AddComponent<EmptySlotMark>();
  mark->plus = plus;
  mark->openAndEmpty = [slot = Ref<RoomSaveItem>(item), frame = Ref<Image>(image)] {
    return slot && frame && frame->sprite && frame->sprite->name() != "lock" && slot->savedRoom().empty();
  };
  state->RoomSaveButtonArr.push_back(image);
}

}  // namespace

std::string RoomSlotPath(int id) {
  return std::string(kRoomRowPath) + "/Card/Slots/Slot" + std::to_string(id);
}

void BuildRoomSaves(Scene& scene, Node* ui) {
  Node* holder = scene.CreateRoot("RoomPreviews");
  // Above the room's item panel, like the outfit row on the dress-up screen.
  Node* panel = Box(ui, "RoomSaves", {0.5f, 0}, {0, kRowY}, {kRowWidth, kRoomRowHeight});
  auto* veil = panel->AddComponent<StartVeil>();
  veil->seconds = 1.4f;  // past the 1.3 s that make slot 1 current
  auto* state = panel->AddComponent<RoomButtonState>();
  state->SelectState =
      Named(ui_art::Or("UI/Slot/pressdown",
                       ui_art::RingPanel(style::kWhite, style::kPink, style::radius::kCell, kPickedRing)),
            "pressdown");
  state->NoSelectState =
      Named(ui_art::Or("UI/Slot/open", ui_art::Panel(style::kCream, style::radius::kCell)), "bg");
  state->LockState = Named(ui_art::Or("UI/Slot/lock", ui_art::Panel(style::Shade(style::kWhite, kLockShade),
                                                                    style::radius::kCell)),
                           "lock");
  state->buyIcon = state->LockState;
  state->succeedIcon = state->RoomSaveIcon = state->NoSelectState;

  Node* card = Fill(panel, "Card");
  AddImage(card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  Node* title = Box(card, "Title", {0, 1}, kRowTitlePos, kRowTitleSize);
  AddText(title, "My rooms", style::text::kLabel, style::kInk, TextAnchor::MiddleLeft, true);
  Node* hint = Box(card, "Hint", {0.5f, 0}, kRowHintPos, kRowHintSize);
  AddText(hint, "Tap a room to move in. The heart saves the room into the chosen one.", style::text::kSmall,
          style::kSoftInk);
  auto* closeBack = CloseButton(card)->node()->AddComponent<ReturnButton>();
  closeBack->showObject = panel;
  Node* slots = Box(card, "Slots", {0.5f, 0.5f}, {0, kRoomSlotsY}, {kRowWidth, kRoomSlotSize.y});
  for (int id = 1; id <= kRoomSlots; ++id) RoomSlot(slots, id, state, RoomPreview(holder, id, state));
  closeBack->node()->SetAsLastSibling();  // over the last slot's corner, so the whole button takes taps

  // Right column of the room, between its clear button and the way back: the slots, the save, a photo.
  Button* open = ToolButton(ui, "Rooms", {1, 1}, {-kToolX, kRoomsToolY}, "home", ui_art::Glyph::FoldUp);
  Ref<Node> row(panel);
  Ref<ReturnButton> rowBack(closeBack);
  Ref<StartVeil> rowVeil(veil);
  open->onClick.AddListener([row, rowBack, rowVeil] {
    if (!row) return;
    const bool veiled = rowVeil && rowVeil->veiled();
    if (row->activeSelf() && !veiled) return;
    row->SetActive(true);
    if (rowVeil) rowVeil->Reveal();
    if (rowBack) rowBack->Register();
  });
  Button* save = ToolButton(ui, "SaveRoom", {1, 1}, {-kToolX, kLowerToolY}, "save", ui_art::Glyph::Reset);
  save->node()->AddComponent<SaveButton>()->savesRoom = true;
  JieTuItem* photo = PhotoButton(ui, "PhotoRoom", kLowestToolY, "furniture");
  photo->cameraType = CameraType::Room;
  if (Node* eye = scene.FindWithTag("MainCamera")) photo->mCamera = eye->GetComponent<Camera>();
}

std::string SlotPath(int id) {
  return std::string(kSaveRowPath) + "/Card/Slots/Slot" + std::to_string(id);
}

OutfitRecords OutfitToSave() {
  std::optional<OutfitRecords> outfit = ports.currentOutfit();
  if (!outfit) throw std::logic_error("no outfit to save: the character is not registered");
  return std::move(*outfit);
}

RoomRecords RoomToSave() {
  std::optional<RoomRecords> room = ports.currentRoom();
  if (!room) throw std::logic_error("no room to save: the room is not registered");
  return std::move(*room);
}

OutfitSaves BuildOutfitSaves(Scene& scene, const SavesWiring& wiring) {
  // One node for all of it, so that the dress-up screen hides and shows it whole, and the row keeps
  // its own open or closed state meanwhile.
  Node* canvas = Fill(wiring.canvas, "DressupSaves");
  Node* holder = scene.CreateRoot("SavePreviews");

  // The slot row, over the top of the item panel, low enough to leave the panel's fold button whole.
  Node* rowNode = Box(canvas, "SaveContent", {0.5f, 0}, {0, kOutfitRowY}, {kRowWidth, kOutfitRowHeight});
  // Unseen until slot 1 is on the character (1 s after the row's first frame).
  auto* veil = rowNode->AddComponent<StartVeil>();
  veil->seconds = 1.1f;
  auto* select = rowNode->AddComponent<SelectBodySave>();
  select->selectSprite = ui_art::Or("UI/Slot/pressdown",
                                    ui_art::RingPanel(style::kWhite, style::kPink, style::radius::kCell, 8));
  // The open frame has no "+" of its own: a slot's "+" shows only while it holds nothing.
  select->noSelectSprite =
      Named(ui_art::Or("UI/Slot/open", ui_art::Panel(style::kCream, style::radius::kCell)), "bg");
  select->selectBg = select->selectSprite;
  // The purchase dialog's picture of a new slot, "+" and all.
  select->jiesuoBG = ui_art::Or("UI/Slot/bg", ui_art::Panel(style::kCream, style::radius::kCell));
  select->spriteIcon = ui_art::Or("UI/Slot/lock", ui_art::Padlock(120));

  Node* card = Fill(rowNode, "Card");
  // Opaque, like the other cards: the tabs under it must not show through.
  AddImage(card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  Node* title = Box(card, "Title", {0, 1}, kRowTitlePos, kRowTitleSize);
  AddText(title, "My outfits", style::text::kLabel, style::kInk, TextAnchor::MiddleLeft, true);
  Node* hint = Box(card, "Hint", {0.5f, 0}, kRowHintPos, kRowHintSize);
  AddText(hint, "Tap a slot to wear it. The heart saves into the chosen slot.", style::text::kSmall,
          style::kSoftInk);
  auto* closeBack = CloseButton(card)->node()->AddComponent<ReturnButton>();
  closeBack->showObject = rowNode;

  Node* slots = Box(card, "Slots", {0.5f, 0.5f}, {0, kOutfitSlotsY}, {kRowWidth, kSlotSize.y});
  std::vector<Ref<Camera>> cameras;
  for (int id = 1; id <= kOutfitSlots; ++id) {
    SavePreview* preview = Preview(holder, id, wiring);
    cameras.push_back(preview->camera);
    Slot(slots, id, preview, select);
  }
  closeBack->node()->SetAsLastSibling();  // over the last slot's corner, so the whole button takes taps

  // Left column, under the shop and the calendar: open the row, save.
  Button* open =
      ToolButton(canvas, "Outfits", {0, 1}, {kToolX, kOutfitsToolY}, "dressup", ui_art::Glyph::FoldUp);
  Ref<Node> row(rowNode);
  Ref<ReturnButton> rowBack(closeBack);
  Ref<StartVeil> rowVeil(veil);
  open->onClick.AddListener([row, rowBack, rowVeil] {
    if (!row) return;
    const bool veiled = rowVeil && rowVeil->veiled();
    if (row->activeSelf() && !veiled) return;  // already open: one close action is enough
    if (Tools::_instance) Tools::_instance->ShowContent();
    row->SetActive(true);
    if (rowVeil) rowVeil->Reveal();
    if (rowBack) rowBack->Register();
  });
  Button* save = ToolButton(canvas, "Save", {0, 1}, {kToolX, kLowerToolY}, "save", ui_art::Glyph::Reset);
  auto* saver = save->node()->AddComponent<SaveButton>();
  saver->cameras = cameras;
  saver->BodySaveGroup = rowNode;

  // Right column, under the clear button and the way to the room: photographs of her whole and of her
  // head.
  // The buttons in front of her are switched off while the picture is drawn.
  Camera* mainCamera = nullptr;
  if (Node* eye = scene.FindWithTag("MainCamera")) mainCamera = eye->GetComponent<Camera>();
  JieTuItem* body = PhotoButton(canvas, "PhotoBody", kLowerToolY, "body");
  body->cameraType = CameraType::Body;
  body->BodyDisUI = canvas;
  body->mCamera = mainCamera;
  JieTuItem* head = PhotoButton(canvas, "PhotoHead", kLowestToolY, "face");
  head->cameraType = CameraType::Head;
  head->BodyDisUI = canvas;
  head->mCamera = mainCamera;
  head->width = head->height = 1;
  head->zoom = kHeadZoom;
  head->focus = kHeadFocus;
  auto* fade = canvas->AddComponent<StandAsideFade>();
  fade->body = wiring.character;
  for (Node* button : {open->node(), save->node(), body->node(), head->node()})
    fade->buttons.push_back(button->AddComponent<CanvasGroup>());
  return {canvas, rowNode};
}

void BuildPhotoResult(Scene& scene, Node* canvas) {
  Node* photos = scene.CreateRoot("Photos");
  auto* shooter = photos->AddComponent<jietu>();

  Node* panel = Fill(canvas, "PhotoResult");
  panel->AddComponent<ModalPanel>();
  AddDim(panel);  // swallows taps
  Node* card = Box(panel, "Card", {0.5f, 0.5f}, {0, 0}, kPhotoCardSize);
  AddImage(card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  Node* title = Box(card, "Title", {0.5f, 1}, kPhotoTitlePos, kPhotoTitleSize);
  AddText(title, "Photo saved!", style::text::kTitle, style::kInk, TextAnchor::MiddleCenter, true);
  Node* where = Box(card, "Where", {0.5f, 1}, kPhotoWherePos, kPhotoWhereSize);
  AddText(where, "It is in your Pictures folder", style::text::kSmall, style::kSoftInk);

  Node* bodyFrame = Box(card, "BodyBG", {0.5f, 1}, kBodyFramePos, kBodyFrameSize);
  AddImage(bodyFrame, ui_art::Or("UI/Cell/frame", ui_art::Panel(style::kCream, style::radius::kCell)),
           style::kWhite, true);
  Node* bodyPicture = Fill(bodyFrame, "Picture", kFrameInset, kFrameInset, kFrameInset, kFrameInset);
  Image* bodyImage = AddImage(bodyPicture, nullptr);
  bodyImage->preserveAspect = true;
  bodyImage->raycastTarget = false;
  // Square, in the middle of the space the tall frame takes.
  Node* headFrame = Box(card, "TouBG", {0.5f, 1}, kHeadFramePos, kHeadFrameSize);
  AddImage(headFrame, ui_art::Or("UI/Cell/frame", ui_art::Panel(style::kCream, style::radius::kCell)),
           style::kWhite, true);
  Node* headPicture = Fill(headFrame, "Picture", kFrameInset, kFrameInset, kFrameInset, kFrameInset);
  Image* headImage = AddImage(headPicture, nullptr);
  headImage->preserveAspect = true;
  headImage->raycastTarget = false;
  headFrame->SetActive(false);

  Button* share = PillButton(card, {.name = "Share",
                                    .label = N_("Share"),
                                    .tone = Tone::Sky,
                                    .pos = kSharePos,
                                    .size = kShareSize,
                                    .anchor = {0.5f, 0},
                                    .iconRoom = kShareIconRoom});
  share->onClick.AddListener([] {
    if (Tools::_instance) Tools::_instance->ShareSprite();
  });
  Node* shareIcon = Box(share->node(), "Icon", {0, 0.5f}, kShareIconPos, kShareIconSize);
  AddImage(shareIcon, Icon("share", ui_art::Glyph::FoldUp))->raycastTarget = false;

  auto* closeBack = CloseButton(card)->node()->AddComponent<ReturnButton>();
  closeBack->showObject = panel;
  panel->SetActive(false);

  Node* flashNode = Fill(canvas, "Flash");
  // The camera's flash: the screen all but white for a moment.
  Image* flash = AddImage(flashNode, nullptr, style::WithAlpha(style::kWhite, kFlashAlpha));
  flash->raycastTarget = false;
  flash->enabled(false);

  shooter->bg = flash;
  shooter->bgtimer = kFlashTime;
  shooter->Body = panel;
  shooter->BodyBG = bodyFrame;
  shooter->TouBG = headFrame;
  shooter->BodyImage = bodyImage;
  shooter->TouImage = headImage;
  shooter->resultClose = closeBack;
}

}  // namespace saves
