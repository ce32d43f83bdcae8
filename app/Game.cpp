#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "data/EventManager.h"
#include "data/Purchase.h"
#include "dressup/BodySmallItem.h"
#include "dressup/CatalogueHooks.h"
#include "dressup/ClearDressup.h"
#include "dressup/DressupTemplates.h"
#include "dressup/Outfit.h"
#include "dressup/InitColor.h"
#include "dressup/Wearer.h"
#include "economy/BuyGoldButton.h"
#include "economy/BuySuit.h"
#include "economy/EconomyUi.h"
#include "economy/PayController.h"
#include "economy/WearAll.h"
#include "platform/core/app.h"
#include "platform/core/scene.h"
#include "room/BodyzRoom.h"
#include "room/RoomPlacer.h"
#include "room/RoomSwitch.h"
#include "room/RoomTemplates.h"
#include "saves/SaveButton.h"
#include "saves/SaveHooks.h"
#include "saves/SavesScreen.h"
#include "services/SDKFaceBook.h"
#include "services/Upltvmgr.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/UiArt.h"
#include "signin/SignInAds.h"

namespace app {

namespace {

// The saves reach the dress-up screen, the room and the purchase dialog through their hooks.
void InstallSavesWiring() {
  PlayerManager::outfitCollector = dressup::CollectOutfit;
  saves::hooks.clearCharacter = [](platform::Node* character) {
    if (ClearDressup::_instance) ClearDressup::_instance->OnClickClear(character, true);
  };
  saves::hooks.followPalette = dressup::FollowPalette;
  saves::hooks.declineButton = [] {
    return PayController::_instance ? PayController::_instance->NoBuyReturn() : nullptr;
  };
  saves::hooks.roomSaveImage = [](const RoomJsonObjectPtr& record, platform::Node* container) {
    room::RoomSaveImage(record, container);
  };
  saves::hooks.clearRoomObjects = room::ClearRoomFunction;
  // The room's character buttons show the outfit picture just saved.
  SaveButton::outfitPictureSaved = [](int id) {
    if (BodyzRoom::_instance) BodyzRoom::_instance->UpdateBody(id);
  };
  // A save still under way (it writes a frame after the tap, or after a restore) is finished before
  // the game quits, however it is closed.
  platform::Engine::Get().AddQuitGuard([] {
    platform::Scene* scene = platform::SceneManager::active();
    if (!scene) return false;
    for (SaveButton* save : scene->FindObjectsOfType<SaveButton>())
      if (save->saving()) return true;
    return false;
  });
}

// The screens reach the advert manager and the social SDK through the hooks they own.
void InstallAdHooks() {
  ReturnButton::showInterstitial = [] {
    if (Upltvmgr::_instance) Upltvmgr::_instance->ChaPing();
  };
  PlayerManager::backKeyTaken = [] {
    Upltvmgr* ads = Upltvmgr::_instance;
    return ads && ads->ads && ads->ads->HandleBack();
  };
  signin::SignInAds::rewardedVideoReady = [] { return Upltvmgr::_instance && Upltvmgr::_instance->RewardedReady(); };
  BuyGoldButton::playJiLi = [](CurrentVideoFrom from) {
    if (Upltvmgr::_instance) Upltvmgr::_instance->PlayJiLi(from);
  };
  FireBasemgr::socialEvent = [](const std::string& name) {
    if (SDKFaceBook::_instance) SDKFaceBook::_instance->FaceBookEvent(name);
  };
}

}  // namespace

void RegisterGame() {
  // Before any screen reads a balance: a purchase a kill cut short is charged or dropped first.
  Purchase::CompletePending();
  ui_art::RegisterBorders();
  dressup::RegisterTemplates();
  economy::RegisterEconomyTemplates();
  room::RegisterTemplates();
  dressup::InstallCatalogueHooks();
  saves::InstallSaveHooks();
  InstallSavesWiring();
  room::InstallRoomHooks();
  dressup::InstallWearer();
  economy::InstallEconomyHooks();
  // A locked grid cell pushes the purchase dialog's close action along with its offer.
  BodySmallItem::noBuyButton = [] {
    return PayController::_instance ? PayController::_instance->NoBuyReturn() : nullptr;
  };
  BodySmallItem::hideSuitPreview = [] {
    if (BuySuit::_instance) BuySuit::_instance->SetActiv(false);
  };
  // Wear-all starts from a plain doll: default colours, nothing worn but the fixed layers.
  WearAll::clearCharacter = [] {
    if (InitColor::_instance) InitColor::_instance->ResetBodyColor();
    if (ClearDressup::_instance && PlayerManager::Instance)
      ClearDressup::_instance->OnClickClear(PlayerManager::Instance->PlayerTransform.get(), false);
  };
  // The room's way back is the top entry once the shop over it has closed.
  WearAll::showCharacter = [] {
    if (RoomSwitch::_instance && RoomSwitch::_instance->roomShown() &&
        !EventManager::Instance().androidBack.empty())
      EventManager::Instance().OnAndroidReturn();
  };
  InstallAdHooks();
  platform::SceneManager::Register("Loading", BuildLoadingScene);
  platform::SceneManager::Register("Start", BuildStartScene, StartPreload());
}

}  // namespace app
