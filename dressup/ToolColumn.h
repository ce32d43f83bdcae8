// Keeps the tool buttons off the character: while she slides aside for the hair palette, the buttons
// on her side move down beside her legs, in step with her slide, and come back with her.
#pragma once
#include <vector>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ToolColumn : public platform::Component {
 public:
  struct Entry {
    platform::Ref<platform::RectTransform> button;
    platform::Vec2 home;   // anchored position while she stands in the middle
    platform::Vec2 aside;  // anchored position while she stands aside
  };
  // The character's node; its local x runs from 0 (home) to slide (aside). Up to clearUntil she stays
  // clear of the column at home, so it starts to move only then.
  platform::Ref<platform::Node> body;
  float clearUntil = 150;
  float slide = 250;
  std::vector<Entry> entries;
  // Buttons that stay where they are and fade out instead, taking no taps while she stands aside.
  std::vector<platform::Ref<platform::CanvasGroup>> fades;

  void LateUpdate() override;
  // 0 while she is clear of the column at home, 1 once she stands aside.
  float aside() const;
};
