#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "data/Purchase.h"
#include "dressup/BodySmallItem.h"
#include "dressup/CatalogueHooks.h"
#include "dressup/DressupTemplates.h"
#include "dressup/Wearer.h"
#include "economy/EconomyUi.h"
#include "economy/PayController.h"
#include "platform/scene.h"
#include "room/RoomPlacer.h"
#include "room/RoomTemplates.h"
#include "shell/UiArt.h"

namespace app {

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
  platform::SceneManager::Register("Loading", BuildLoadingScene);
  platform::SceneManager::Register("Start", BuildStartScene, StartPreload());
}

}  // namespace app
