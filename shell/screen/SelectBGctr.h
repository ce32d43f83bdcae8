// The highlight behind the selected category tab. Each item panel has its own, so choosing a room tab
// leaves the dress-up screen's chosen tab lit, and the other way round.
#pragma once
#include <memory>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class SelectBGctr : public platform::Component {
 public:
  static SelectBGctr* _instance;
  std::shared_ptr<platform::Sprite> selectBG, unSelectBG;

  ~SelectBGctr() override;
  void Awake() override;
  void Start() override;
  void ChangeBG(platform::Image* image);
  // Gives an item panel its highlight, in the house look (a pink ring).
  static SelectBGctr* AddTo(platform::Node* panel);
  // The highlight of the panel a tab sits in (the last one made when it sits in none).
  static SelectBGctr* Of(const platform::Node* tab);

 private:
  platform::Ref<platform::Image> preImage;
};
