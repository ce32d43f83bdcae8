// The colour square's handle: follows drags, stays inside the square and reports its position.
#pragma once
#include "data/Event.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

using RetureTextuePosition = void(platform::Vec2 pos);

class ColorCircle : public platform::Component, public platform::IDragHandler {
 public:
  Event<RetureTextuePosition> getPos;
  float width = 256, height = 256;

  void Start() override;
  void OnDrag(platform::PointerEventData& e) override;
  // Keeps the anchored position within 0 … width − 1 and 0 … height − 1.
  void Clamp();
  void setShowColor();

 private:
  platform::RectTransform* Rect();
  platform::Ref<platform::RectTransform> rt;
};
