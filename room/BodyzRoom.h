// The outfit pictures on the room's character buttons: loaded at start and after each outfit save.
#pragma once
#include <string>
#include <vector>

#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class BodyzRoom : public platform::Component {
 public:
  static BodyzRoom* _instance;
  // images[i] shows the outfit of slot i + 1.
  std::vector<platform::Ref<platform::Image>> images;

  ~BodyzRoom() override;
  void Awake() override;
  void Start() override;
  // Loads every saved outfit picture.
  void Init();
  // Reloads the picture of outfit slot id (after that outfit was saved).
  void UpdateBody(int id);
  platform::Routine Load(std::string path, int x, int y, platform::Ref<platform::Image> targetImage);
};
