// The UI event system: hit-testing canvases, press / click / drag / wheel delivery, keyboard focus.
#include <cmath>

#include "platform/device/input.h"
#include "platform/ui/physics.h"
#include "platform/render/render_backend.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

namespace {

struct PointerState {
  PointerEventData data;
  Ref<Node> press;  // receives up and click
  Ref<Node> drag;   // receives drag events
  Ref<Selectable> pressedSelectable;
  bool eligibleForClick = false;
  bool down = false;
};
PointerState g_pointer;
Ref<InputField> g_focus;
constexpr float kDragThreshold = 10.0f;

// What a component is, as far as hit-testing cares.
enum : unsigned { kGroup = 1, kRect = 2, kCanvas = 4, kMask = 8, kScroll = 16, kGraphic = 32 };
unsigned KindOf(Component& c) {
  unsigned k = 0;
  if (c.As<CanvasGroup>()) k |= kGroup;
  if (c.As<RectTransform>()) k |= kRect;
  if (c.As<Canvas>()) k |= kCanvas;
  if (c.As<RectMask2D>()) k |= kMask;
  if (c.As<ScrollRect>()) k |= kScroll;
  if (c.As<Graphic>()) k |= kGraphic;
  return k;
}

// Topmost graphic under the point within one canvas: the last one drawn wins. The point is carried down
// the tree in each node's own space (one inverse local transform per node), with the parent's rect, so a
// grid of hundreds of cells costs one pass.
// A subtree whose groups let the pointer through holds nothing it can hit, unless a group in it ignores
// its parents (prunable says none does).
void HitNode(const Node& n, const Node* canvasRoot, Vec2 p, Rect parentRect, bool blocks, bool prunable,
             Graphic*& best) {
  if (!n.activeSelf()) return;
  if (&n != canvasRoot) {
    Vec3 lp = n.localPosition(), ls = n.localScale();
    float x = p.x - lp.x, y = p.y - lp.y;
    float angle = n.localEulerAngles().z;
    if (angle != 0) {
      float rad = -angle * 3.14159265358979f / 180.0f, c = std::cos(rad), s = std::sin(rad);
      float rx = c * x - s * y, ry = s * x + c * y;
      x = rx;
      y = ry;
    }
    if (ls.x == 0 || ls.y == 0) return;  // collapsed: nothing under it can be hit
    p = {x / ls.x, y / ls.y};
  }
  Canvas* canvas = nullptr;
  RectTransform* rt = nullptr;
  bool mask = false, scroller = false;
  bool hasGraphic = false;
  for (auto& c : n.components()) {
    Component* comp = c.get();
    unsigned kind = KindOf(*comp);
    if (!kind) continue;
    if (kind & kGroup) {
      auto* cg = static_cast<CanvasGroup*>(comp);
      if (cg->enabled()) blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
    } else if (kind & kRect) {
      rt = static_cast<RectTransform*>(comp);
    } else if (kind & kCanvas) {
      canvas = static_cast<Canvas*>(comp);
    } else if (kind & kMask) {
      mask = mask || comp->enabled();
    } else if (kind & kScroll) {
      auto* sr = comp->As<ScrollRect>();
      scroller = sr->enabled() && !sr->viewport;
    } else if (kind & kGraphic) {
      hasGraphic = true;
    }
  }
  if (canvas && &n != canvasRoot && canvas->enabled() && canvas->overrideSorting) return;
  if (!blocks && prunable) return;
  Rect r = parentRect;
  if (rt && &n == canvasRoot) {
    r = rt->rect();
  } else if (rt) {
    Vec2 size = rt->sizeDelta;
    size.x += parentRect.width * (rt->anchorMax.x - rt->anchorMin.x);
    size.y += parentRect.height * (rt->anchorMax.y - rt->anchorMin.y);
    r = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  }
  bool inside = p.x >= r.x && p.y >= r.y && p.x <= r.x + r.width && p.y <= r.y + r.height;
  if (blocks && rt && hasGraphic)
    for (auto& c : n.components())
      if (auto* g = c->As<Graphic>(); g && g->enabled() && g->raycastTarget) {
        const Vec2 slop = g->hitSlop;
        if (p.x >= r.x - slop.x && p.y >= r.y - slop.y && p.x <= r.x + r.width + slop.x &&
            p.y <= r.y + r.height + slop.y)
          best = g;
      }
  if (n.children().empty()) return;
  if (!mask && !scroller)
    if (Node* parent = n.parent())
      if (auto* sr = parent->GetComponent<ScrollRect>();
          sr && sr->enabled() && sr->viewport && sr->viewport->node() == &n)
        mask = true;
  // Clipped children cannot be hit outside the clip.
  if ((mask || scroller) && rt && !inside) return;
  for (auto& child : n.children()) HitNode(*child, canvasRoot, p, r, blocks, prunable, best);
}

template <class I>
Node* FindHandler(Node* start) {
  for (Node* n = start; n; n = n->parent())
    for (auto& c : n->components())
      if (c->isActiveAndEnabled() && c->template As<I>()) return n;
  return nullptr;
}

template <class I, class F>
void Execute(Node* target, F f) {
  if (!target) return;
  Ref<Node> guard(target);
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!guard || !c || !c->isActiveAndEnabled()) continue;
    if (auto* h = c->template As<I>()) f(*h);
  }
}

void Release(PointerState& p, Node* hitNode) {
  PointerEventData& e = p.data;
  if (Selectable* s = p.pressedSelectable.get()) s->SetPressed(false);
  p.pressedSelectable.reset();
  Node* press = p.press.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  Node* clickTarget = FindHandler<IPointerClickHandler>(hitNode);
  if (press && p.eligibleForClick && clickTarget == press) {
    e.clickCount = 1;
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  if (Node* drag = p.drag.get(); drag && e.dragging)
    Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
  p.press.reset();
  p.drag.reset();
  p.down = false;
  p.eligibleForClick = false;
  e.dragging = false;
  e.pointerPress = nullptr;
  e.pointerDrag = nullptr;
}

}  // namespace

void DeliverTap(Node* target, Vec2 screen) {
  if (!target) return;
  PointerState p;
  PointerEventData& e = p.data;
  e.pointerId = -1;
  e.position = e.pressPosition = screen;
  Canvas* canvas = target->GetComponentInParent<Canvas>();
  e.pressEventCamera = canvas ? canvas->camera() : Camera::main();
  // As a press and a release on the spot would go: the same handlers, found the same way.
  Node* down = FindHandler<IPointerDownHandler>(target);
  Node* click = FindHandler<IPointerClickHandler>(target);
  p.press = down ? down : click;
  p.down = true;
  p.eligibleForClick = true;
  e.pointerPress = p.press.get();
  Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  Release(p, target);
}

Graphic* EventSystem::RaycastUI(Vec2 screen) {
  auto canvases = CanvasesInDrawOrder();
  const bool prunable = !CanvasGroup::AnyIgnoresParents();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    Node* root = c->node();
    if (!root->activeInHierarchy()) continue;
    Graphic* best = nullptr;
    bool blocks = root->parent() ? GroupsOf(root->parent()).blocksRaycasts : true;
    Vec3 world = c->camera()->ScreenToWorldPoint({screen.x, screen.y, 0});
    Vec3 local = root->InverseTransformPoint({world.x, world.y, root->position().z});
    HitNode(*root, root, {local.x, local.y}, {}, blocks, prunable, best);
    if (best) return best;
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  if (pointerId > 0) return false;
  return RaycastUI(Input::mousePosition()) != nullptr;
}

InputField* EventSystem::focused() {
  return g_focus.get();
}
void EventSystem::SetFocus(InputField* field) {
  g_focus = field;
  Input::SetTextInput(field != nullptr);
}

void EventSystem::Reset() {
  KeyboardFocus::Reset();
  g_pointer = PointerState();
  g_focus.reset();
  Input::SetTextInput(false);
}

void EventSystem::Process() {
  PointerState& p = g_pointer;
  PointerEventData& e = p.data;
  Vec2 pos = Input::mousePosition();
  e.delta = {pos.x - e.position.x, pos.y - e.position.y};
  e.position = pos;
  e.pointerId = -1;
  e.pressEventCamera = Camera::main();

  if (Input::GetMouseButtonDown(0)) {
    Graphic* hit = RaycastUI(pos);
    Node* hitNode = hit ? hit->node() : nullptr;
    if (hit) {
      Canvas* canvas = hitNode->GetComponentInParent<Canvas>();
      e.pressEventCamera = canvas ? canvas->camera() : Camera::main();
    }
    e.pressPosition = pos;
    e.delta = {};
    e.dragging = false;
    e.clickCount = 0;
    // A press anywhere but the focused field ends its edit.
    if (InputField* f = g_focus.get();
        f && (!hitNode || (!hitNode->IsChildOf(f->node()) && hitNode != f->node())))
      f->DeactivateInputField();
    Node* down = FindHandler<IPointerDownHandler>(hitNode);
    Node* click = FindHandler<IPointerClickHandler>(hitNode);
    p.press = down ? down : click;
    p.drag = FindHandler<IDragHandler>(hitNode);
    p.down = true;
    p.eligibleForClick = true;
    e.pointerPress = p.press.get();
    e.pointerDrag = p.drag.get();
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (Node* pn = p.press.get())
      if (auto* s = pn->GetComponent<Selectable>(); s && s->IsInteractable()) {
        s->SetPressed(true);
        p.pressedSelectable = s;
      }
  } else if (p.down && Input::GetMouseButton(0)) {
    Node* drag = p.drag.get();
    if (drag && !e.dragging) {
      float dx = pos.x - e.pressPosition.x, dy = pos.y - e.pressPosition.y;
      if (std::sqrt(dx * dx + dy * dy) >= kDragThreshold) {
        e.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Dragging something else than what was pressed cancels the press (a cell in a scroll view).
        if (p.press.get() != drag) {
          if (Selectable* s = p.pressedSelectable.get()) s->SetPressed(false);
          p.pressedSelectable.reset();
          Execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
          p.press.reset();
          p.eligibleForClick = false;
        }
      }
    }
    if (drag && e.dragging && (e.delta.x != 0 || e.delta.y != 0) && p.drag)
      Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
  }
  if (Input::GetMouseButtonUp(0) && p.down) {
    if (e.dragging && p.drag && (e.delta.x != 0 || e.delta.y != 0))
      Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    Graphic* hit = RaycastUI(pos);
    Release(p, hit ? hit->node() : nullptr);
  }
  Vec2 wheel = Input::mouseScrollDelta();
  if (wheel.x != 0 || wheel.y != 0) {
    Graphic* hit = RaycastUI(pos);
    PointerEventData w = e;
    w.scrollDelta = wheel;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit ? hit->node() : nullptr),
                            [&](IScrollHandler& h) { h.OnScroll(w); });
  }
  // Keys that move the focus, unless a field takes them.
  InputField* typing = g_focus.get();
  KeyboardFocus::Process();
  // Keyboard to the focused field (Return that opened it this frame does not also close it).
  if (InputField* f = g_focus.get()) {
    if (!f->isActiveAndEnabled()) {
      g_focus.reset();
    } else {
      if (!Input::inputString().empty()) f->Insert(Input::inputString());
      if (Input::GetKeyDown(KeyCode::Backspace)) f->Backspace();
      if (f == typing && Input::GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
    }
  }
  // A field that went away while focused (its node destroyed or hidden) takes the text input with it.
  Input::SetTextInput(g_focus.get() != nullptr);
}

namespace {
class UiModule : public EngineModule {
 public:
  void DeliverPointer() override {
    // The layout of the last frame's render step is what the player sees and taps; a scene that came up
    // since has not had one yet.
    if (SceneManager::active() != laid_out_) LayoutAllCanvases();
    laid_out_ = SceneManager::active();
    DeliverColliderPointerEvents();
    EventSystem::Process();
  }

 private:
  Scene* laid_out_ = nullptr;
};
}  // namespace

std::unique_ptr<EngineModule> MakeUiModule() {
  backend::layoutCanvases = [] { LayoutAllCanvases(); };
  return std::make_unique<UiModule>();
}

}  // namespace platform
