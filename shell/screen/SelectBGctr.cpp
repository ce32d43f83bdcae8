/*
 * Marks the chosen tab by giving its image the ring sprite and the previous one the clear sprite.
 * A tab finds its highlight through Of, which searches upwards from the tab and falls back on the
 * shared instance.
 */
#include "shell/screen/SelectBGctr.h"

#include "shell/ui/UiArt.h"

SelectBGctr* SelectBGctr::_instance = nullptr;

SelectBGctr::~SelectBGctr() {
  if (_instance == this) _instance = nullptr;
}

// Also set at creation so that a tab's first-frame click never finds it missing.
void SelectBGctr::Awake() {
  _instance = this;
}

void SelectBGctr::Start() {
  _instance = this;
}

SelectBGctr* SelectBGctr::AddTo(platform::Node* panel) {
  auto* highlight = panel->AddComponent<SelectBGctr>();
  highlight->selectBG = ui_art::RingPanel({0, 0, 0, 0}, style::kPink, style::radius::kCard, 8);
  highlight->unSelectBG = ui_art::Clear();
  return highlight;
}

SelectBGctr* SelectBGctr::Of(const platform::Node* tab) {
  if (tab)
    if (auto* own = tab->GetComponentInParent<SelectBGctr>()) return own;
  return _instance;
}

void SelectBGctr::ChangeBG(platform::Image* image) {
  // Clearing before lighting keeps a tab lit when it is chosen twice in a row. A null image just
  // removes the highlight.
  if (preImage) preImage->sprite = unSelectBG;
  if (image) image->sprite = selectBG;
  preImage = image;
}
