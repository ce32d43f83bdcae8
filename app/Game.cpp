#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "app/UiArt.h"
#include "dressup/CatalogueHooks.h"
#include "dressup/DressupTemplates.h"
#include "economy/EconomyUi.h"
#include "platform/scene.h"
#include "saves/SavesScreen.h"

namespace app {

void RegisterGame() {
  ui_art::RegisterBorders();
  dressup::RegisterTemplates();
  economy::RegisterEconomyTemplates();
  dressup::InstallCatalogueHooks();
  saves::InstallSaveHooks();
  platform::SceneManager::Register("Loading", BuildLoadingScene);
  platform::SceneManager::Register("Start", BuildStartScene, StartPreload());
}

}  // namespace app
