// A manipulable object with a selection frame: a room object, a character in the room, or the text
// sticker. Its node carries the picture (a sprite renderer), a box collider for picking and this
// component; child 0 is the holder under which the frame shows, child 1 the hidden holder where it is
// parked (for the sticker, the two children of the node's first child).
#pragma once
#include <memory>
#include <type_traits>

#include "data/RoomJsonObject.h"
#include "platform/ui/physics.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"

class RoomItem : public platform::Component {
 public:
  // Scale limits, kept every frame.
  static constexpr float kMinScale = 0.3f, kMaxScale = 1.0f;
  static constexpr float kBodyMinScale = 0.4f, kBodyMaxScale = 0.7f;
  // Sizes of the frame's edge pictures at scale 1, in pixels.
  static constexpr float kLineV = 786.0f, kLineH = 448.0f;

  platform::Ref<platform::Node> leftTopButton, rightTopButton, leftDownButton, rightDownButton;
  // A character picture (sized from its outfit slot's saved size).
  bool isBody = false;
  platform::Ref<platform::Node> leftLine, rightLine, topLine, downLine;
  // The frame: lines and corners live below it; it moves between the two holders.
  platform::Ref<platform::Node> drawTransform;
  // The object may be dragged.
  bool CanMove = true;
  // The object's own record (a copy, never the catalogue's).
  RoomJsonObjectPtr myRoomJsonObject;
  // Whether the object makes itself the current selection on its first frame (new room objects do; the
  // sticker selects itself when it is shown).
  bool selectsItselfOnStart = true;
  // Scale of the corner buttons at object scale 1; the selected object's corners keep their size on the
  // screen whatever the object's scale, so they stay easy to tap.
  float cornerScale = 1;

  // The picture; fetched from the node on first read. None for the sticker.
  platform::SpriteRenderer* MyImage();
  void MyImage(platform::SpriteRenderer* renderer);
  platform::BoxCollider* collider() const;
  // The sticker's node also carries the sticker component.
  bool isSticker() const;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Lays the frame and collider out around the picture and takes the depth of the current order.
  void AutoSetPosAndScale();
  // Places the corners and lines around an a × b pixel rectangle centred on the holder.
  void LayFrame(float a, float b);
  // Writes position, order, scale and mirroring into the record (before a save).
  void SaveDynamicData();
  // Selection state.
  void ShowLine();
  void DisableLine();
  bool GetState() const;
  bool GetShowState() const;
  // Toggles the selection; when it is now selected, its picking depth comes in front of every object and
  // tempTransform names its node (true), else tempTransform is emptied (false).
  bool ReverseShow(platform::Ref<platform::Node>& tempTransform);
  // Sets the picture (a loaded character picture) unless the object is gone.
  void SetBodyImage(std::shared_ptr<platform::Sprite> sprite);
  // Deselects whatever is selected and makes this object the current selection, frame shown.
  void SelectAsCurrent();
  // Keeps the scale within the limits of its kind.
  void ClampScale();
  void KeepCornerSize();

  // The local depth that goes with an order (a higher order is nearer the camera).
  static float DepthOf(int order) { return -(static_cast<float>(order) / 1000.0f) - 1.0f; }
  // Sets the node's depth from an order, keeping x and y.
  void SetDepth(int order);
  // The order one above the highest handed out so far (which it becomes), saturating at the int limit.
  static int NextTopOrder();

  void DumpFields(platform::FieldWriter& w) const override;

 private:
  platform::Ref<platform::SpriteRenderer> myImage;
  platform::Ref<platform::BoxCollider> boxCollider;
  platform::Ref<platform::Node> showTransform;
  platform::Ref<platform::Node> disableTransform;
  bool sticker_ = false;
  bool parts_found_ = false;
  void FindParts();
};

// Whether a handle names a live object (a node queued for destruction counts as gone).
template <class T>
bool IsLive(const platform::Ref<T>& ref) {
  T* p = ref.get();
  if (!p) return false;
  if constexpr (std::is_base_of_v<platform::Component, T>)
    return !p->destroyPending() && p->node() && !p->node()->destroyPending();
  else
    return !p->destroyPending();
}
