// The room's clear button: removes every placed object and character; wall and floor stay.
#pragma once
#include "platform/core/scene.h"

class ClearRoom : public platform::Component {
 public:
  static ClearRoom* _instance;
  ~ClearRoom() override;
  void Awake() override;
  void Clear();
  static void ClearRoomFunction(platform::Node* ClearParent);
};
