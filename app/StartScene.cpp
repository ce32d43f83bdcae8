#include "app/StartScene.h"

#include <string>
#include <vector>

#include "app/StartWarmup.h"
#include "data/EventManager.h"
#include "shell/screen/AudioManager.h"
#include "shell/ui/ModalPanel.h"
#include "shell/ui/PanelGate.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"
#include "shell/screen/Tools.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "dressup/ChallengeCard.h"
#include "dressup/DressupScreen.h"
#include "dressup/ToolColumn.h"
#include "economy/EconomyUi.h"
#include "economy/OpenShopButton.h"
#include "economy/ShopButton.h"
#include "platform/device/audio.h"
#include "platform/io/resources.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "room/RoomScreen.h"
#include "saves/SavesScreen.h"
#include "services/AdsPanel.h"
#include "services/AdsUi.h"
#include "services/HouseAds.h"
#include "services/Upltvmgr.h"
#include "services/VideoButton.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/pieces/MyTouch.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/AudioManager.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"
#include "shell/screen/Tools.h"
#include "shell/ui/Kit.h"
#include "shell/ui/PanelGate.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "platform/core/app.h"
#include "platform/io/i18n.h"
#include "saves/SaveButton.h"
#include "saves/Unsaved.h"
#include "shell/screen/SettingsPanel.h"
#include "shell/ui/Confirm.h"
#include "signin/CalendarPanel.h"
#include "signin/NetQiandao.h"
#include "signin/QiandaoRegister.h"

using namespace platform;
using namespace ui_kit;

namespace app {
namespace {

TweenAnimation* ExitPanel(Node* canvas, PlayerManager* player) {
  Node* panel = Fill(canvas, "ExitPanel");
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  panel->AddComponent<PanelGate>();
  panel->AddComponent<ModalPanel>();
  AddDim(panel);
  auto* fade = panel->AddComponent<TweenAnimation>();
  fade->kind = TweenAnimation::Kind::Fade;
  fade->endValue = {1, 0, 0};
  fade->duration = style::motion::kFade;

  Node* card = Box(panel, "Card", {0.5f, 0.5f}, {0, 40}, {800, 560});
  // Opaque, like the purchase cards: the doll must not show through the question.
  AddImage(card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  Node* title = Box(card, "Title", {0.5f, 1}, {0, -70}, {720, 90});
  AddText(title, "Leaving already?", style::text::kTitle, style::kInk, TextAnchor::MiddleCenter, true);
  Node* line = Box(card, "Line", {0.5f, 1}, {0, -180}, {720, 110});
  Text* body = AddText(line, "Your doll will be waiting for you!", style::text::kBody, style::kSoftInk);
  body->wrap = true;

  constexpr Vec2 kAnswer{320, 120};
  PillButton(card, {.name = "Stay",
                    .label = N_("Stay"),
                    .tone = Tone::Mint,
                    .pos = {-190, 70},
                    .size = kAnswer,
                    .anchor = {0.5f, 0},
                    .textSize = style::text::kLabel})
      ->onClick.AddListener([fade] { fade->DOPlayBackwards(); });
  PillButton(card, {.name = "Quit",
                    .label = N_("Quit"),
                    .tone = Tone::Pink,
                    .pos = {190, 70},
                    .size = kAnswer,
                    .anchor = {0.5f, 0},
                    .textSize = style::text::kLabel})
      // A look or a room not saved yet is asked about first; yes quits as the button always did.
      ->onClick.AddListener([player] {
        if (saves::LookUnsaved() || saves::RoomUnsaved())
          Confirm::AskFirst(saves::kQuitQuestion, "Quit", "Stay", [player] { player->ExitGame(); });
        else
          player->ExitGame();
      });
  return fade;
}

// The adverts: the calendar's double button is the one a coin-double video hides, closing the shop or
// the calendar may bring an interstitial, and a house advert leads to the shop's sets.
void WireAds(Scene& scene, Node* canvas) {
  services::AdsParts ads = services::BuildAdsUi(scene, canvas);
  if (auto* calendar = canvas->GetComponentInChildren<NetQiandao>(true); calendar && calendar->DoubleSignin) {
    ads.manager->DoubleButton = calendar->DoubleSignin->node();
    // Its video is the coin double: the button signs in first, then asks for the video.
    calendar->DoubleSignin->node()->AddComponent<VideoButton>()->currentVideoFrom = CurrentVideoFrom::coinDouble;
  }
  if (Node* close = canvas->Find("Store/StoreBack"))
    if (auto* back = close->GetComponent<ReturnButton>()) back->isPlayChaPing = true;
  if (auto* calendar = canvas->GetComponentInChildren<QiandaoRegister>(true); calendar && calendar->rbButton)
    calendar->rbButton->isPlayChaPing = true;
  Ref<Node> hud(canvas);
  ads.house->onAdvertTap = [hud](const std::string& target) {
    if (!hud) return;
    auto* open = hud->GetComponentInChildren<OpenShopButton>(true);
    if (!open) return;
    // The video panel was the newest panel when its video started: it goes first, the shop shows.
    if (AdsPanel::_instance && AdsPanel::_instance->open()) EventManager::Instance().OnAndroidReturn();
    open->ShowShop();
    const char* tab = target == services::HouseAds::kRooms ? "Store/Tabs/RoomShop" : "Store/Tabs/Shop";
    if (Node* node = hud->Find(tab))
      if (auto* shopTab = node->GetComponent<ShopButton>()) shopTab->SwitchOn();
  };
}

}  // namespace

std::vector<std::string> StartPreload() {
  // Every grid thumbnail and the character's first pictures: what the screen shows first.
  std::vector<std::string> paths;
  // Without the catalogue text the list stays empty, and the five fixed pictures below are left
  // out too.
  auto text = Resources::LoadText("total_dressup");
  if (!text) return paths;
  for (const std::string& line : SplitLines(*text)) {
    // Only the first match on a line is read, so the catalogue needs its records on separate
    // lines; a second one on the same line would get no thumbnail path.
    auto at = line.find("\"dressupID\":");
    if (at == std::string::npos) continue;
    // 12 is the length of the key with its quotes and colon. A line holding "dressupID": 205,
    // gives 205, as atoi skips the space and stops at the comma, and the path ends in 205thumb.
    const std::string id = std::to_string(std::atoi(line.c_str() + at + 12));
    paths.push_back(std::string(AssetsManager::kDressupPath) + id + "thumb");
  }
  for (int id : {101, 111, 899, 990, 991})
    paths.push_back(std::string(AssetsManager::kDressupPath) + std::to_string(id) + "img");
  return paths;
}

void BuildStartScene(Scene& scene) {
  Node* cameraNode = scene.CreateRoot("Main Camera");
  cameraNode->tag("MainCamera");
  cameraNode->localPosition({0, 0, -10});
  auto* camera = cameraNode->AddComponent<Camera>();
  camera->backgroundColor = style::kCream;

  Node* managers = scene.CreateRoot("Managers");
  managers->AddComponent<JsonManager>();
  auto* player = managers->AddComponent<PlayerManager>();
  managers->AddComponent<SmallTools>();
  auto* tools = managers->AddComponent<Tools>();
  managers->AddComponent<MyRayCast>();
  managers->AddComponent<MyTouch>();
  auto* music = managers->AddComponent<AudioSource>();
  music->clip = AudioClip::LoadInBackground("Audio/music");
  music->loop = true;
  music->playOnAwake = true;
  music->volume = 0.6f;

  Node* bgCanvas = scene.CreateRoot("BGCanvas");
  bgCanvas->AddComponent<Canvas>()->sortingOrder = -1000;
  Node* canvas = scene.CreateRoot("Canvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 20000;

  dressup::DressupScreen screen = dressup::BuildDressupScreen(scene, bgCanvas, canvas);
  player->PlayerTransform = screen.character;
  tools->ColorPanel = screen.palette;

  // Top left: the on-screen back key.
  IconButton(canvas, {.name = "Back", .art = "back", .glyph = ui_art::Glyph::Back, .pos = {60, -70}})
      ->node()
      ->AddComponent<ReturnButton>();

  // Top right: the music switch.
  Node* sound = IconButton(canvas, {.name = "Music",
                                    .art = "music_on",
                                    .glyph = ui_art::Glyph::MusicOn,
                                    .pos = {-60, -70},
                                    .anchor = {1, 1}})
                    ->node();
  auto on = sound->GetComponent<Image>()->sprite;
  auto off = ui_art::Or("UI/Icon/music_off", ui_art::IconButton(ui_art::Glyph::MusicOff));
  auto* audio = sound->AddComponent<AudioManager>();
  audio->Open = on;
  audio->Close = off;
  audio->ClickClip = AudioClip::Load("Audio/click");
  audio->MainAudio = music;
  // Beside it: the settings (language, reduce motion).
  SettingsPanel::GearButton(canvas, {-200, -76}, {1, 1});

  saves::OutfitSaves outfits = saves::BuildOutfitSaves(scene, {canvas, screen.character, dressup::BuildCharacter});
  tools->SaveContent = outfits.row;
  screen.nodes.push_back(outfits.root);
  room::RoomScreen room = room::BuildRoomScreen(scene, bgCanvas, canvas, screen.nodes);
  saves::BuildRoomSaves(scene, room.ui);
  player->RoomTransform = room.room;
  // While she stands aside for the hair palette, the room button moves to her side, above her hand.
  if (auto* column = canvas->GetComponent<ToolColumn>())
    column->entries.push_back({room.roomButton->GetComponent<RectTransform>(), {-60, -550}, {-44, -620}});
  // The daily challenge's card, over the dress-up screen's buttons; the main camera draws her pictures.
  Camera* eye = nullptr;
  if (Node* main = scene.FindWithTag("MainCamera")) eye = main->GetComponent<Camera>();
  dressup::BuildChallengeCard(canvas, screen.challenge, eye);

  signin::BuildSignInUi(canvas);
  // The palette slides over the left column: its buttons draw, and take taps, under it.
  if (Node* palette = canvas->Find("ColorPanel"))
    for (const char* name : {signin::kOpenButtonPath, "DressupSaves"})
      if (Node* button = canvas->Find(name)) button->SetSiblingIndex(palette->GetSiblingIndex());
  economy::BuildEconomyUi(canvas);
  saves::BuildPhotoResult(scene, canvas);
  player->ExitTween = ExitPanel(canvas, player);
  WireAds(scene, canvas);
  SettingsPanel::Build(canvas);
  // Over everything: the question asked before unsaved work would be lost.
  Confirm::Build(canvas);
  // What the loading drew ahead is held by the screen now.
  ReleaseStartArt();
  // The window's close button and Ctrl+Q ask as the exit panel's quit does; pressed again while the
  // question shows, they quit.
  Engine::Get().SetQuitQuestion([] {
    Confirm* confirm = Confirm::_instance;
    if (!confirm || !confirm->node()->activeInHierarchy()) return false;
    if (confirm->asking() && confirm->question() == saves::kQuitQuestion) return false;
    // A save under way is finished by the quit guards: nothing is lost.
    if (Scene* scene = SceneManager::active())
      for (SaveButton* save : scene->FindObjectsOfType<SaveButton>())
        if (save->saving()) return false;
    if (!saves::LookUnsaved() && !saves::RoomUnsaved()) return false;
    if (confirm->asking()) confirm->Answer(false);
    confirm->Ask(saves::kQuitQuestion, "Quit", "Stay", [] { Engine::Get().Quit(); });
    return true;
  });
}

}  // namespace app
