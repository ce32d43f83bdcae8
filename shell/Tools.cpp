/*
 * Holds the actions behind the tool buttons: it plays the colour panel's animation forward or
 * back, sends the room event, and shows or hides the save content.
 */
#include "shell/Tools.h"

#include "shell/PlayerManager.h"
#include "shell/EventContent.h"
#include "shell/FireBasemgr.h"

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
  // SaveContent stays active for another 0.2 seconds, then WaitAnim hides it.
  Invoke("WaitAnim", 0.2f, [this] { WaitAnim(); });
}

void Tools::WaitAnim() {
  if (SaveContent) SaveContent->SetActive(false);
}
