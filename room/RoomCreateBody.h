// A character button: puts the outfit saved in its slot (named by the node: "1", "2", ...) into the room
// as a character picture, at most three at a time. Shows the sprite "lock" while the slot has no picture.
#pragma once
#include "platform/core/scene.h"
#include "platform/io/i18n.h"
#include "platform/ui/ui.h"

class RoomCreateBody : public platform::Component {
 public:
  // Where characters are put: the room's "Body" parent.
  platform::Ref<platform::Node> ParentTrans;
  static constexpr int kMaxCharacters = 3;
  static constexpr const char* kFullToast = N_("Create a ceiling （*>.<*）");
  static constexpr const char* kLockedToast = N_("Save an outfit in this slot to bring her here");

  void Start() override;
  void CreateBody();
  // Whether the slot's picture is still the "lock" sprite.
  bool Locked();

 private:
  platform::Ref<platform::Button> button;
  platform::Ref<platform::Image> image;
  void FindImage();
};
