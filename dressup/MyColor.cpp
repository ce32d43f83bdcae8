#include "dressup/MyColor.h"

#include <string>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/BodyItem.h"
#include "dressup/HtmlColor.h"
#include "dressup/InitColor.h"
#include "platform/ui/ui.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

namespace {
constexpr const char* kSwatch = "Prefabs/ColorItem";

// The colour of the fringe she wears now.
std::int16_t FringeColour() {
  Node* body = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  Node* fringe = body ? body->Find("FrontHair") : nullptr;
  BodyItem* item = fringe ? fringe->GetComponent<BodyItem>() : nullptr;
  return item && item->myJsonObject ? item->myJsonObject->colorId : ConstNumber::DefaultColor;
}

}  // namespace

void MyColor::Start() {
  go = Templates::Has(kSwatch);
  EventManager::Instance().BodyColorEvent.Subscribe(this, &MyColor::OnBodyColor);
  subscribed_ = true;
  Invoke("WaitInit", 1, [this] { WaitInit(); });
}

void MyColor::OnDestroy() {
  if (subscribed_) EventManager::Instance().BodyColorEvent.Unsubscribe(this, &MyColor::OnBodyColor);
  subscribed_ = false;
}

// The ring follows every colour the hair takes: a swatch, the start-up reset, a suit, the clear.
void MyColor::OnBodyColor(BigEquipTypeID type, std::int16_t colorId, bool isClone) {
  if (type == BigEquipTypeID::刘海 && !isClone) Ring(colorId);
}

void MyColor::Ring(std::int16_t colorId) {
  if (rings_.empty()) return;
  for (auto& [id, ring] : rings_)
    if (ring) ring->SetActive(id == colorId);
  ringed_ = rings_.count(colorId) ? colorId : -1;
}

void MyColor::WaitInit() {
  if (!go) return;
  for (auto& [rowId, colour] : DataManager::Instance().ColorData()) {
    if (colour->type != 0) continue;
    Node* swatch = Templates::Instantiate(kSwatch, node());
    swatch->name("Color" + std::to_string(rowId));
    Node* face = swatch->GetChild(0);
    Image* faceImage = face ? face->GetComponent<Image>() : nullptr;
    if (faceImage) faceImage->color = ParseHtmlColor("#" + colour->colorLabel.value_or("")).value_or(Color{});
    const std::int16_t id = rowId;
    if (Node* ring = swatch->Find("Ring")) rings_[id] = ring;
    if (auto* button = swatch->GetComponent<Button>())
      button->onClick.AddListener([id] {
        if (InitColor::_instance) InitColor::_instance->ColourChosen();
        EventManager::Instance().BodyColorChange(BigEquipTypeID::刘海, id, false);
        EventManager::Instance().BodyColorChange(BigEquipTypeID::后头发, id, false);
      });
    if (rowId == ConstNumber::DefaultColor && faceImage) faceImage->sprite = sprite;
  }
  Ring(FringeColour());
}
