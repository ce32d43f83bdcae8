/*
 * Swaps the picture of three background images and, beside each, the record that describes it.
 * Awake remembers the records it finds as the defaults, so whatever they should be must be set
 * before it runs. The two reset methods send those defaults through the same change methods, which
 * keeps picture and record together.
 */
#include "shell/screen/BGCtr.h"

using namespace platform;

BGCtr* BGCtr::_instance = nullptr;

BGCtr::~BGCtr() {
  if (_instance == this) _instance = nullptr;
}

void BGCtr::Awake() {
  _instance = this;
  // The pointers are copied, not the records, so until the first change the default and the
  // current record are one object.
  DefaultJsonObject = CurrentBGJsonObject;
  DefaultRoomBGObject = CurrentRoomBGJsonObject;
  DefaultRoomDBObject = CurrentRoomDBJsonObject;
}

void BGCtr::ChangeBodyBG(std::shared_ptr<Sprite> sprite, BodyJsonObjectPtr record) {
  // With no image linked the picture is skipped, but the record still changes.
  if (bodyBgSprite) bodyBgSprite->sprite = std::move(sprite);
  CurrentBGJsonObject = std::move(record);
}

void BGCtr::SetBodyDefaultBG() {
  ChangeBodyBG(DefaultBodyBGSprite, DefaultJsonObject);
}

void BGCtr::ChangeRoomBG(std::shared_ptr<Sprite> sprite, RoomJsonObjectPtr record) {
  if (roomBgSprite) roomBgSprite->sprite = std::move(sprite);
  CurrentRoomBGJsonObject = std::move(record);
}

void BGCtr::ChangeDiBan(std::shared_ptr<Sprite> sprite, RoomJsonObjectPtr record) {
  if (dibanSprite) dibanSprite->sprite = std::move(sprite);
  CurrentRoomDBJsonObject = std::move(record);
}

void BGCtr::SetRoomDefault() {
  ChangeRoomBG(DefaultRoomBGSprite, DefaultRoomBGObject);
  ChangeDiBan(DefaultRoomDBSprite, DefaultRoomDBObject);
}

void BGCtr::DumpFields(FieldWriter& w) const {
  w.Number("currentBG", CurrentBGJsonObject ? CurrentBGJsonObject->dressupID : 0);
}
