#include "dressup/MyColor.h"

#include <string>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/HtmlColor.h"
#include "platform/ui.h"

using namespace platform;

namespace {
constexpr const char* kSwatch = "Prefabs/ColorItem";
}

void MyColor::Start() {
  go = Templates::Has(kSwatch);
  Invoke("WaitInit", 1, [this] { WaitInit(); });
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
    if (auto* button = swatch->GetComponent<Button>())
      button->onClick.AddListener([id] {
        EventManager::Instance().BodyColorChange(BigEquipTypeID::刘海, id, false);
        EventManager::Instance().BodyColorChange(BigEquipTypeID::后头发, id, false);
      });
    if (rowId == ConstNumber::DefaultColor && faceImage) faceImage->sprite = sprite;
  }
}
