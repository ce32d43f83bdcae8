// Switches the shown category panel, on the dress-up screen and on the room screen.
#pragma once
#include <map>

#include "data/Enums.h"
#include "data/SingleTon.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

// Keeps the registered panels and the current and previous category of both screens. Switch
// through the CurrentType and RoomCurrentType setters: the click methods read the "before" fields
// but do not update them, so a direct call may hide a panel other than the one showing.
class PanelManager : public SingleTon<PanelManager> {
 public:
  using Group = platform::Ref<platform::CanvasGroup>;

  // A switch made while currentType is still None looks None up as the previous category, so the
  // map needs an entry for it too; an empty reference will do.
  std::map<BigEquipTypeID, Group> EquipDic_Camvas;
  BigEquipTypeID currentType = BigEquipTypeID::None;
  BigEquipTypeID beforeType = BigEquipTypeID::None;
  std::map<RoomEquipTypeID, Group> roomEquipDic_Camvas;
  RoomEquipTypeID roomCurrentType = RoomEquipTypeID::None;
  RoomEquipTypeID roomBeforeType = RoomEquipTypeID::None;

  void CurrentType(BigEquipTypeID value);
  BigEquipTypeID CurrentType() const { return currentType; }
  void RoomCurrentType(RoomEquipTypeID value);
  RoomEquipTypeID RoomCurrentType() const { return roomCurrentType; }

  void SelectButtonClick(BigEquipTypeID equipType);
  void DisBeforePanel(platform::CanvasGroup* cg);
  void ActiveCurrentSelectPanel(platform::CanvasGroup* cg);
  void roomSelectButtonClick(RoomEquipTypeID equipType);
  void roomDisBeforePanel(platform::CanvasGroup* cg);
  void roomActiveCurrentSelectPanel(platform::CanvasGroup* cg);
};
