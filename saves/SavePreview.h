// The live copy of one outfit slot's character, drawn by a camera of its own into the slot's picture.
// It lives outside the slot row, so its routines (rebuilding it, restoring the slot onto the main
// character) carry on while the row is closed.
#pragma once
#include <vector>

#include "data/BodyJsonObject.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"

class SavePreview : public platform::Component {
 public:
  // The preview character (its worn layers are its children, the four fixed ones first).
  platform::Ref<platform::Node> character;
  // Draws the character into the slot's picture; the outfit picture is taken with it too.
  platform::Ref<platform::Camera> camera;

  // Takes the preview's outfit off and, a frame later when the removed layers are gone, puts records
  // on it (backgrounds are not part of a preview). A rebuild still under way is replaced.
  platform::RoutineHandle Show(std::vector<BodyJsonObjectPtr> records);
  // The latest rebuild (done once the records are on).
  const platform::RoutineHandle& showing() const { return showing_; }

 private:
  platform::Routine ShowRoutine(std::vector<BodyJsonObjectPtr> records);
  platform::RoutineHandle showing_;
};
