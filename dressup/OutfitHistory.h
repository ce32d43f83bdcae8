// Undo and redo for the outfit: every change the player makes to what the doll wears (wearing, taking
// off, colouring, clearing, a background, a surprise look, a restored slot) becomes one step. The
// history keeps whole pictures of the outfit rather than the actions, so a step goes back exactly
// whatever route the change took. Purchases are no part of an outfit and are never undone.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "data/BodyJsonObject.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class BodySmallItem;

namespace dressup {

// One layer of the character as it shows now, with the colour fields of its record.
struct LayerState {
  std::string name;
  BodyJsonObjectPtr record;
  std::shared_ptr<platform::Sprite> sprite;
  int order = 0;
  platform::Color color;
  // The tint and outline overlays of a tintable layer and its controller's last colour.
  bool tintable = false;
  std::shared_ptr<platform::Sprite> tintSprite, lineSprite;
  int tintOrder = 0, lineOrder = 0;
  platform::Color tintColor, lineColor, controllerColor;
  bool operator==(const LayerState&) const = default;
};

// The colour fields of a record: a tint is written into the (shared) record, and a record that is no
// longer worn keeps it for the next time it is.
struct RecordColour {
  BodyJsonObjectPtr record;
  std::int16_t colorId = 0;
  float colorR = 0, colorG = 0, colorB = 0;
  std::int16_t tintId = 18;
  bool operator==(const RecordColour&) const = default;
};

// Everything an outfit change touches: the layers in child order, the colours of the catalogue's
// records and the worn ones, the background and the grid cells shown selected.
struct OutfitState {
  std::vector<LayerState> layers;
  std::vector<RecordColour> colours;
  BodyJsonObjectPtr background;
  std::shared_ptr<platform::Sprite> backgroundSprite;
  std::vector<std::pair<std::int16_t, platform::Ref<BodySmallItem>>> selected;
  bool operator==(const OutfitState& other) const;
};

// Reads the outfit off a character node; layers about to be destroyed do not count.
OutfitState ReadOutfit(platform::Node* character);
// Puts an outfit read earlier back on the same character, layer by layer, without wearing anything.
void ApplyOutfit(platform::Node* character, const OutfitState& state);

class OutfitHistory : public platform::Component {
 public:
  static OutfitHistory* _instance;
  // More than enough for an evening of trying on; the oldest steps go first.
  static constexpr int kMaxSteps = 100;

  platform::Ref<platform::Node> character;
  // Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y and R press these.
  platform::Ref<platform::Button> undoButton, redoButton, surpriseButton;

  ~OutfitHistory() override;
  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  bool Undo();
  bool Redo();
  bool canUndo() const { return cursor_ > 0; }
  bool canRedo() const { return cursor_ + 1 < static_cast<int>(steps_.size()); }
  int steps() const { return static_cast<int>(steps_.size()); }

  // A clear is followed, a frame later, by what is put on after it (a slot restore, a suit): the two
  // make one step. Called by the clear.
  static void HoldThroughNextFrame();
  // The change under way is the player's even if no input arrived this frame (a look drawn by a
  // button that a test or a script pressed directly).
  static void MarkPlayerChange();

 private:
  void Observe();
  void Show(int index);
  void RefreshButtons();
  std::vector<OutfitState> steps_;
  int cursor_ = -1;
  int hold_ = 0;
  bool cause_ = false;
};

}  // namespace dressup
