/*
 * Builds a row of colour swatches and sends a click on one to the hair or to a worn garment,
 * depending on target_. Start subscribes to the body colour event and schedules WaitInit, which
 * creates the swatches and records their ring nodes. A click reaches Chosen, which raises the
 * event for both hair parts or tints the garment directly. For hair the ring then moves through
 * OnBodyColor, for a garment through Chosen itself, while RingTarget reads the colour afresh from
 * what is worn.
 */
#include "dressup/MyColor.h"

#include <string>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/StyleBook.h"
#include "dressup/BodyItem.h"
#include "dressup/ClothColorCtr.h"
#include "dressup/HtmlColor.h"
#include "dressup/InitColor.h"
#include "platform/io/i18n.h"
#include "platform/ui/translated.h"
#include "platform/ui/ui.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/SmallTools.h"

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

MyColor* MyColor::_instance = nullptr;

namespace {
bool HairTarget(BigEquipTypeID type) {
  return type == BigEquipTypeID::刘海 || type == BigEquipTypeID::后头发;
}

const char* TitleOf(BigEquipTypeID type) {
  switch (type) {
    case BigEquipTypeID::上衣:
      return N_("Top colour");
    case BigEquipTypeID::半身裙:
      return N_("Skirt colour");
    case BigEquipTypeID::裤子:
      return N_("Trousers colour");
    default:
      return N_("Hair colour");
  }
}

Node* Character() {
  return PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
}
}  // namespace

void MyColor::Target(BigEquipTypeID type) {
  // Both hair categories, and a category that ClothTintCategory rejects, become 刘海, so the later
  // HairTarget tests see one value for hair.
  target_ = HairTarget(type) || !ClothTintCategory(type) ? BigEquipTypeID::刘海 : type;
  if (title) ShowTranslated(title, TitleOf(target_));
  RingTarget();
}

void MyColor::RingTarget() {
  if (HairTarget(target_)) {
    Ring(FringeColour());
    return;
  }
  ClothColorCtr* cloth = dressup::WornClothLayer(Character(), int(target_));
  BodyItem* item = cloth ? cloth->node()->GetComponent<BodyItem>() : nullptr;
  Ring(item && item->myJsonObject ? item->myJsonObject->tintId : ConstNumber::DefaultColor);
}

void MyColor::Chosen(std::int16_t id) {
  if (HairTarget(target_)) {
    // Without this, an Init still waiting in InitColor could press its button and replace the
    // player's choice.
    if (InitColor::_instance) InitColor::_instance->ColourChosen();
    // There is no Ring call on this path, because the 刘海 event comes back through OnBodyColor.
    EventManager::Instance().BodyColorChange(BigEquipTypeID::刘海, id, false);
    EventManager::Instance().BodyColorChange(BigEquipTypeID::后头发, id, false);
    return;
  }
  ClothColorCtr* cloth = dressup::WornClothLayer(Character(), int(target_));
  if (cloth && cloth->Tint(id)) {
    Ring(id);
    return;
  }
  if (SmallTools::_instance)
    SmallTools::_instance->ShowToast(cloth ? "This one keeps its own colours" : "Put one on to colour it", 0);
}

void MyColor::Start() {
  _instance = this;
  go = Templates::Has(kSwatch);
  EventManager::Instance().BodyColorEvent.Subscribe(this, &MyColor::OnBodyColor);
  // Lets OnDestroy skip the unsubscribe when Start has not run.
  subscribed_ = true;
  Invoke("WaitInit", 1, [this] { WaitInit(); });
}

void MyColor::OnDestroy() {
  if (_instance == this) _instance = nullptr;
  if (subscribed_) EventManager::Instance().BodyColorEvent.Unsubscribe(this, &MyColor::OnBodyColor);
  subscribed_ = false;
}

// The ring follows every colour the hair takes: a swatch, the start-up reset, a suit, the clear.
void MyColor::OnBodyColor(BigEquipTypeID type, std::int16_t colorId, bool isClone) {
  if (type == BigEquipTypeID::刘海 && !isClone && HairTarget(target_)) Ring(colorId);
}

void MyColor::Ring(std::int16_t colorId) {
  // Requests made before WaitInit has filled the map are dropped; its closing RingTarget call
  // makes up for them.
  if (rings_.empty()) return;
  for (auto& [id, ring] : rings_)
    if (ring) ring->SetActive(id == colorId);
  // A colour without a swatch leaves the rings hidden and is reported as -1.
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
    // A missing label becomes "#", which does not parse, so the swatch falls back to a default
    // Color.
    if (faceImage) faceImage->color = ParseHtmlColor("#" + colour->colorLabel.value_or("")).value_or(Color{});
    const std::int16_t id = rowId;
    if (Node* ring = swatch->Find("Ring")) rings_[id] = ring;
    // The listener takes the id by value and tests its Ref before use, so it does not rely on a
    // bare pointer to this component.
    if (auto* button = swatch->GetComponent<Button>())
      button->onClick.AddListener([self = Ref<MyColor>(this), id] {
        if (self) self->Chosen(id);
      });
    if (rowId == ConstNumber::DefaultColor && faceImage) faceImage->sprite = sprite;
  }
  RingTarget();
}
