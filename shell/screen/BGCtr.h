// The three backgrounds (dress-up background, room wall, room floor) and the records behind them.
#pragma once
#include <memory>

#include "data/BodyJsonObject.h"
#include "data/RoomJsonObject.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class BGCtr : public platform::Component {
 public:
  platform::Ref<platform::Image> bodyBgSprite;
  platform::Ref<platform::Image> roomBgSprite;
  platform::Ref<platform::Image> dibanSprite;
  std::shared_ptr<platform::Sprite> DefaultBodyBGSprite;
  BodyJsonObjectPtr DefaultJsonObject;
  static BGCtr* _instance;
  std::shared_ptr<platform::Sprite> DefaultRoomBGSprite, DefaultRoomDBSprite;
  RoomJsonObjectPtr DefaultRoomBGObject, DefaultRoomDBObject;
  // The records shown now; dressupID 0 is the default background, which is no catalogue item.
  BodyJsonObjectPtr CurrentBGJsonObject = std::make_shared<BodyJsonObject>();
  RoomJsonObjectPtr CurrentRoomBGJsonObject = std::make_shared<RoomJsonObject>();
  RoomJsonObjectPtr CurrentRoomDBJsonObject = std::make_shared<RoomJsonObject>();

  ~BGCtr() override;
  void Awake() override;
  void ChangeBodyBG(std::shared_ptr<platform::Sprite> sprite, BodyJsonObjectPtr bodyJsonObject);
  void SetBodyDefaultBG();
  void ChangeRoomBG(std::shared_ptr<platform::Sprite> sprite, RoomJsonObjectPtr roomJsonObject);
  void ChangeDiBan(std::shared_ptr<platform::Sprite> sprite, RoomJsonObjectPtr roomJsonObject);
  void SetRoomDefault();
  void DumpFields(platform::FieldWriter& w) const override;
};
