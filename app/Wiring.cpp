// Reading this file tells every upward call in the game: each port of a lower layer and what answers it.
#include "app/Wiring.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "data/Ports.h"
#include "dressup/AdoptRecord.h"
#include "dressup/ClearDressup.h"
#include "dressup/InitColor.h"
#include "dressup/Outfit.h"
#include "dressup/Ports.h"
#include "dressup/TryOn.h"
#include "dressup/Wearer.h"
#include "economy/BuySuit.h"
#include "economy/CoinAnimtion.h"
#include "economy/EconomyParts.h"
#include "economy/PayController.h"
#include "economy/Ports.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "platform/io/log.h"
#include "platform/io/write_queue.h"
#include "room/BodyzRoom.h"
#include "room/Ports.h"
#include "room/RoomHistory.h"
#include "room/RoomPlacer.h"
#include "room/RoomSwitch.h"
#include "saves/Ports.h"
#include "saves/SaveButton.h"
#include "saves/SavesScreen.h"
#include "services/SDKFaceBook.h"
#include "services/Upltvmgr.h"
#include "shell/Ports.h"
#include "shell/pieces/RoomItem.h"
#include "shell/screen/AssetsManager.h"
#include "shell/screen/BGCtr.h"
#include "shell/screen/PlayerManager.h"
#include "signin/NetQiandao.h"
#include "signin/Ports.h"

using platform::Node;

namespace app {

namespace {

ReturnButton* DeclineButton() {
  return PayController::_instance ? PayController::_instance->NoBuyReturn() : nullptr;
}

// The store and the catalogue loading reach the money screens, the grids, the backgrounds and the room.
void WireData() {
  data::ports.rewardFlight = [](int balance, CoinType type) {
    if (CoinAnimtion::_instance)
      CoinAnimtion::_instance->ShowCoin(balance, type);
    else
      platform::LogWarning() << "no reward flight starter for a " << EnumName(type) << " rise to " << balance;
  };
  data::ports.createBodyItem = [](const BodyJsonObjectPtr& record, bool isBuy) {
    AssetsManager::Instance().CreateSmallItem(record, isBuy);
    dressup::AdoptSharedRecord(record);
  };
  data::ports.createRoomItem = [](const RoomJsonObjectPtr& record, bool isBuy) {
    AssetsManager::Instance().CreateSmallItem(record, isBuy);
  };
  data::ports.createSuitItem = [](const TaoJsonObjectPtr& suit) { AssetsManager::Instance().CreateSmallItem(suit); };
  data::ports.clearRoom = room::ClearForRestore;
  data::ports.setRoomDefault = [] {
    if (BGCtr::_instance) BGCtr::_instance->SetRoomDefault();
  };
  data::ports.roomChangeImage = room::LayOutSaved;
  data::ports.openExitPanel = [] {
    if (PlayerManager::Instance) PlayerManager::Instance->PlayExitPanel();
  };
}

// The scene controller wears and places through the screens; the back key and some panels' closing
// meet the adverts; purchases reach the social SDK.
void WireShell() {
  shell::ports.bodyWearer = dressup::WearItem;
  shell::ports.roomPlacer = room::PlaceForPlayer;
  shell::ports.roomChanging = [](Node*) { room::BeforeRoomChange(); };
  shell::ports.backKeyTaken = [] {
    Upltvmgr* ads = Upltvmgr::_instance;
    return ads && ads->ads && ads->ads->HandleBack();
  };
  shell::ports.showInterstitial = [] {
    if (Upltvmgr::_instance) Upltvmgr::_instance->ChaPing();
  };
  shell::ports.socialEvent = [](const std::string& name) {
    if (SDKFaceBook::_instance) SDKFaceBook::_instance->FaceBookEvent(name);
  };
}

// A locked grid cell pushes the purchase dialog's close action along with its offer, and hides the
// suit preview a suit's offer showed.
void WireDressup() {
  dressup::ports.noBuyButton = DeclineButton;
  dressup::ports.hideSuitPreview = [] {
    if (BuySuit::_instance) BuySuit::_instance->SetActiv(false);
  };
  // The styling challenge's day is the sign-in's network day: a day nobody can move by the device clock.
  dressup::ports.challengeDay = []() -> std::optional<std::string> {
    NetQiandao* calendar = NetQiandao::_instance;
    if (!calendar || calendar->urlTime == signin::kMinDateTime) return std::nullopt;
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", calendar->urlTime.Year, calendar->urlTime.Month,
                  calendar->urlTime.Day);
    return std::string(day);
  };
  dressup::ports.askForDay = [] {
    if (NetQiandao::_instance) NetQiandao::_instance->AskAgain();
  };
}

void WireEconomy() {
  // Wear-all starts from a plain doll: default colours, nothing worn but the fixed layers.
  economy::ports.clearCharacter = [] {
    if (InitColor::_instance) InitColor::_instance->ResetBodyColor();
    if (ClearDressup::_instance && PlayerManager::Instance)
      ClearDressup::_instance->OnClickClear(PlayerManager::Instance->PlayerTransform.get(), false);
  };
  // The room's way back is the top entry once the shop over it has closed.
  economy::ports.showCharacter = [] {
    if (RoomSwitch::_instance && RoomSwitch::_instance->roomShown() &&
        !EventManager::Instance().androidBack.empty())
      EventManager::Instance().OnAndroidReturn();
  };
  economy::ports.playJiLi = [](CurrentVideoFrom from) {
    if (Upltvmgr::_instance) Upltvmgr::_instance->PlayJiLi(from);
  };
}

// The saves take the outfit and the room from their screens, clear the character and switch which
// preview follows the palette (dress-up), push the purchase dialog's decline (economy), fill and clear
// room slot previews (room), and tell the room's character buttons of a new outfit picture.
void WireSaves() {
  saves::ports.currentOutfit = [] {
    if (!PlayerManager::Instance) throw SaveFileError("no character to save");
    saves::OutfitRecords outfit;
    if (Node* character = PlayerManager::Instance->PlayerTransform.get())
      dressup::CollectOutfit(character, outfit);
    // What she only tries on is never kept.
    dressup::DropTryOns(outfit);
    return std::optional<saves::OutfitRecords>(std::move(outfit));
  };
  saves::ports.currentRoom = [] { return std::optional<saves::RoomRecords>(room::SaveRoom()); };
  saves::ports.clearCharacter = [](Node* character) {
    if (ClearDressup::_instance) ClearDressup::_instance->OnClickClear(character, true);
  };
  saves::ports.followPalette = dressup::FollowPalette;
  saves::ports.declineButton = DeclineButton;
  saves::ports.roomSaveImage = [](const RoomJsonObjectPtr& record, Node* container) {
    room::RoomSaveImage(record, container);
  };
  saves::ports.clearRoomObjects = room::ClearRoomFunction;
  room::ports.saveRoom = [] {
    if (platform::Scene* scene = platform::SceneManager::active())
      if (platform::Node* button = scene->Find(saves::kSaveRoomPath))
        if (auto* save = button->GetComponent<SaveButton>()) {
          // No slot picked yet: the room on show is the first slot's.
          DataManager& store = DataManager::Instance();
          if (store.SelectRoomSaveID < 1) store.SelectRoomSaveID = 1;
          save->OnClickSaveRoom();
        }
  };
  saves::ports.outfitPictureSaved = [](int id) {
    if (BodyzRoom::_instance) BodyzRoom::_instance->UpdateBody(id);
  };
  saves::ports.settleTryOns = dressup::SettleTryOns;
}

void WireSignIn() {
  signin::ports.rewardedVideoReady = [] { return Upltvmgr::_instance && Upltvmgr::_instance->RewardedReady(); };
}

}  // namespace

void WirePorts() {
  WireData();
  WireShell();
  WireDressup();
  WireEconomy();
  WireSaves();
  WireSignIn();
  // A save still under way (it writes a frame after the tap, or after a restore) is finished before
  // the game quits, however it is closed.
  platform::Engine::Get().AddQuitGuard([] {
    // Pictures and outfit files still being encoded or written.
    if (platform::WriteQueue::Busy()) return true;
    platform::Scene* scene = platform::SceneManager::active();
    if (!scene) return false;
    for (SaveButton* save : scene->FindObjectsOfType<SaveButton>())
      if (save->saving()) return true;
    return false;
  });
}

void ResetPorts() {
  data::ports = {};
  shell::ports = {};
  dressup::ports = {};
  economy::ports = {};
  saves::ports = {};
  room::ports = {};
  signin::ports = {};
}

}  // namespace app
