// A room grid cell: a tap puts its item into the room.
#pragma once
#include "data/RoomJsonObject.h"
#include "shell/screen/GridCells.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class RoomSmallItem : public platform::Component, public IRoomGridCell {
 public:
  platform::Ref<platform::Image> image;  // the cell's picture
  RoomJsonObjectPtr MyDataFormJson;      // the catalogue record; never changed

  void Awake() override;
  void OnClickButton();
  void SetChildImage(const std::shared_ptr<platform::Sprite>& sprite) override;
  void SetRecord(const RoomJsonObjectPtr& record) override { MyDataFormJson = record; }
  void DumpFields(platform::FieldWriter& w) const override;

 private:
  platform::Ref<platform::Button> button;
};
