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

class FrameRig;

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
  // The frame: lines and corners live below it; the picked object wears it in its show holder.
  platform::Ref<platform::Node> drawTransform;
  // The frame this object wears when picked (room objects share one); none for a slot preview's picture.
  platform::Ref<FrameRig> rig;
  // The object may be dragged.
  bool CanMove = true;
  // The object's own record (a copy, never the catalogue's).
  RoomJsonObjectPtr myRoomJsonObject;
  // Which object this is, for the room's undo steps (an object brought back by an undo takes its old one).
  int uid = ++uidCount_;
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
  // Places the corners and lines around an a × b pixel rectangle centred on the holder (kept for when the
  // object next wears the frame).
  void LayFrame(float a, float b);
  // The frame's rectangle in pixels, and its centre in the object's own units.
  platform::Vec2 frameSize() const { return {frameA_, frameB_}; }
  platform::Vec3 frameCentre() const;
  // Whether a point (world) lies in the middle of the object, where a tap always means the object itself
  // and never one of its corners: the frame's rectangle less a border as wide as a corner button's half,
  // at most a quarter of the object's width or height.
  bool InCentreArea(platform::Vec3 world) const;
  // Brings the object in front of every other: the next order, the depth that goes with it.
  void BringToTop();
  // Mirrors the picture; a character turns about her frame's middle, and her frame goes with her.
  void Mirror();
  // Moves the object back so that at least a grip of it (kGrip units, or all of it when it is smaller)
  // stays on the screen: an object dragged away is never lost.
  void KeepOnScreen();
  static constexpr float kGrip = 0.8f;
  // Keeps all of its frame on the screen, as far as it fits (the sticker, whose handles must stay in
  // reach as its text grows).
  void KeepWholeOnScreen();
  // The picking depth of an object picked by a second tap: nearer than every object.
  void SetPickDepth();
  // Whether the object wears its frame now.
  bool WearsFrame() const;
  // Takes the frame off before the object is removed, so the shared frame outlives it.
  static void LetGoOfFrame(platform::Node* object);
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
  static inline int uidCount_ = 0;
  platform::Ref<platform::SpriteRenderer> myImage;
  platform::Ref<platform::BoxCollider> boxCollider;
  platform::Ref<platform::Node> showTransform;
  platform::Ref<platform::Node> disableTransform;
  bool sticker_ = false;
  bool parts_found_ = false;
  float frameA_ = 0, frameB_ = 0;
  bool whole_ = false;
  void FindParts();
  void Wear();
  void Park();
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
