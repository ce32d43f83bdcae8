// The room's undo and redo: every change the player makes to the room (placing, moving, resizing,
// mirroring, layering, deleting, clearing, a new wall or floor) is one step, up to kSteps of them.
// Ctrl+Z takes the last step back, Ctrl+Shift+Z and Ctrl+Y do it again; so do the two arrow buttons.
// The room's keys live here too: Delete removes the picked object, the arrows nudge it.
// A change is announced before it happens (Before()); after the pointer is let go the room is compared
// with what it was, and a step is kept only when something changed.
#pragma once
#include <memory>
#include <vector>

#include "data/RoomJsonObject.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace platform {
class Sprite;
}

namespace room {

class RoomHistory : public platform::Component {
 public:
  static RoomHistory* _instance;
  static constexpr size_t kSteps = 200;
  // Arrow keys move the picked object this far (units); with Shift, further.
  static constexpr float kNudge = 0.05f, kBigNudge = 0.5f;
  platform::Ref<platform::Button> undoButton, redoButton;

  // One object as it stands: which object it is, its record with its placement, its picture.
  struct Entry {
    int uid = 0;
    RoomJsonObjectPtr record;
    std::shared_ptr<platform::Sprite> sprite;
    bool operator==(const Entry& o) const;
  };
  struct State {
    std::vector<Entry> objects;
    RoomJsonObjectPtr wall, floor;
    std::shared_ptr<platform::Sprite> wallSprite, floorSprite;
    bool operator==(const State& o) const;
  };

  ~RoomHistory() override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  // The room is about to change.
  void Before();
  void Undo();
  void Redo();
  // Forgets every step (a saved room was brought back in its place).
  void Forget();
  size_t undoCount() const { return undo_.size(); }
  size_t redoCount() const { return redo_.size(); }
  // Whether the room differs from what was last saved or brought back.
  bool Unsaved();
  // The room as it is now counts as saved.
  void MarkSaved();
  // The room laid out this frame (a saved room brought back) counts as saved once the frame ends.
  void SavedAfterThisFrame() { resync_ = true; }

  static State Now();

 private:
  std::vector<State> undo_, redo_;
  State before_, saved_;
  bool armed_ = false, haveSaved_ = false, resync_ = false;
  void Settle();
  void Apply(const State& state);
  void Refresh();
};

// Announces a change to the room's history, when there is one.
void BeforeRoomChange();

}  // namespace room
