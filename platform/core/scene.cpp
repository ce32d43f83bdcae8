/*
 * Maintains the node tree, which is owned through unique_ptr from a scene's root list downwards,
 * and calls component handlers as nodes change state. Only local transforms are stored; world
 * values are computed on request by walking up the parents, so moving a node needs no update below
 * it. The effective active state, by contrast, is cached in nodes and components, and
 * RefreshActiveInHierarchy must pass each change down the tree. Components attached while a
 * template is being built are queued instead of woken, so their creation handlers do not run in
 * the middle of the builder.
 */
#include "platform/core/scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/engine_impl.h"
#include "platform/io/log.h"

namespace platform {

namespace {
Engine::Impl& E() {
  return Engine::Get().impl();
}

// Cuts the first name off the path and leaves the rest: "a/b/c" returns "a" and leaves "b/c".
// Without a slash the whole path is returned and the rest is empty.
std::string_view NextSegment(std::string_view& path) {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  return head;
}

// Leading slashes are skipped at each level, so "/a//b/" finds the same node as "a/b". Inactive
// nodes are found too.
Node* FindBelow(const std::vector<std::unique_ptr<Node>>& level, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  std::string_view head = NextSegment(path);
  for (auto& child : level) {
    if (child->name() != head) continue;
    if (path.empty()) return child.get();
    // Siblings may share a name, so a failed search below one goes on with the next: with two
    // nodes called "Panel", "Panel/Button" is found even if only the second has the button.
    if (Node* found = FindBelow(child->children(), path)) return found;
  }
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------- Component

int detail::NextTypeId() {
  static int next = 0;
  return next++;
}

// Runs before ~Object clears the life token, so handles to this component still read as alive
// during Unregister, although its derived part is already gone.
Component::~Component() {
  if (g_engine_impl) g_engine_impl->Unregister(this);
}

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Updated before the handlers, and also when none will run, because the frame loop relies on
  // this cached flag.
  runnable_ = enabled_ && node_ && node_->activeInHierarchy();
  // Before Awake, or on an inactive node, only the flags change; OnEnable and OnDisable stay
  // silent.
  if (!node_ || !node_->activeInHierarchy() || !awoken_) return;
  if (value) {
    Guarded("OnEnable", this, [&] { OnEnable(); });
  } else {
    Guarded("OnDisable", this, [&] { OnDisable(); });
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy();
}

std::string Component::TypeName() const {
  int status = 0;
  const char* mangled = typeid(*this).name();
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  // The demangler allocates its result with malloc, so it must be freed here, after the copy into
  // name; freeing null after a failure is harmless.
  std::free(demangled);
  size_t colon = name.rfind("::");
  // Keeps what follows the last "::", so "game::ui::Panel" (last "::" at 8) becomes "Panel".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void Component::Invoke(const std::string& key, float delay, std::function<void()> call) {
  // The due time is absolute game time, so a zero or negative delay means the next StepCalls that
  // reaches the entry.
  E().calls.push_back({Ref<Component>(this), key, Time::time() + delay, 0, false, false, std::move(call)});
}

void Component::InvokeRepeating(const std::string& key, float delay, float period,
                                std::function<void()> call) {
  E().calls.push_back(
      {Ref<Component>(this), key, Time::time() + delay, period, true, false, std::move(call)});
}

void Component::CancelInvoke(const std::string& key) {
  // Entries are only flagged, since this may be called from within StepCalls, which is walking the
  // same list.
  for (auto& c : E().calls)
    if (c.owner.get() == this && c.key == key) c.cancelled = true;
}

void Component::CancelInvoke() {
  for (auto& c : E().calls)
    if (c.owner.get() == this) c.cancelled = true;
}

bool Component::IsInvoking(const std::string& key) const {
  for (auto& c : E().calls)
    if (c.owner.get() == this && c.key == key && !c.cancelled) return true;
  return false;
}

// ---------------------------------------------------------------- Node

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children first, then components, so handles to a whole subtree read as empty together.
  children_.clear();
  components_.clear();
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Node* Node::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index].get();
}

Node* Node::Find(std::string_view path) const {
  return FindBelow(children_, path);
}

Node* Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(std::move(name));
  // Stays valid after the move, because only ownership changes hands and the node itself does not
  // move in memory.
  Node* raw = child.get();
  AdoptChild(std::move(child), childCount());
  return raw;
}

std::unique_ptr<Node> Node::DetachFromParent() {
  // A node is owned by its parent or, as a root, by its scene; with neither there is nothing to
  // detach and the result is null.
  auto* level = parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
  if (!level) return nullptr;
  auto it = std::find_if(level->begin(), level->end(), [&](auto& p) { return p.get() == this; });
  if (it == level->end()) return nullptr;
  // Ownership is taken out before the erase, which would otherwise delete the node. scene_ is left
  // as it was, and SetParent uses it to choose the root list.
  std::unique_ptr<Node> self = std::move(*it);
  level->erase(it);
  parent_ = nullptr;
  return self;
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
  Node* raw = child.get();
  raw->parent_ = this;
  // The upper bound is the count before insertion, so passing childCount() appends.
  index = std::clamp(index, 0, childCount());
  children_.insert(children_.begin() + index, std::move(child));
  if (raw->scene_ != scene_) raw->SetSceneRecursive(scene_);
  // Comes last because it can run handlers, which should find the parent, sibling position and
  // scene already in place.
  raw->RefreshActiveInHierarchy(active_in_hierarchy_);
}

void Node::SetParent(Node* new_parent, bool worldPositionStays) {
  if (new_parent == parent_) return;
  // A cycle would make nodes own each other. IsChildOf does not count the node itself, hence the
  // separate comparison; both checks come before anything is detached, so a throw leaves the tree
  // unchanged.
  if (new_parent && (new_parent == this || new_parent->IsChildOf(this)))
    throw std::invalid_argument("a node cannot become a child of itself or of its own descendant");
  // Read before the move, since these values depend on the current chain of parents.
  Vec3 world_pos = position();
  float world_rot = rotationZ();
  Vec3 world_scale = lossyScale();
  if (!parent_ && !scene_) throw std::logic_error("a free node has no place to move from");
  std::unique_ptr<Node> self = DetachFromParent();
  if (new_parent) {
    new_parent->AdoptChild(std::move(self), new_parent->childCount());
  } else {
    Scene* s = scene_ ? scene_ : SceneManager::active();
    parent_ = nullptr;
    s->roots_.push_back(std::move(self));
    // A root has no parent that could switch it off, so its own flag alone decides.
    RefreshActiveInHierarchy(true);
  }
  // Solves for the local values that give the old world values: world rotation 90 under a parent
  // at 30 becomes 60, and scale 2 under a parent scale of 4 becomes 0.5. An axis on which the
  // parent scale is zero gets 0. Handlers triggered by the move have already run with the old
  // local values.
  if (worldPositionStays) {
    float parent_rot = parent_ ? parent_->rotationZ() : 0;
    Vec3 parent_scale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    local_euler_.z = world_rot - parent_rot;
    local_scale_ = {parent_scale.x ? world_scale.x / parent_scale.x : 0,
                    parent_scale.y ? world_scale.y / parent_scale.y : 0,
                    parent_scale.z ? world_scale.z / parent_scale.z : 0};
    position(world_pos);
  }
}

int Node::GetSiblingIndex() const {
  // Needs a parent or a scene, because a node without a parent is looked up in the scene's root
  // list.
  const auto& level = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < level.size(); ++i)
    if (level[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& level = parent_ ? parent_->children_ : scene_->roots_;
  int current = GetSiblingIndex();
  if (current < 0) return;
  index = std::clamp(index, 0, static_cast<int>(level.size()) - 1);
  if (index == current) return;
  std::unique_ptr<Node> self = std::move(level[current]);
  level.erase(level.begin() + current);
  // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
  // then gives B C A D.
  level.insert(level.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
  const auto& level = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(static_cast<int>(level.size()) - 1);
}

std::string Node::path() const {
  std::string out = name_;
  for (const Node* n = parent_; n; n = n->parent_) out = n->name_ + "/" + out;
  return out;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetActive(bool value) {
  if (active_self_ == value) return;
  active_self_ = value;
  // Under an inactive parent only the node's own flag changes: the effective state stays false and
  // no handler runs.
  RefreshActiveInHierarchy(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Node::RefreshActiveInHierarchy(bool parent_active) {
  bool now = parent_active && active_self_;
  bool was = active_in_hierarchy_;
  // An unchanged effective state means the descendants' states are unchanged too, so the walk can
  // stop here.
  if (now == was) return;
  active_in_hierarchy_ = now;
  // The flags of all components are set before the first handler runs, so no handler sees a
  // half-updated node.
  for (auto& c : components_) c->runnable_ = now && c->enabled_;
  auto& impl = E();
  if (now && !was) {
    // Loops by index and rereads the size because a handler may add components, which can move the
    // vector's storage.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (impl.construction_depth > 0 && !c->awoken_) continue;  // the builder will wake it
      if (!c->awoken_) {
        impl.Awaken(c);
      } else if (c->enabled_) {
        Guarded("OnEnable", c, [&] { c->OnEnable(); });
      }
    }
  } else if (!now && was) {
    for (auto& c : components_) {
      // Routines end even for components that are disabled or not yet awake; for the others this
      // comes before OnDisable.
      impl.StopRoutinesOf(c.get());
      if (c->awoken_ && c->enabled_) Guarded("OnDisable", c.get(), [&] { c->OnDisable(); });
    }
  }
  // Children follow after this node's own handlers, so parents are enabled, and also disabled,
  // before their descendants.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy(now);
}

void Node::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // Set before registration and waking, so that node() already works inside Awake.
  raw->node_ = this;
  raw->runnable_ = raw->enabled_ && active_in_hierarchy_;
  components_.push_back(std::move(component));
  auto& impl = E();
  Engine::Get().RegisterComponent(raw);
  if (impl.construction_depth > 0) {
    // Queued whether or not the node is active. Outside construction, a component on an inactive
    // node is woken by RefreshActiveInHierarchy once the node becomes active.
    impl.pending_awake.emplace_back(raw);
  } else if (active_in_hierarchy_) {
    impl.Awaken(raw);
  }
}

void Node::WorldMatrix(float m[6], float& z) const {
  // Local: translate * rotate * scale.
  float rad = local_euler_.z * 3.14159265358979f / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  // Stored column by column: x' = m[0]x + m[2]y + m[4] and y' = m[1]x + m[3]y + m[5]. With
  // rotation 90 and scale 2 the point (1, 0) maps to (0, 2).
  float local[6] = {c * local_scale_.x, s * local_scale_.x, -s * local_scale_.y,
                    c * local_scale_.y, local_position_.x,  local_position_.y};
  if (!parent_) {
    std::copy(local, local + 6, m);
    z = local_position_.z;
    return;
  }
  float p[6];
  float pz;
  parent_->WorldMatrix(p, pz);
  // Parent times local, so a point goes through this node's transform first and then through its
  // ancestors'.
  m[0] = p[0] * local[0] + p[2] * local[1];
  m[1] = p[1] * local[0] + p[3] * local[1];
  m[2] = p[0] * local[2] + p[2] * local[3];
  m[3] = p[1] * local[2] + p[3] * local[3];
  m[4] = p[0] * local[4] + p[2] * local[5] + p[4];
  m[5] = p[1] * local[4] + p[3] * local[5] + p[5];
  // Depth is kept apart from the 2D map and is only scaled and shifted: parent z 1, parent scale 2
  // and local z 3 give 7.
  z = pz + local_position_.z * parent_->lossyScale().z;
}

Vec3 Node::position() const {
  float m[6], z;
  WorldMatrix(m, z);
  return {m[4], m[5], z};
}

void Node::position(Vec3 world) {
  if (!parent_) {
    local_position_ = world;
    return;
  }
  // Uses the parent's transform only, so this node's own rotation and scale do not affect where it
  // lands.
  local_position_ = parent_->InverseTransformPoint(world);
}

float Node::rotationZ() const {
  float r = local_euler_.z;
  // Angles are simply added and not wrapped, so 270 under 180 reads as 450.
  for (const Node* n = parent_; n; n = n->parent_) r += n->local_euler_.z;
  return r;
}

Vec3 Node::lossyScale() const {
  Vec3 s = local_scale_;
  // A per-axis product that ignores rotation; the shear from a rotated node under an unevenly
  // scaled parent shows up only in the matrix.
  for (const Node* n = parent_; n; n = n->parent_)
    s = {s.x * n->local_scale_.x, s.y * n->local_scale_.y, s.z * n->local_scale_.z};
  return s;
}

Vec3 Node::TransformPoint(Vec3 local) const {
  float m[6], z;
  WorldMatrix(m, z);
  return {m[0] * local.x + m[2] * local.y + m[4], m[1] * local.x + m[3] * local.y + m[5],
          z + local.z * lossyScale().z};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
  float m[6], z;
  WorldMatrix(m, z);
  float det = m[0] * m[3] - m[2] * m[1];
  // A zero scale on x or y flattens the plane and leaves no inverse, so the result is the local
  // origin.
  if (det == 0) return {};
  float dx = world.x - m[4], dy = world.y - m[5];
  float sz = lossyScale().z;
  // Inverse of the 2x2 part applied to the offset: with scale 2 and translation (10, 0), world
  // (14, 6) gives offset (4, 6), determinant 4 and local (2, 3).
  return {(m[3] * dx - m[2] * dy) / det, (-m[1] * dx + m[0] * dy) / det, sz ? (world.z - z) / sz : 0};
}

bool Node::Visit(bool includeInactive, const std::function<bool(const Node&)>& visitor) const {
  // True means "carry on", so skipping an inactive subtree does not end the walk over its
  // siblings, while false from the visitor ends it altogether.
  if (!includeInactive && !active_in_hierarchy_) return true;
  if (!visitor(*this)) return false;
  for (size_t i = 0; i < children_.size(); ++i)
    if (!children_[i]->Visit(includeInactive, visitor)) return false;
  return true;
}

Node* Node::FindWithTag(std::string_view tag) {
  Scene* s = SceneManager::active();
  return s ? s->FindWithTag(tag) : nullptr;
}

void Destroy(Object* object) {
  // The pending flag keeps an object from being queued twice. Until it is really deleted, handles
  // to it still read as alive.
  if (!object || object->destroy_pending_) return;
  object->destroy_pending_ = true;
  Engine::Get().QueueDestroy(object);
}

// ---------------------------------------------------------------- Scene

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  roots_.clear();
}

Node* Scene::CreateRoot(std::string name) {
  auto node = std::make_unique<Node>(std::move(name));
  Node* raw = node.get();
  // No active refresh is needed, since a new node starts out active and a root has no parent to
  // inherit from.
  raw->scene_ = this;
  roots_.push_back(std::move(node));
  return raw;
}

Node* Scene::Find(std::string_view path) const {
  return FindBelow(roots_, path);
}

Node* Scene::FindWithTag(std::string_view tag) const {
  Node* found = nullptr;
  for (auto& r : roots_) {
    r->Visit(false, [&](const Node& n) {
      if (n.tag() == tag) found = const_cast<Node*>(&n);
      // Returning false at the first match stops the walk, so the result is the first one in root
      // order, depth first.
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

// ---------------------------------------------------------------- Templates

void Templates::Register(const std::string& path, Builder builder) {
  // Registering a path again replaces its builder.
  E().templates[path] = std::move(builder);
}

bool Templates::Has(const std::string& path) {
  return E().templates.count(path) > 0;
}

Node* Templates::Instantiate(const std::string& path, Node* parent) {
  auto& impl = E();
  auto it = impl.templates.find(path);
  if (it == impl.templates.end()) {
    LogWarning() << "no template named " << path;
    return nullptr;
  }
  // "Prefabs/Door" names the node "Door". Without a slash rfind gives npos, which wraps to 0 when
  // 1 is added, so the whole path is used.
  std::string name = path.substr(path.rfind('/') + 1);
  Node* node = nullptr;
  if (parent) {
    node = parent->AddChild(name);
  } else {
    Scene* s = SceneManager::active();
    if (!s) throw std::logic_error("no active scene to instantiate " + path + " into");
    node = s->CreateRoot(name);
  }
  impl.BeginConstruction();
  try {
    it->second(*node);
  } catch (...) {
    // Construction has to be closed on failure as well, because Attach queues components instead
    // of waking them for as long as the depth is above zero.
    impl.EndConstruction();
    throw;
  }
  impl.EndConstruction();
  return node;
}

}  // namespace platform
