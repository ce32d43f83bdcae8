#include "shell/screen/ReturnButton.h"

#include "data/EventManager.h"
#include "shell/Ports.h"
#include "shell/screen/ResetBody.h"

using namespace platform;

void ReturnButton::Start() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClick(); });
}

// A panel's close button acts once per showing: a second tap while it closes must not pop the entry
// of whatever lies beneath (or offer to quit). A panel that puts its own entries on the stack, not
// through Entry(), is not known here and keeps the plain pop.
void ReturnButton::OnClick() {
  if (closesPanel() && madeEntry_ && !registered()) return;
  EventManager::Instance().OnAndroidReturn();
}

bool ReturnButton::closesPanel() const {
  return doBack1 || doBack2 || doPlay1 || doPlay2 || disObject || showObject || resetBody;
}

std::function<void()> ReturnButton::Entry() {
  auto token = std::make_shared<int>(0);
  entry_ = token;
  madeEntry_ = true;
  Ref<ReturnButton> self(this);
  return [self, token] {
    if (self) self->OnClickBack();
  };
}

void ReturnButton::Register() {
  if (registered()) return;
  EventManager::Instance().androidBack.push_back(Entry());
}

void ReturnButton::OnClickBack() {
  if (isPlayChaPing) shell::ports.showInterstitial();
  if (doBack1) doBack1->DOPlayBackwards();
  if (doBack2) doBack2->DOPlayBackwards();
  if (doPlay1) doPlay1->DOPlayForward();
  if (doPlay2) doPlay2->DOPlayForward();
  if (disObject) disObject->SetActive(true);
  if (showObject) showObject->SetActive(false);
  if (resetBody) resetBody->ResetBodyPos();
}
