#include "signin/QiandaoRegister.h"

#include "data/EventManager.h"
#include "signin/NetQiandao.h"

using namespace platform;

QiandaoRegister* QiandaoRegister::_instance = nullptr;

QiandaoRegister::~QiandaoRegister() {
  if (_instance == this) _instance = nullptr;
}

void QiandaoRegister::Awake() {
  _instance = this;
}

void QiandaoRegister::Start() {
  if (auto* button = node()->GetComponent<Button>()) button->onClick.AddListener([this] { Open(); });
}

void QiandaoRegister::Open() {
  QD();
  if (NetQiandao::_instance) NetQiandao::_instance->AskAgain();
  if (panelTween) panelTween->DOPlayForward();
}

void QiandaoRegister::QD() {
  // A second entry for the same open panel would cost the player a second back press.
  if (registered_ || !rbButton) return;
  registered_ = true;
  Ref<QiandaoRegister> self(this);
  // Through the close button's own entry, so a second tap on it while the panel fades does not pop
  // whatever lies beneath.
  auto entry = rbButton->Entry();
  EventManager::Instance().androidBack.push_back([self, entry] {
    if (self) self->registered_ = false;
    entry();
  });
}
