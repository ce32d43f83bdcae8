#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "data/Purchase.h"
#include "dressup/BodySmallItem.h"
#include "dressup/CatalogueHooks.h"
#include "dressup/ClearDressup.h"
#include "dressup/DressupTemplates.h"
#include "dressup/InitColor.h"
#include "dressup/Wearer.h"
#include "economy/BuySuit.h"
#include "economy/EconomyUi.h"
#include "economy/PayController.h"
#include "economy/WearAll.h"
#include "platform/scene.h"
#include "shell/PlayerManager.h"
#include "shell/UiArt.h"

namespace app {

void RegisterGame() {
  // Before any screen reads a balance: a purchase a kill cut short is charged or dropped first.
  Purchase::CompletePending();
  ui_art::RegisterBorders();
  dressup::RegisterTemplates();
  economy::RegisterEconomyTemplates();
  dressup::InstallCatalogueHooks();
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
  platform::SceneManager::Register("Loading", BuildLoadingScene);
  platform::SceneManager::Register("Start", BuildStartScene, StartPreload());
}

}  // namespace app
