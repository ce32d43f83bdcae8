#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "data/Purchase.h"
#include "dressup/BGCtr.h"
#include "dressup/BodySmallItem.h"
#include "dressup/CatalogueHooks.h"
#include "dressup/ClearDressup.h"
#include "dressup/DressupTemplates.h"
#include "dressup/Outfit.h"
#include "dressup/Wearer.h"
#include "economy/EconomyUi.h"
#include "economy/PayController.h"
#include "platform/scene.h"
#include "saves/SaveHooks.h"
#include "saves/SavesScreen.h"
#include "shell/PlayerManager.h"
#include "shell/UiArt.h"

namespace app {
namespace {

// The saves reach the dress-up screen and the purchase dialog through their hooks.
void InstallSavesWiring() {
  PlayerManager::outfitCollector = dressup::CollectOutfit;
  saves::hooks.clearCharacter = [](platform::Node* character) {
    if (ClearDressup::_instance) ClearDressup::_instance->OnClickClear(character, true);
  };
  saves::hooks.setDefaultBackground = [] {
    if (BGCtr::_instance) BGCtr::_instance->SetBodyDefaultBG();
  };
  saves::hooks.followPalette = dressup::FollowPalette;
  saves::hooks.declineButton = [] {
    return PayController::_instance ? PayController::_instance->NoBuyReturn() : nullptr;
  };
}

}  // namespace

void RegisterGame() {
  // Before any screen reads a balance: a purchase a kill cut short is charged or dropped first.
  Purchase::CompletePending();
  ui_art::RegisterBorders();
  dressup::RegisterTemplates();
  economy::RegisterEconomyTemplates();
  dressup::InstallCatalogueHooks();
  saves::InstallSaveHooks();
  InstallSavesWiring();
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
