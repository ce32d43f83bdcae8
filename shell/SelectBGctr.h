// The highlight behind the selected category tab.
#pragma once
#include <memory>

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

// Gives the previous image its unselected sprite back, then highlights the new one and remembers
// it; a null image only clears the highlight.
class SelectBGctr : public platform::Component {
 public:
  static SelectBGctr* _instance;
  std::shared_ptr<platform::Sprite> selectBG, unSelectBG;

  ~SelectBGctr() override;
  void Awake() override;
  void Start() override;
  void ChangeBG(platform::Image* image);

 private:
  platform::Ref<platform::Image> preImage;
};
