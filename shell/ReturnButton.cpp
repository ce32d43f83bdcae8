/*
 * Sends the on-screen button through the same EventManager call as the back key, and lets a panel
 * register OnClickBack as its close action.
 */
#include "shell/ReturnButton.h"

#include "data/EventManager.h"
#include "shell/ResetBody.h"

using namespace platform;

void ReturnButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([] { EventManager::Instance().OnAndroidReturn(); });
}

void ReturnButton::Register() {
  Ref<ReturnButton> self(this);
  EventManager::Instance().androidBack.push_back([self] {
    // The stack may outlive the panel, so the entry checks its Ref first.
    if (self) self->OnClickBack();
  });
}

void ReturnButton::OnClickBack() {
  // Needs both the panel's flag and a connected function.
  if (isPlayChaPing && showInterstitial) showInterstitial();
  if (doBack1) doBack1->DOPlayBackwards();
  if (doBack2) doBack2->DOPlayBackwards();
  if (doPlay1) doPlay1->DOPlayForward();
  if (doPlay2) doPlay2->DOPlayForward();
  if (disObject) disObject->SetActive(true);
  if (showObject) showObject->SetActive(false);
  if (resetBody) resetBody->ResetBodyPos();
}
