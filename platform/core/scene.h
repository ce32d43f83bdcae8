// Scene graph: nodes, components with a lifecycle, weak handles, templates and scenes.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

struct Vec2 {
  float x = 0, y = 0;
};
struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  bool operator==(const Vec3&) const = default;
};
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Shared by an object and every handle to it; cleared when the object dies.
struct LifeToken {
  bool alive = true;
};

// Base of nodes and components: gives them a life token so handles can tell when they are gone.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  const std::shared_ptr<LifeToken>& life() const { return life_; }
  // True once Destroy was asked for; the object lives on until the end of the frame.
  bool destroyPending() const { return destroy_pending_; }

 protected:
  friend class Engine;
  friend void Destroy(Object*);
  bool destroy_pending_ = false;

 private:
  std::shared_ptr<LifeToken> life_;
};

// Thrown when code uses a handle whose object is gone; the frame loop logs it and goes on.
struct MissingObjectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Weak handle to a node or component: reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }
  explicit operator bool() const { return get() != nullptr; }
  // Same object (two empty handles are equal).
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }
  void reset() { *this = Ref(); }

 private:
  T* checked() const {
    T* p = get();
    if (!p) throw MissingObjectError("use of a destroyed or empty object");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

class Node;
class Scene;
class Routine;
class RoutineHandle;
class Component;

namespace detail {
// A small number per class asked about in component lookups, handed out on first use.
int NextTypeId();
template <class T>
int TypeId() {
  static const int id = NextTypeId();
  return id;
}
// What one concrete component class is, per asked-about type: -1 not yet known, 0 no, 1 yes. Filled by
// one dynamic_cast per (class, asked type) pair, so a lookup is a load and a compare. Main thread only.
struct ComponentKind {
  std::vector<signed char> isA;
};
template <class T>
ComponentKind& KindOf() {
  static ComponentKind kind;
  return kind;
}
}  // namespace detail

// Receives the fields a component shows in a scene dump (automation interface).
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual void Null(std::string_view key) = 0;
  virtual void Bool(std::string_view key, bool value) = 0;
  virtual void Number(std::string_view key, double value) = 0;
  virtual void Text(std::string_view key, std::string_view value) = 0;
  virtual void Numbers(std::string_view key, const std::vector<double>& values) = 0;
};

// A behaviour attached to a node. Handlers run on the main thread in the frame order of app.h.
class Component : public Object {
 public:
  ~Component() override;

  Node* node() const { return node_; }
  bool enabled() const { return enabled_; }
  void enabled(bool value);
  // Enabled and its node active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Class name without namespace, as shown in dumps.
  virtual std::string TypeName() const;
  // Fields for the scene dump.
  virtual void DumpFields(FieldWriter&) const {}
  // This component as a T, or null: compares a per-class answer instead of casting every time.
  template <class T>
  T* As() {
    if constexpr (std::is_base_of_v<T, Component>) {
      return this;
    } else {
      return Lookup<T>();
    }
  }
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

 private:
  template <class T>
  T* Lookup() {
    if (!kind_) return dynamic_cast<T*>(this);
    const int id = detail::TypeId<T>();
    auto& known = kind_->isA;
    if (id >= static_cast<int>(known.size())) known.resize(id + 1, -1);
    signed char& k = known[id];
    if (k < 0) k = dynamic_cast<T*>(this) != nullptr;
    if (!k) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(this);
    else
      return dynamic_cast<T*>(this);
  }

 public:

  // Creation handler: at creation (scene load, instantiation) when the node is active, otherwise when the
  // node first becomes active.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // First-frame handler: before the first per-frame handler, on the first frame the component is active.
  virtual void Start() {}
  virtual void Update() {}
  // After-frame handler: after per-frame handlers and due routines.
  virtual void LateUpdate() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  // Delayed and repeating calls, keyed by name; they keep running while the node is inactive and end
  // with the component. A new Invoke with a key already pending adds a second call.
  void Invoke(const std::string& key, float delay, std::function<void()> call);
  void InvokeRepeating(const std::string& key, float delay, float period, std::function<void()> call);
  void CancelInvoke(const std::string& key);
  void CancelInvoke();
  bool IsInvoking(const std::string& key) const;

  // Timed routines (routines.h): run at once up to their first wait, then resume in the routine step of
  // later frames. They end with the component, and when its node is deactivated.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 private:
  friend class Node;
  friend class Engine;
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;
  // Which per-frame handlers the class overrides; the frame loop only visits those.
  // enabled and the node active in the hierarchy, kept up to date so the loop never touches the node.
  bool runnable_ = false;
  bool has_update_ = true;
  bool has_late_update_ = true;
  int update_slot_ = -1;
  int late_slot_ = -1;
  detail::ComponentKind* kind_ = nullptr;
};

// Something in the scene tree. Owns its children and its components.
class Node : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  // Layer number used by cameras that draw only some layers.
  int layer() const { return layer_; }
  void layer(int value) { layer_ = value; }
  Scene* scene() const { return scene_; }

  // Hierarchy. Children pending destruction still count until the end of the frame.
  Node* parent() const { return parent_; }
  Node* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Node* GetChild(int index) const;
  // Direct child by name, or a "/"-joined path of names below this node; null when absent.
  Node* Find(std::string_view path) const;
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  // Makes a new empty child (last sibling). Creation handlers of components added later run at once.
  Node* AddChild(std::string name);
  // Moves this node under another parent (null = a scene root). With worldPositionStays the world
  // position, rotation and scale are kept.
  void SetParent(Node* parent, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // "/"-joined names from the scene root down to this node.
  std::string path() const;
  bool IsChildOf(const Node* ancestor) const;

  // Active flags.
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool value);

  // Transform: local position, rotation about the view axis (degrees, in z) and scale.
  Vec3 localPosition() const { return local_position_; }
  void localPosition(Vec3 value) { local_position_ = value; }
  Vec3 localEulerAngles() const { return local_euler_; }
  void localEulerAngles(Vec3 value) { local_euler_ = value; }
  Vec3 localScale() const { return local_scale_; }
  void localScale(Vec3 value) { local_scale_ = value; }
  // World space.
  Vec3 position() const;
  void position(Vec3 world);
  float rotationZ() const;
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Rotates about the view axis by degrees.
  void RotateZ(float degrees) { local_euler_.z += degrees; }

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    // A class that does not declare the handler names the base's member here.
    raw->has_update_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    raw->has_late_update_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    raw->kind_ = &detail::KindOf<T>();
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = c->template As<T>()) out.push_back(t);
    return out;
  }
  // This node first, then descendants depth-first. Without includeInactive only the active part of the
  // subtree is searched.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const Node& n) {
      found = n.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const Node& n) {
      for (auto* t : n.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This node first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Depth-first walk (this node first); the visitor returns false to stop. Inactive subtrees are skipped
  // unless includeInactive.
  bool Visit(bool includeInactive, const std::function<bool(const Node&)>& visitor) const;

  // Finds the first active node with this tag in the active scene.
  static Node* FindWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void SetSceneRecursive(Scene* scene);
  void RefreshActiveInHierarchy(bool parent_active);
  std::unique_ptr<Node> DetachFromParent();
  void AdoptChild(std::unique_ptr<Node> child, int index);
  // World matrix as a 2D affine map (a b c d tx ty) plus z.
  void WorldMatrix(float m[6], float& z) const;

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  Scene* scene_ = nullptr;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  Vec3 local_position_;
  Vec3 local_euler_;
  Vec3 local_scale_{1, 1, 1};
};

// Asks for the destruction of a node (with its subtree) or a component at the end of the frame.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
  Destroy(static_cast<Object*>(ref.get()));
}

// A scene: a named list of root nodes.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  const std::string& name() const { return name_; }
  // Makes a new root node.
  Node* CreateRoot(std::string name);
  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  // A "/"-joined path of names from a root ("Canvas/Panel/Button"); null when absent.
  Node* Find(std::string_view path) const;
  Node* FindWithTag(std::string_view tag) const;
  // Every component of type T in the scene (active part only unless includeInactive).
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& r : roots_)
      for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
  }

 private:
  friend class Node;
  friend class Engine;
  std::string name_;
  std::vector<std::unique_ptr<Node>> roots_;
};

// Node templates ("Prefabs/NAME"): registered builder functions that fill a fresh node.
class Templates {
 public:
  using Builder = std::function<void(Node&)>;
  static void Register(const std::string& path, Builder builder);
  static bool Has(const std::string& path);
  // Builds the template as a new child of parent (or a root of the active scene when parent is null)
  // and runs the creation handlers of the new tree at once (for active nodes). Null when unknown.
  static Node* Instantiate(const std::string& path, Node* parent);
};

// A background scene load. The scene is built when the load is done and activation is allowed.
class SceneLoad {
 public:
  const std::string& sceneName() const { return name_; }
  // 0 … 0.9 while loading; 0.9 while activation is held back; 1 when active.
  float progress() const;
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

  // Internal.
  std::string name_;
  int total_ = 0;
  int loaded_ = 0;
  bool done_ = false;
  long requested_frame_ = 0;
  std::vector<std::shared_ptr<void>> held_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  // Registers a scene builder and the resources to warm before the scene activates (paths as the
  // resource loader takes them).
  static void Register(const std::string& name, Builder builder, std::vector<std::string> preload = {});
  static bool Has(const std::string& name);
  static Scene* active();
  // Replaces the active scene at the end of this frame (at once when no frame is running).
  static void LoadScene(const std::string& name);
  // Starts a background load; it makes progress on later frames, never the one it was asked in.
  static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Warms one resource for a background load; the returned handle keeps it loaded until the scene has
  // come up. The render module installs it; without one, preloading only checks the file exists.
  using Preloader = std::function<std::shared_ptr<void>(const std::string& path)>;
  static void SetPreloader(Preloader preloader);
};

}  // namespace platform
