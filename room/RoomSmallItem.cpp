/*
 * Hands a tap on the cell to the event manager together with the record the cell holds; until
 * SetRecord has supplied one, taps do nothing.
 */
#include "room/RoomSmallItem.h"

#include "data/EventManager.h"

using namespace platform;

void RoomSmallItem::Awake() {
  button = node()->GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { OnClickButton(); });
}

void RoomSmallItem::OnClickButton() {
  if (MyDataFormJson) EventManager::Instance().RoomOnClick(MyDataFormJson);
}

void RoomSmallItem::SetChildImage(const std::shared_ptr<Sprite>& sprite) {
  if (image) image->sprite = sprite;
}

void RoomSmallItem::DumpFields(FieldWriter& w) const {
  // A cell without a record reports 0.
  w.Number("dressupId", MyDataFormJson ? MyDataFormJson->dressupId : 0);
}
