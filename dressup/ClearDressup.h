// The clear button: takes off everything but the four fixed layers and puts the default hair back.
#pragma once
#include "platform/render/render.h"
#include "platform/core/scene.h"

class BodyItem;

class ClearDressup : public platform::Component {
 public:
  static ClearDressup* _instance;
  // Children 0 to 3 of a character node are its fixed layers; nothing takes them away.
  static constexpr int kFixedLayers = 4;

  platform::Ref<BodyItem> FrontHairItem, backHairItem, clothesItem;
  platform::Ref<platform::SpriteRenderer> FrontHairItemsr, backHairItemsr, clothesItemsr;

  ~ClearDressup() override;
  void Awake() override;
  void Start() override;
  void Clear();
  void OnClickClear(platform::Node* targetParent, bool clearBody);
  // Removes every child from index 4 on (at the end of the frame).
  void CloneClear(platform::Node* targetParent);
};
