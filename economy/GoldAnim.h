// One reward flight: up to five groups of pictures burst out and fly to a counter, which pulses as
// they arrive. The flight ends (and is removed) one second after its first group has all been launched.
#pragma once
#include <vector>

#include "data/Enums.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class GoldAnim : public platform::Component {
 public:
  using Level = GoldAnimLevel;

  void Awake() override;
  void Play(platform::Node* target, Level level);
  // Group k (1 … 5): every picture on the level node of that number and below it, in hierarchy order.
  const std::vector<platform::Ref<platform::Image>>& group(int k) const;

 private:
  platform::Routine Fly(std::vector<platform::Ref<platform::Image>> images,
                        platform::Ref<platform::Node> destination);
  static void Launch(platform::Node* image, bool odd, platform::Vec3 P,
                     platform::Ref<platform::Node> destination);
  static void Pulse(platform::Node* destination);
  void EndFlight();

  platform::Ref<platform::Node> Lv1, Lv2, Lv3, Lv4, Lv5;
  std::vector<platform::Ref<platform::Image>> images_1, images_2, images_3, images_4, images_5;
};
