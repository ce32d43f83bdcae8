/*
 * Shows what a rewarded video pays and passes the watch press to Upltvmgr with the reward the
 * panel was opened for. Awake looks its nodes up by path, so they must exist by then. OpenPanel
 * stores the reward, composes the text and brings the panel into view.
 */
#include "services/AdsPanel.h"

#include <string>

#include "data/ConstNumber.h"
#include "platform/io/i18n.h"
#include "platform/ui/translated.h"
#include "services/Upltvmgr.h"
#include "shell/screen/ReturnButton.h"

using namespace platform;

AdsPanel* AdsPanel::_instance = nullptr;

AdsPanel::~AdsPanel() {
  if (_instance == this) _instance = nullptr;
}

void AdsPanel::Awake() {
  _instance = this;
  BG = node()->Find("BG");
  if (Node* close = node()->Find("BG/Image/Close")) back_ = close->GetComponent<ReturnButton>();
  if (Node* watch = node()->Find("BG/Image/AdsButton"))
    if (auto* button = watch->GetComponent<Button>()) {
      // The listener sits on the button and may outlive the panel, so it holds a Ref and tests it
      // first.
      Ref<AdsPanel> self(this);
      button->onClick.AddListener([self] {
        // The video pays what this panel was opened for, whatever was asked for since.
        if (self && Upltvmgr::_instance) Upltvmgr::_instance->WatchFromPanel(self->from_);
      });
    }
}

bool AdsPanel::open() const {
  return BG && BG->activeSelf();
}

void AdsPanel::OpenPanel(CurrentVideoFrom from) {
  from_ = from;
  if (rewardText)
    ShowComposed(rewardText.get(), [from] {
      return from == CurrentVideoFrom::None
                 ? std::string(i18n::Tr("Watch a short video\nto cheer us on!"))
                 : i18n::Fill(i18n::TrN("Watch a short video\nand get {n} coin!", "Watch a short video\nand get {n} coins!",
                                        ConstNumber::awardCoin),
                              {{"n", std::to_string(ConstNumber::awardCoin)}});
    });
  // Reward and text are updated even while open, but the back action must not be registered twice.
  if (!BG || open()) return;
  BG->SetActive(true);
  if (back_) back_->Register();
}
