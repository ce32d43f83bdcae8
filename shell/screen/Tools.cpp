/*
 * Carries out the scene's panel actions: it plays the colour tween, switches the save content on
 * and off, reports room and share taps, and hands the last picture to SmallTools. The panel
 * references may be empty, so they are tested before use. Other code reaches the live component
 * through _instance, which Awake sets and the destructor clears.
 */
#include "shell/screen/Tools.h"

#include "data/DataManager.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/SmallTools.h"

using namespace platform;

Tools* Tools::_instance = nullptr;

Tools::~Tools() {
  if (_instance == this) _instance = nullptr;
}

void Tools::Awake() {
  _instance = this;
}

void Tools::OnClickColor() {
  if (ColorPanel) ColorPanel->DOPlayForward();
}

void Tools::ResetColor() {
  if (ColorPanel) ColorPanel->DOPlayBackwards();
  if (PlayerManager::Instance) PlayerManager::Instance->SetColorBodyResetPos();
}

void Tools::OnClickRoom() {
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Room, FireBaseEventType::Once);
}

void Tools::ShowContent() {
  if (SaveContent) SaveContent->SetActive(true);
}

void Tools::DisContent() {
  // The content stays active for 0.2 seconds after the call, and only then does WaitAnim switch it
  // off.
  Invoke("WaitAnim", 0.2f, [this] { WaitAnim(); });
}

void Tools::WaitAnim() {
  if (SaveContent) SaveContent->SetActive(false);
}

void Tools::ShareSprite() {
  DataManager& store = DataManager::Instance();
  const std::string& path = store.currentScreenPath;
  // An empty path and a path whose file has gone get different messages; in both cases nothing is
  // shared or reported.
  if (path.empty() || !platform::Files::Exists(path)) {
    if (SmallTools::_instance)
      SmallTools::_instance->ShowToast(path.empty() ? N_("Nothing to share yet: take a picture first")
                                                    : N_("That picture is gone: take a new one to share"),
                                       0);
    return;
  }
  if (SmallTools::_instance) SmallTools::_instance->ShareSprite(path, DataManager::ShareTitle, DataManager::ShareUrl());
  FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_Share, FireBaseEventType::Once);
}
