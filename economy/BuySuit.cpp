/*
 * Swaps the success panel's plain picture for a suit preview and fills that with the banner and
 * thumbnails of one suit. Awake looks up only the references that are still empty, and the other
 * methods skip missing ones.
 */
#include "economy/BuySuit.h"

#include <string>

#include "economy/SuitThumbs.h"
#include "platform/render/render.h"

using namespace platform;

BuySuit* BuySuit::_instance = nullptr;

BuySuit::~BuySuit() {
  if (_instance == this) _instance = nullptr;
}

void BuySuit::Awake() {
  _instance = this;
  if (!panel) panel = node()->Find("GameObject");
  if (!suitItem)
    if (Node* image = node()->Find("GameObject/Image")) suitItem = image->GetComponent<Image>();
  if (!single) single = node()->Find("GameObject/single");
}

void BuySuit::SetActiv(bool show) {
  if (panel) panel->SetActive(show);
  if (plainPicture) plainPicture->SetActive(!show);
}

void BuySuit::SetSingle(const TaoJsonObjectPtr& json) {
  if (!json) return;
  // The banner is chosen by packageId: 7 loads "SoureImage/tao/7img".
  if (suitItem) suitItem->sprite = LoadSprite("SoureImage/tao/" + std::to_string(json->packageId) + "img");
  if (!single) return;
  if (!json->isShowIcon) {
    single->SetActive(false);
    return;
  }
  single->SetActive(true);
  // Other suit kinds leave the thumbnails as they were.
  if (json->dressType == 0 || json->dressType == 1)
    singlesImage = economy::FillSuitThumbs(single.get(), *json);
}
