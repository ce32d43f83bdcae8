// Screen-space UI: canvases, rect layout, images, texts, buttons, toggles, input fields, canvas groups,
// scroll views with grid layout, and the UI event system.
//
// A canvas lays its rect-based children out in canvas pixels (the 1080 x 1920 reference, scaled to the
// logical screen) and sits in front of the main camera, so its nodes also have world positions that
// agree with world sprites. Screen points are pixels with the origin bottom-left (input.h).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/core/scene.h"

namespace platform {

class Camera;
class RectTransform;

// A list of handlers that code can also invoke (button clicks, value changes).
template <class... Args>
class UIEvent {
 public:
  using Handler = std::function<void(Args...)>;
  // Returns an id for RemoveListener.
  int AddListener(Handler h) {
    handlers_.push_back({++next_, std::move(h)});
    return next_;
  }
  void RemoveListener(int id) {
    std::erase_if(handlers_, [id](auto& e) { return e.first == id; });
  }
  void RemoveAllListeners() { handlers_.clear(); }
  int listenerCount() const { return static_cast<int>(handlers_.size()); }
  // Runs every handler in order; handlers added meanwhile wait for the next call.
  void Invoke(Args... args) {
    auto copy = handlers_;
    for (auto& [id, h] : copy)
      if (h) h(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 0;
};

// What a UI handler learns about the pointer.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 delta;          // since the previous event
  Vec2 pressPosition;  // where the press began
  Camera* pressEventCamera = nullptr;
  Node* pointerPress = nullptr;
  Node* pointerDrag = nullptr;
  Vec2 scrollDelta;
  bool dragging = false;
  int clickCount = 0;
};

// Handler interfaces: a component that derives from one receives that event for its node.
struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};

// Rect layout: anchors and pivot are normalized in the parent's rect; anchoredPosition is the pivot's
// offset from the anchor reference point; sizeDelta adds to the anchors' span. The node's local position
// stays the truth for tweens and code: RectTransform reads it back whenever it was changed.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  Vec2 anchoredPosition() const;
  void anchoredPosition(Vec2 value);
  // Convenience: anchors at one point with a fixed size.
  void SetSize(float width, float height) { sizeDelta = {width, height}; }
  // Fills the parent (anchors 0..1, no offsets).
  void Stretch();
  // The rect in the node's local space (pivot at the origin).
  Rect rect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  // Screen rectangle (origin bottom-left) through the canvas camera; empty when not under a canvas.
  Rect screenRect() const;
  // Internal: places the node's local position from the anchors (layout pass).
  void Layout();
  // Internal: whether the node is still where the layout put it (x and y).
  bool PlacedAt(Vec3 place) const {
    return node() && node()->localPosition().x == place.x && node()->localPosition().y == place.y;
  }
  RectTransform* parentRect() const;
  void DumpFields(FieldWriter& w) const override;

 private:
  mutable Vec2 anchored_{0, 0};
  mutable Vec3 written_{1e30f, 0, 0};
  void Sync() const;
};

// Conversions between screen points and rect-based nodes.
class RectTransformUtility {
 public:
  // The point where the screen ray meets the rect's plane, in world space; false when it misses it.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                                 Vec3& world);
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vec2 screen, const Camera* camera,
                                                 Vec2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera);
};

// A screen-space canvas. A root canvas covers the screen; a nested canvas with overrideSorting draws as
// its own item. sortingOrder places it among world sprites.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  Vec2 referenceResolution{1080, 1920};
  // The camera the canvas draws through (null = the main camera).
  Ref<Camera> worldCamera;

  // Canvas pixels per screen pixel on the current screen.
  float scaleFactor() const;
  Camera* camera() const;
  Canvas();
  ~Canvas() override;
  // Every canvas alive, in creation order.
  static const std::vector<Canvas*>& all();
  void Awake() override;
  void DumpFields(FieldWriter& w) const override;
  // Internal: positions the root canvas in front of its camera and lays out its children (those under a
  // faded-out group too when asked).
  void UpdateLayout(bool includeHidden = false);
};

// Fades and switches off interaction for a subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  CanvasGroup();
  ~CanvasGroup() override;
  // Whether any group alive ignores its parents: only then can a subtree that does not block the
  // pointer hold one that does.
  static bool AnyIgnoresParents();
  void DumpFields(FieldWriter& w) const override;
};

// Whether anything of the node can show: it is active and no canvas group on it or above it has faded
// it out (an endless decoration on a closed panel need not ask for frames).
bool CanShow(const Node& node);

// Base of everything the UI draws. A graphic adds a RectTransform to its node in its creation handler
// when there is none; scene builders (whose creation handlers run after the build) add it first.
class Graphic : public Component {
 public:
  Color color;
  // Whether the pointer can hit it.
  bool raycastTarget = true;
  // Grows the area the pointer hits beyond the rect, by x on the left and right and y below and above
  // (canvas pixels): a small button takes a finger without a larger picture.
  Vec2 hitSlop{0, 0};
  void Awake() override;
  RectTransform* rectTransform() const;
  // Colour with every canvas group's alpha applied.
  Color effectiveColor() const;
  // Internal: draws itself (canvas pass). tint multiplies colour (button states).
  virtual void Draw() {}
  Color tint{1, 1, 1, 1};
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced };
  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  // Sets the rect's size to the sprite's pixel size.
  void SetNativeSize();
  void Draw() override;
  void DumpFields(FieldWriter& w) const override;
};

// Shows a whole texture (a camera's target, a generated picture).
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  // Normalized part of the texture shown (x, y from the bottom).
  Rect uvRect{0, 0, 1, 1};
  void Draw() override;
  void DumpFields(FieldWriter& w) const override;
};

// A TrueType font at one size; glyphs it lacks come from the fallback fonts.
class Font {
 public:
  // "Font/NAME" resolves through FindFontFile (font_files.h); file paths are taken as they are.
  static std::shared_ptr<Font> Load(const std::string& pathOrResource);
  // The default font (DejaVu Sans).
  static std::shared_ptr<Font> Default();
  const std::string& name() const { return name_; }
  const std::string& filePath() const { return path_; }

  // Internal.
  std::string name_;
  std::string path_;
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// How a text lies in its rect (its plate) once laid out for a screen.
struct TextLayout {
  float fontSize = 0;  // canvas pixels, after any shrinking
  int pixelSize = 0;   // the size rasterised, in target pixels
  int lines = 0;
  Vec2 size;           // the laid-out block, canvas pixels
  Vec2 plate;          // the rect it must stay in, canvas pixels
  bool fits = true;    // every line lies inside the plate
};

class Text : public Graphic {
 public:
  Text();
  ~Text() override;
  const std::string& text() const { return text_; }
  void text(std::string value);
  std::shared_ptr<Font> font;
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Wraps at word boundaries (and between East Asian characters) to the rect's width; otherwise one
  // line for each line of the text.
  bool wrap = true;
  float lineSpacing = 1.0f;
  // Keeps the text inside its rect: wraps when it may, then shrinks the font step by step, down to
  // minFontSize (0: kMinFontShare of fontSize, not under kMinFontFloor), until every line fits. What
  // still does not fit at the floor is drawn squeezed into the rect rather than past it.
  bool shrinkToFit = false;
  int minFontSize = 0;
  static constexpr float kMinFontShare = 0.5f;
  static constexpr int kMinFontFloor = 16;
  // Size in canvas pixels of the laid-out text at its full size, on one line per line of text.
  Vec2 preferredSize();
  // How the text lays out on a screen drawn at outputScale target pixels per logical pixel (a window
  // of 360 x 640 shows the 1080 x 1920 screen at 1/3), at rest.
  TextLayout LayoutAt(float outputScale = 1);
  // As it was last drawn, and the pixel size of the picture it was drawn from.
  const TextLayout& lastLayout() const;
  Vec2 renderedPixels() const;
  void Draw() override;
  void DumpFields(FieldWriter& w) const override;
  struct Cache;

 private:
  std::string text_;
  std::unique_ptr<Cache> cache_;
};

// Every text shown (labels and toasts) passes through the filter on its way to the screen when one is
// set: a pseudo-language for layout checks stretches and accents it. What is stored never changes.
void SetShownTextFilter(std::function<std::string(const std::string&)> filter);
std::string ShownText(const std::string& text);

// Base of interactive controls: interactable, and a target graphic tinted by state.
class Selectable : public Component {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Whether the keys can reach it (KeyboardFocus); a blind catcher says no.
  bool focusable = true;
  // Shown on the target image while pressed, when set.
  std::shared_ptr<Sprite> pressedSprite;
  // Interactable and not switched off by a canvas group above it.
  bool IsInteractable() const;
  bool pressed() const { return pressed_; }
  // Internal: the event system marks the pressed control.
  void SetPressed(bool value) { pressed_ = value; }
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 protected:
  bool pressed_ = false;
  std::shared_ptr<Sprite> normal_sprite_;
  bool swapped_ = false;
  friend class EventSystem;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  void DumpFields(FieldWriter& w) const override;
};

class Toggle;
// Keeps at most one toggle of the group on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void NotifyToggleOn(Toggle* toggle);
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;
  bool isOn() const { return is_on_; }
  void isOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  // Shown while on.
  Ref<Graphic> graphic;
  UIEvent<bool> onValueChanged;
  void group(ToggleGroup* g);
  ToggleGroup* group() const { return group_.get(); }
  void OnPointerClick(PointerEventData& e) override;
  void Start() override;
  void DumpFields(FieldWriter& w) const override;

 private:
  void Set(bool value, bool notify);
  bool is_on_ = false;
  Ref<ToggleGroup> group_;
};

// Keyboard text entry: a tap focuses it, typed text (SDL text input) goes in at the end, Backspace
// deletes, Enter ends the edit. The caret blinks after the text while focused.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  const std::string& text() const { return text_; }
  void text(std::string value);
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  // In characters (code points); 0 = no limit.
  int characterLimit = 0;
  UIEvent<const std::string&> onValueChanged;
  UIEvent<const std::string&> onEndEdit;
  // Typed or pasted text was cut at characterLimit.
  UIEvent<> onLimitReached;
  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  void OnPointerClick(PointerEventData& e) override;
  void Update() override;
  void OnDisable() override;
  void DumpFields(FieldWriter& w) const override;
  // Internal: keyboard input while focused.
  void Insert(const std::string& utf8);
  void Backspace();

 private:
  void Refresh();
  std::string text_;
};

// Drags, flings and wheel-scrolls its content inside the viewport, which clips it.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> content;
  // Clips and bounds the content; this node when null.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Fraction of velocity kept per second.
  float decelerationRate = 0.135f;
  float scrollSensitivity = 40;
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  // 0 = bottom / left, 1 = top / right.
  float verticalNormalizedPosition() const;
  void verticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const;
  void horizontalNormalizedPosition(float value);
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  RectTransform* viewRect() const;
  // Scrolls the least that shows the whole of target (a node under the content), within bounds.
  void ScrollToShow(const RectTransform& target);
  // Scrolls one view's length on: direction 1 shows what lies below (or right), -1 what lies above.
  void Page(int direction);

 private:
  void Clamp();
  Vec2 velocity_;
  Vec2 drag_start_content_;
  Vec2 drag_start_pointer_;
  Vec2 last_pos_;
  bool dragging_ = false;
};

// Clips its subtree to its rect (a scroll view's viewport clips on its own).
class RectMask2D : public Component {};

// Lays its active children out in cells, left to right and top to bottom.
class GridLayoutGroup : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing{0, 0};
  // left, right, top, bottom
  float padding[4] = {0, 0, 0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  // Grows the node's rect to fit the cells (the content of a scroll view).
  bool fitContent = true;
  // Internal: layout pass.
  void Layout();

 private:
  struct Shape {
    Vec2 cellSize, spacing;
    float padding[4];
    Constraint constraint;
    int constraintCount;
    bool fitContent;
    float width, height;
    bool operator==(const Shape& o) const {
      return cellSize.x == o.cellSize.x && cellSize.y == o.cellSize.y && spacing.x == o.spacing.x &&
             spacing.y == o.spacing.y && padding[0] == o.padding[0] && padding[1] == o.padding[1] &&
             padding[2] == o.padding[2] && padding[3] == o.padding[3] && constraint == o.constraint &&
             constraintCount == o.constraintCount && fitContent == o.fitContent && width == o.width &&
             height == o.height;
    }
  };
  Shape last_shape_{};
  std::vector<RectTransform*> last_cells_;
  std::vector<Vec3> last_places_;
};

// The UI event system: delivers pointer events to the topmost UI target under the pointer.
class EventSystem {
 public:
  // Whether the pointer (finger id; -1 and 0 = the mouse / touch 0) is over a UI element that blocks
  // rays.
  static bool IsPointerOverGameObject(int pointerId = -1);
  // The topmost raycast target under a screen point, or null.
  static Graphic* RaycastUI(Vec2 screen);
  // The input field with keyboard focus, if any.
  static InputField* focused();
  static void SetFocus(InputField* field);
  // Internal: pointer step of the frame (called by the UI module).
  static void Process();
  static void Reset();
};

// Keyboard play. Every control a tap could reach now (a Button, Toggle or InputField that is active,
// interactable, focusable, on the screen and the topmost thing under its middle, or scrolled out of a
// scroll view that is) can take the focus. Tab and Shift+Tab walk them in reading order, the arrows go
// to the nearest one in their direction, Return or Space presses the focused one as a tap would, Page
// Up and Page Down scroll its grid. A modal panel's dim covers everything under it, so the keys stay in
// the top panel, and when the focused control goes away the focus goes back to the one before it.
// A ring (the root "FocusRing") shows round the focused control from the first key on, until a tap.
// While a text field takes the keyboard, the keys are its own.
class KeyboardFocus {
 public:
  static Selectable* current();
  static bool ringShown();
  // Moves the focus (it scrolls into view); the ring shows there if it is shown.
  static void Focus(Selectable* control);
  // The controls the keys can reach now, in reading order.
  static std::vector<Selectable*> Reachable();
  // The ring's picture (sliced), its tint, and how far it stands out of the control (canvas pixels).
  static void SetRingLook(std::shared_ptr<Sprite> sprite, Color tint, float outset);
  // While this says yes, the arrow keys are the game's (the room's picked object moves with them).
  static void SetArrowsTaken(std::function<bool()> taken);
  // Internal: the keyboard step of the frame (the event system's), and a fresh start.
  static void Process();
  static void Reset();
};

// Lays every canvas out (internal: the render step does it once a frame). Subtrees faded out by a canvas
// group are skipped unless includeHidden (the scene dump shows where everything sits).
void LayoutAllCanvases(bool includeHidden = false);

}  // namespace platform
