#include "app/Game.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "app/Wiring.h"
#include "data/Purchase.h"
#include "dressup/DressupTemplates.h"
#include "economy/EconomyUi.h"
#include "platform/core/scene.h"
#include "room/RoomTemplates.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"

namespace app {

void RegisterGame() {
  // Before any screen reads a balance: a purchase a kill cut short is charged or dropped first.
  Purchase::CompletePending();
  ui_art::RegisterBorders();
  ui_kit::StyleFocusRing();
  dressup::RegisterTemplates();
  economy::RegisterEconomyTemplates();
  room::RegisterTemplates();
  WirePorts();
  platform::SceneManager::Register("Loading", BuildLoadingScene);
  platform::SceneManager::Register("Start", BuildStartScene, StartPreload());
}

}  // namespace app
