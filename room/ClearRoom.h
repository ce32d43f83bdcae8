// The room's clear button: removes every placed object and character; wall and floor stay. A room with
// something in it is asked about first.
#pragma once
#include "platform/core/scene.h"
#include "platform/io/i18n.h"

class ClearRoom : public platform::Component {
 public:
  static ClearRoom* _instance;
  ~ClearRoom() override;
  void Awake() override;
  static constexpr const char* kQuestion = N_("Empty the room? Everything in it goes; the walls and floor stay.");
  // The button's tap: asks first when there is anything to remove, then clears.
  void AskToClear();
  void Clear();
  static void ClearRoomFunction(platform::Node* ClearParent);
};
