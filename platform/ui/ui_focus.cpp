// Keyboard play: the focus, its ring, and the keys that move and press it.
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/routines.h"
#include "platform/device/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"

namespace platform {

namespace {

struct FocusState {
  Ref<Selectable> current;
  // Controls focused before, newest last: where the focus goes back to when its control goes away.
  std::vector<Ref<Selectable>> earlier;
  Ref<Node> ring;
  Ref<RectTransform> frame;
  bool shown = false;
  std::shared_ptr<Sprite> sprite;
  Color tint{1, 1, 1, 1};
  float outset = 14;
  std::function<bool()> arrowsTaken;
  long searchAgainAt = 0;
};
FocusState F;
constexpr std::size_t kEarlier = 32;
constexpr long kSearchPause = 6;
constexpr const char* kRingName = "FocusRing";
// Drawn over every canvas of the game.
constexpr int kRingSorting = 32000;

Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}
Vec2 Centre(Rect r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}
Rect ScreenArea() {
  return {0, 0, float(ScreenWidth()), float(ScreenHeight())};
}
bool Under(const Node* n, const Node* ancestor) {
  return n == ancestor || n->IsChildOf(ancestor);
}

// The scroll view a control scrolls in (not one it is itself).
ScrollRect* ScrollerOf(const Node* n) {
  for (Node* p = n->parent(); p; p = p->parent())
    if (auto* sr = p->GetComponent<ScrollRect>(); sr && sr->isActiveAndEnabled() && sr->content &&
                                                  n->IsChildOf(sr->content->node()))
      return sr;
  return nullptr;
}

// Whether anything of the control can be hit by the pointer.
bool HitsOnItsOwn(const Node& n) {
  for (Graphic* g : n.GetComponentsInChildren<Graphic>())
    if (g->raycastTarget && g->enabled()) return true;
  return false;
}

// Whether a tap at the middle of a scroll view's visible part lands in it (nothing covers it).
bool ScrollerOnTop(ScrollRect* sr, std::map<ScrollRect*, bool>* memo) {
  if (memo)
    if (auto it = memo->find(sr); it != memo->end()) return it->second;
  bool top = false;
  if (RectTransform* v = sr->viewRect()) {
    Rect vis = Intersect(v->screenRect(), ScreenArea());
    if (vis.width > 0) {
      Graphic* g = EventSystem::RaycastUI(Centre(vis));
      top = g && Under(g->node(), sr->node());
    }
  }
  if (memo) (*memo)[sr] = top;
  return top;
}

// Where the keys can reach the control: the middle of its visible part, or of its whole rect when its
// scroll view has it out of sight. Null when they cannot.
bool Reach(Selectable* s, Rect* where, std::map<ScrollRect*, bool>* memo = nullptr, bool* inView = nullptr) {
  if (!s || !s->focusable || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
  Node* n = s->node();
  if (!CanShow(*n)) return false;
  auto* rt = n->GetComponent<RectTransform>();
  if (!rt) return false;
  Rect r = rt->screenRect();
  if (r.width < 2 || r.height < 2) return false;
  Rect screen = ScreenArea();
  // A catcher as big as the screen (tap anywhere to go on) is no control to walk to.
  if (r.width >= 0.9f * screen.width && r.height >= 0.9f * screen.height) return false;
  ScrollRect* sr = ScrollerOf(n);
  Rect clip = screen;
  if (sr)
    if (RectTransform* v = sr->viewRect()) clip = Intersect(clip, v->screenRect());
  Rect vis = Intersect(r, clip);
  if (vis.width >= std::min(r.width, 8.0f) && vis.height >= std::min(r.height, 8.0f)) {
    Graphic* g = EventSystem::RaycastUI(Centre(vis));
    // A control that takes its taps through something else (a sticker's text, tapped on its collider)
    // is reachable where nothing of the interface covers it.
    if ((g && Under(g->node(), n)) || (!g && !HitsOnItsOwn(*n))) {
      if (where) *where = r;
      if (inView) *inView = true;
      return true;
    }
  }
  if (!sr || !ScrollerOnTop(sr, memo)) return false;
  if (where) *where = r;
  if (inView) *inView = false;
  return true;
}

struct Item {
  Selectable* s;
  Rect r;
  ScrollRect* scroller = nullptr;
  bool inView = true;
};

// Rows from the top, each from the left: a rect joins the row of the first one when its middle is level
// with that one's rect.
template <class T, class RectOf>
void ReadingOrder(std::vector<T>& v, RectOf rectOf) {
  std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) {
    Rect ra = rectOf(a), rb = rectOf(b);
    return ra.y + ra.height > rb.y + rb.height;
  });
  for (std::size_t i = 0; i < v.size();) {
    const float bottom = rectOf(v[i]).y;
    std::size_t j = i + 1;
    while (j < v.size() && Centre(rectOf(v[j])).y >= bottom) ++j;
    std::stable_sort(v.begin() + long(i), v.begin() + long(j),
                     [&](const T& a, const T& b) { return rectOf(a).x < rectOf(b).x; });
    i = j;
  }
}

// Reading order. The controls of a scroll view go together, where its view is, in the order of its
// content (so scrolling does not shuffle them among the rest).
std::vector<Item> ReachableItems() {
  std::vector<Item> items;
  Scene* scene = SceneManager::active();
  if (!scene) return items;
  std::map<ScrollRect*, bool> memo;
  for (Selectable* s : scene->FindObjectsOfType<Selectable>()) {
    Item item{s, {}};
    if (Reach(s, &item.r, &memo, &item.inView)) {
      item.scroller = ScrollerOf(s->node());
      items.push_back(item);
    }
  }
  struct Unit {
    Rect r;
    std::vector<Item> items;
  };
  std::vector<Unit> units;
  std::map<ScrollRect*, std::size_t> unitOf;
  for (const Item& item : items) {
    if (!item.scroller) {
      units.push_back({item.r, {item}});
      continue;
    }
    auto [it, fresh] = unitOf.try_emplace(item.scroller, units.size());
    if (fresh) {
      Rect view = item.r;
      if (RectTransform* v = item.scroller->viewRect()) view = Intersect(v->screenRect(), ScreenArea());
      units.push_back({view, {}});
    }
    units[it->second].items.push_back(item);
  }
  ReadingOrder(units, [](const Unit& u) { return u.r; });
  std::vector<Item> out;
  for (Unit& u : units) {
    ReadingOrder(u.items, [](const Item& i) { return i.r; });
    out.insert(out.end(), u.items.begin(), u.items.end());
  }
  return out;
}

void Remember(Selectable* old) {
  if (!old) return;
  std::erase_if(F.earlier, [old](const Ref<Selectable>& r) { return !r || r.get() == old; });
  F.earlier.emplace_back(old);
  if (F.earlier.size() > kEarlier) F.earlier.erase(F.earlier.begin());
}

void MoveTo(Selectable* s) {
  if (!s || s == F.current.get()) return;
  Remember(F.current.get());
  std::erase_if(F.earlier, [s](const Ref<Selectable>& r) { return r.get() == s; });
  F.current = s;
  if (ScrollRect* sr = ScrollerOf(s->node()))
    if (auto* rt = s->node()->GetComponent<RectTransform>()) sr->ScrollToShow(*rt);
}

// The focus once its control cannot be reached: the newest earlier one that can, else the first in
// reading order; none while nothing can (a panel still fading).
Selectable* Fallback(const std::vector<Item>& items) {
  if (items.empty()) return nullptr;
  for (auto it = F.earlier.rbegin(); it != F.earlier.rend(); ++it)
    for (const Item& item : items)
      if (item.s == it->get()) return item.s;
  return items.front().s;
}

// The nearest control in the direction (dx, dy): the gap along it counts, the offset across it more.
Selectable* Neighbour(const std::vector<Item>& items, Rect from, float dx, float dy) {
  Selectable* best = nullptr;
  float bestScore = 0, bestDist = 0;
  const Vec2 c0 = Centre(from);
  ScrollRect* own = F.current ? ScrollerOf(F.current->node()) : nullptr;
  for (const Item& item : items) {
    if (item.s == F.current.get()) continue;
    // Out of sight in another scroll view: the arrows go into a view through what it shows.
    if (!item.inView && item.scroller != own) continue;
    const Rect r = item.r;
    const Vec2 c = Centre(r);
    const float along = (c.x - c0.x) * dx + (c.y - c0.y) * dy;
    if (along <= 1) continue;
    // The far edges too: a control that reaches no further than this one is not past it.
    float gap, across;
    if (dx != 0) {
      if (dx > 0 ? r.x + r.width <= from.x + from.width : r.x >= from.x) continue;
      gap = dx > 0 ? r.x - (from.x + from.width) : from.x - (r.x + r.width);
      across = std::max({0.0f, r.y - (from.y + from.height), from.y - (r.y + r.height)});
    } else {
      if (dy > 0 ? r.y + r.height <= from.y + from.height : r.y >= from.y) continue;
      gap = dy > 0 ? r.y - (from.y + from.height) : from.y - (r.y + r.height);
      across = std::max({0.0f, r.x - (from.x + from.width), from.x - (r.x + r.width)});
    }
    const float score = std::max(gap, 0.0f) + 3 * across;
    const float dist = std::hypot(c.x - c0.x, c.y - c0.y);
    if (!best || score < bestScore - 0.5f || (std::abs(score - bestScore) <= 0.5f && dist < bestDist)) {
      best = item.s;
      bestScore = score;
      bestDist = dist;
    }
  }
  return best;
}

// The scroll view with the most on the screen among those the keys reach into (Page Up and Page Down
// from outside any).
ScrollRect* BiggestScroller(const std::vector<Item>& items) {
  ScrollRect* best = nullptr;
  float most = 0;
  for (const Item& item : items) {
    if (!item.scroller || item.scroller == best) continue;
    RectTransform* v = item.scroller->viewRect();
    if (!v) continue;
    Rect r = Intersect(v->screenRect(), ScreenArea());
    if (r.width * r.height > most) {
      most = r.width * r.height;
      best = item.scroller;
    }
  }
  return best;
}

// A ring picture when the game gave none: a plain rounded frame.
std::shared_ptr<Sprite> DefaultRing() {
  constexpr int kSize = 48, kWidth = 6;
  Picture p(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int edge = std::min({x, y, kSize - 1 - x, kSize - 1 - y});
      p.SetPixel(x, y, edge < kWidth ? Color{1, 1, 1, 1} : Color{0, 0, 0, 0});
    }
  auto sprite = Sprite::Create(Texture::FromPicture(p), {0, 0, float(kSize), float(kSize)}, {0.5f, 0.5f});
  for (float& b : sprite->border) b = kSize / 2 - 2;
  return sprite;
}

Node* Ring() {
  Scene* scene = SceneManager::active();
  if (!scene) return nullptr;
  if (Node* n = F.ring.get(); n && n->scene() == scene && !n->destroyPending()) return n;
  Node* root = scene->CreateRoot(kRingName);
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kRingSorting;
  Node* frame = root->AddChild("Frame");
  auto* rt = frame->AddComponent<RectTransform>();
  auto* image = frame->AddComponent<Image>();
  if (!F.sprite) F.sprite = DefaultRing();
  image->sprite = F.sprite;
  image->type = Image::Type::Sliced;
  image->color = F.tint;
  image->raycastTarget = false;
  F.ring = root;
  F.frame = rt;
  root->SetActive(false);
  return root;
}

// Puts the ring round the control (or hides it).
void PlaceRing(Selectable* s) {
  Node* ring = F.ring.get();
  if (!F.shown || !s) {
    if (ring && ring->activeSelf()) ring->SetActive(false);
    return;
  }
  ring = Ring();
  if (!ring) return;
  auto* rt = s->node()->GetComponent<RectTransform>();
  auto* canvasRect = ring->GetComponent<RectTransform>();
  auto* canvas = ring->GetComponent<Canvas>();
  if (!rt || !canvasRect || !canvas || !F.frame) return;
  Rect r = rt->screenRect();
  if (ScrollRect* sr = ScrollerOf(s->node()))
    if (RectTransform* v = sr->viewRect())
      if (Rect clip = Intersect(r, v->screenRect()); clip.width > 0) r = clip;
  // A control at the edge of the screen keeps its whole ring in sight.
  const float out = F.outset * canvas->scaleFactor();
  Rect screen = ScreenArea();
  r = Intersect(r, {screen.x + out, screen.y + out, screen.width - 2 * out, screen.height - 2 * out});
  Vec2 a, b;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, {r.x, r.y}, canvas->camera(), a) ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect, {r.x + r.width, r.y + r.height},
                                                                canvas->camera(), b))
    return;
  RectTransform* frame = F.frame.get();
  frame->anchorMin = frame->anchorMax = {0.5f, 0.5f};
  frame->pivot = {0.5f, 0.5f};
  Vec2 size{b.x - a.x + 2 * F.outset, b.y - a.y + 2 * F.outset};
  Vec2 middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
  if (frame->sizeDelta.x != size.x || frame->sizeDelta.y != size.y) frame->sizeDelta = size;
  Vec2 at = frame->anchoredPosition();
  if (at.x != middle.x || at.y != middle.y) frame->anchoredPosition(middle);
  if (!ring->activeSelf()) ring->SetActive(true);
}

Selectable* SelectableAt(Vec2 screen) {
  Graphic* g = EventSystem::RaycastUI(screen);
  for (Node* n = g ? g->node() : nullptr; n; n = n->parent())
    if (auto* s = n->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

}  // namespace

Selectable* KeyboardFocus::current() {
  return F.current.get();
}

bool KeyboardFocus::ringShown() {
  Node* ring = F.ring.get();
  return F.shown && ring && ring->activeInHierarchy();
}

void KeyboardFocus::Focus(Selectable* control) {
  MoveTo(control);
  PlaceRing(F.current.get());
}

std::vector<Selectable*> KeyboardFocus::Reachable() {
  std::vector<Selectable*> out;
  for (const Item& item : ReachableItems()) out.push_back(item.s);
  return out;
}

void KeyboardFocus::SetRingLook(std::shared_ptr<Sprite> sprite, Color tint, float outset) {
  F.sprite = std::move(sprite);
  F.tint = tint;
  F.outset = outset;
  if (Node* ring = F.ring.get())
    if (Node* frame = ring->Find("Frame"))
      if (auto* image = frame->GetComponent<Image>()) {
        image->sprite = F.sprite;
        image->color = F.tint;
      }
}

void KeyboardFocus::SetArrowsTaken(std::function<bool()> taken) {
  F.arrowsTaken = std::move(taken);
}

void KeyboardFocus::Reset() {
  if (Node* ring = F.ring.get()) ring->SetActive(false);
  F.current.reset();
  F.earlier.clear();
  F.ring.reset();
  F.frame.reset();
  F.shown = false;
  F.searchAgainAt = 0;
}

void KeyboardFocus::Process() {
  // A tap puts the ring away; what it pressed is where the keys go on from.
  if (Input::GetMouseButtonDown(0)) {
    F.shown = false;
    if (Selectable* s = SelectableAt(Input::mousePosition()); s && s->focusable && s != F.current.get()) {
      Remember(F.current.get());
      F.current = s;
    }
  }
  const bool typing = EventSystem::focused() != nullptr;
  const bool arrows = !typing && !(F.arrowsTaken && F.arrowsTaken());
  const bool shift = Input::GetKey(KeyCode::Shift);
  int tab = 0, page = 0;
  float dx = 0, dy = 0;
  bool press = false;
  if (!typing) {
    if (Input::GetKeyRepeat(KeyCode::Tab)) tab = shift ? -1 : 1;
    if (Input::GetKeyRepeat(KeyCode::PageDown)) page = 1;
    if (Input::GetKeyRepeat(KeyCode::PageUp)) page = -1;
    press = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
  }
  if (arrows) {
    if (Input::GetKeyRepeat(KeyCode::Left)) dx = -1;
    else if (Input::GetKeyRepeat(KeyCode::Right)) dx = 1;
    else if (Input::GetKeyRepeat(KeyCode::Up)) dy = 1;
    else if (Input::GetKeyRepeat(KeyCode::Down)) dy = -1;
  }
  const bool navigate = tab || page || dx || dy || press;

  if (!navigate) {
    // Between keys the ring only follows its control, and finds another when it goes away.
    if (!F.shown) return PlaceRing(nullptr);
    Selectable* s = F.current.get();
    if (!Reach(s, nullptr)) {
      // While nothing can be reached (a panel still fading in) the search waits a few frames between
      // tries rather than walk the scene every frame.
      s = nullptr;
      if (Time::frameCount() >= F.searchAgainAt) {
        s = Fallback(ReachableItems());
        if (s)
          MoveTo(s);
        else
          F.searchAgainAt = Time::frameCount() + kSearchPause;
      }
    }
    return PlaceRing(s);
  }

  // The first key only shows where the focus is.
  const bool wasShown = F.shown;
  F.shown = true;
  std::vector<Item> items = ReachableItems();
  Selectable* s = F.current.get();
  Rect at{};
  auto found = std::find_if(items.begin(), items.end(), [s](const Item& i) { return i.s == s; });
  if (found == items.end()) {
    s = Fallback(items);
    MoveTo(s);
    return PlaceRing(s);
  }
  at = found->r;
  if (!wasShown) return PlaceRing(s);

  if (tab) {
    long i = long(found - items.begin()) + tab;
    long n = long(items.size());
    MoveTo(items[std::size_t(((i % n) + n) % n)].s);
  } else if (dx || dy) {
    if (Selectable* next = Neighbour(items, at, dx, dy)) MoveTo(next);
  } else if (page) {
    ScrollRect* sr = ScrollerOf(s->node());
    if (!sr) sr = BiggestScroller(items);
    if (sr) {
      const Vec2 before = Centre(at);
      sr->Page(page);
      // The control now nearest where the focused one was, among those of the same view.
      Selectable* best = nullptr;
      float bestDist = 0;
      std::map<ScrollRect*, bool> memo;
      for (Selectable* c : sr->content->node()->GetComponentsInChildren<Selectable>()) {
        Rect r;
        if (!Reach(c, &r, &memo)) continue;
        Rect vis = Intersect(r, sr->viewRect()->screenRect());
        if (vis.width < r.width * 0.5f || vis.height < r.height * 0.5f) continue;
        const Vec2 c1 = Centre(r);
        const float d = std::hypot(c1.x - before.x, c1.y - before.y);
        if (!best || d < bestDist) {
          best = c;
          bestDist = d;
        }
      }
      if (best) MoveTo(best);
    }
  } else if (press) {
    Rect r = at;
    if (ScrollRect* sr = ScrollerOf(s->node())) {
      if (auto* rt = s->node()->GetComponent<RectTransform>()) sr->ScrollToShow(*rt);
      r = s->node()->GetComponent<RectTransform>()->screenRect();
      if (RectTransform* v = sr->viewRect())
        if (Rect clip = Intersect(r, v->screenRect()); clip.width > 0) r = clip;
    }
    DeliverTap(s->node(), Centre(r));
  }
  PlaceRing(F.current.get());
}

}  // namespace platform
