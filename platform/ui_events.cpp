// The UI event system: hit-testing canvases, press / click / drag / wheel delivery, keyboard focus.
#include <cmath>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render_backend.h"
#include "platform/ui.h"
#include "platform/ui_internal.h"

namespace platform {

namespace {

// Everything remembered between calls about the current press. The targets are held as Ref and
// looked at again before use, because a handler may destroy the node it is called on.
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
// Measured in a straight line from the press point: a move of (6, 8) is exactly 10 and starts a
// drag, while (6, 7) is about 9.2 and stays a click.
constexpr float kDragThreshold = 10.0f;

// Topmost graphic under the point within one canvas: the last one drawn wins.
void HitNode(const Node& n, const Node* canvasRoot, Vec2 screen, const Camera* cam, bool blocks,
             Graphic*& best) {
  if (!n.activeInHierarchy()) return;
  // A nested canvas with its own sorting is skipped with its whole subtree. The canvas under test
  // is exempt, or one that overrides sorting could not be hit at all.
  if (&n != canvasRoot)
    if (auto* c = n.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;
  // A group can only narrow what its parents allow unless it ignores them. The walk goes on below
  // a non-blocking group, since a deeper one with ignoreParentGroups may turn blocking back on.
  for (auto* cg : n.GetComponents<CanvasGroup>())
    if (cg->enabled()) blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
  // Each later match overwrites best, so children win over their parent and later siblings over
  // earlier ones.
  if (blocks)
    for (auto* g : n.GetComponents<Graphic>())
      if (g->enabled() && g->raycastTarget)
        if (RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), screen, cam)) best = g;
  if (n.children().empty()) return;
  // Clipped children cannot be hit outside the clip.
  if (ClipsChildren(n))
    if (auto* rt = n.GetComponent<RectTransform>();
        rt && !RectTransformUtility::RectangleContainsScreenPoint(rt, screen, cam))
      return;
  for (auto& child : n.children()) HitNode(*child, canvasRoot, screen, cam, blocks, best);
}

// Climbs from the start node to the nearest one with an active component of interface I, so a hit
// on a label inside a button finds the button. Gives null for a null start.
template <class I>
Node* FindHandler(Node* start) {
  for (Node* n = start; n; n = n->parent())
    for (auto& c : n->components())
      if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return n;
  return nullptr;
}

// Works on a copied list because a handler may add, remove or destroy components while the calls
// run. Once the node itself is gone, the guard skips the remaining components.
template <class I, class F>
void Execute(Node* target, F f) {
  if (!target) return;
  Ref<Node> guard(target);
  std::vector<Ref<Component>> comps;
  for (auto& c : target->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!guard || !c || !c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<I*>(c)) f(*h);
  }
}

// Ends a press in a fixed order: up, click, end of drag, then the state is cleared. The handlers
// still see the dragging flag and press data, so the clearing must stay last.
void Release(PointerState& p, Node* hitNode) {
  PointerEventData& e = p.data;
  if (Selectable* s = p.pressedSelectable.get()) s->SetPressed(false);
  p.pressedSelectable.reset();
  Node* press = p.press.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
  // A click needs the nearest click handler under the release point to be the pressed node, so
  // sliding off a button before letting go gives it an up but no click.
  Node* clickTarget = FindHandler<IPointerClickHandler>(hitNode);
  if (press && p.eligibleForClick && clickTarget == press) {
    e.clickCount = 1;
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
  }
  // A press that stayed below the threshold sent no begin, so it gets no end either.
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

Graphic* EventSystem::RaycastUI(Vec2 screen) {
  auto canvases = CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    Graphic* best = nullptr;
    // HitNode starts at the canvas node and does not see the groups above it, so their combined
    // blocking is passed in.
    bool blocks = c->node()->parent() ? GroupsOf(c->node()->parent()).blocksRaycasts : true;
    HitNode(*c->node(), c->node(), screen, c->camera(), blocks, best);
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
}

// Drops the press and the focus silently: no up, click or end of drag is sent, and the field is
// not deactivated.
void EventSystem::Reset() {
  g_pointer = PointerState();
  g_focus.reset();
}

void EventSystem::Process() {
  PointerState& p = g_pointer;
  PointerEventData& e = p.data;
  Vec2 pos = Input::mousePosition();
  // Must come before the position is overwritten, as it still holds the point of the previous
  // call.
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
    // The jump to the press point is not a drag movement.
    e.delta = {};
    e.dragging = false;
    e.clickCount = 0;
    // A press anywhere but the focused field ends its edit.
    if (InputField* f = g_focus.get();
        f && (!hitNode || (!hitNode->IsChildOf(f->node()) && hitNode != f->node())))
      f->DeactivateInputField();
    // A down handler takes the press even when a click handler sits nearer to the hit. Without
    // one, the click handler's node is tracked, so it can still get its click.
    Node* down = FindHandler<IPointerDownHandler>(hitNode);
    Node* click = FindHandler<IPointerClickHandler>(hitNode);
    p.press = down ? down : click;
    p.drag = FindHandler<IDragHandler>(hitNode);
    p.down = true;
    p.eligibleForClick = true;
    e.pointerPress = p.press.get();
    e.pointerDrag = p.drag.get();
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Read again from the Ref, since OnPointerDown may have destroyed the node.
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
    // The first drag event follows the begin in the same call, unless OnBeginDrag destroyed the
    // target, which p.drag shows.
    if (drag && e.dragging && (e.delta.x != 0 || e.delta.y != 0) && p.drag)
      Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
  }
  // Not part of the chain above, so a press and release seen in one call are both delivered.
  if (Input::GetMouseButtonUp(0) && p.down) {
    if (e.dragging && p.drag && (e.delta.x != 0 || e.delta.y != 0))
      Execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
    Graphic* hit = RaycastUI(pos);
    Release(p, hit ? hit->node() : nullptr);
  }
  Vec2 wheel = Input::mouseScrollDelta();
  if (wheel.x != 0 || wheel.y != 0) {
    Graphic* hit = RaycastUI(pos);
    // A copy, so the scroll amount does not linger in the data shared by the press and drag
    // events.
    PointerEventData w = e;
    w.scrollDelta = wheel;
    Execute<IScrollHandler>(FindHandler<IScrollHandler>(hit ? hit->node() : nullptr),
                            [&](IScrollHandler& h) { h.OnScroll(w); });
  }
  // Keyboard to the focused field.
  if (InputField* f = g_focus.get()) {
    if (!f->isActiveAndEnabled()) {
      g_focus.reset();
    } else {
      // Text goes in before Return is looked at, so characters typed in the same frame still reach
      // the field.
      if (!Input::inputString().empty()) f->Insert(Input::inputString());
      if (Input::GetKeyDown(KeyCode::Backspace)) f->Backspace();
      if (Input::GetKeyDown(KeyCode::Return)) f->DeactivateInputField();
    }
  }
}

namespace {
class UiModule : public EngineModule {
 public:
  // Layout runs first so that hit tests use the current rectangles.
  void DeliverPointer() override {
    LayoutAllCanvases();
    DeliverColliderPointerEvents();
    EventSystem::Process();
  }
};
}  // namespace

std::unique_ptr<EngineModule> MakeUiModule() {
  backend::layoutCanvases = [] { LayoutAllCanvases(); };
  return std::make_unique<UiModule>();
}

}  // namespace platform
