#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "data/Purchase.h"
#include "dressup/BodySmallItem.h"
#include "dressup/CatalogueHooks.h"
#include "dressup/DressupTemplates.h"
#include "dressup/Wearer.h"
#include "economy/BuyGoldButton.h"
#include "economy/EconomyUi.h"
#include "economy/PayController.h"
#include "platform/scene.h"
#include "room/RoomPlacer.h"
#include "room/RoomTemplates.h"
#include "services/SDKFaceBook.h"
#include "services/Upltvmgr.h"
#include "shell/FireBasemgr.h"
#include "shell/PlayerManager.h"
#include "shell/ReturnButton.h"
#include "shell/UiArt.h"
#include "signin/SignInAds.h"

namespace app {

namespace {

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
  signin::SignInAds::playCoinDouble = [] {
    if (Upltvmgr::_instance) Upltvmgr::_instance->PlayJiLi(CurrentVideoFrom::coinDouble);
  };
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
  room::InstallRoomHooks();
  dressup::InstallWearer();
  economy::InstallEconomyHooks();
  // A locked grid cell pushes the purchase dialog's close action along with its offer.
  BodySmallItem::noBuyButton = [] {
    return PayController::_instance ? PayController::_instance->NoBuyReturn() : nullptr;
  };
  InstallAdHooks();
  platform::SceneManager::Register("Loading", BuildLoadingScene);
  platform::SceneManager::Register("Start", BuildStartScene, StartPreload());
}

}  // namespace app
