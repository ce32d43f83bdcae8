// Base of a category panel: its own canvas group and the grid's content node.
#pragma once
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class EquipBase : public platform::Component {
 public:
  // Cells are created under it.
  platform::Ref<platform::Node> targetParent;
  void Start() override;

 protected:
  platform::Ref<platform::CanvasGroup> canvasGroup;
};
