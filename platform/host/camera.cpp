// Cameras: the main camera of the active scene, off-screen cameras and the mapping between world and
// screen points.
#include <vector>

#include "platform/host/presentation.h"
#include "platform/core/routines.h"
#include "platform/ui/ui.h"

namespace platform {

namespace host {
Camera* DefaultCamera() {
  static Camera* camera = new Camera();  // never attached: stands in when a scene has no camera
  return camera;
}
}  // namespace host

namespace {
std::vector<Camera*>& AllCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

Camera::Camera() {
  AllCameras().push_back(this);
}
Camera::~Camera() {
  std::erase(AllCameras(), this);
}
const std::vector<Camera*>& Camera::all() {
  return AllCameras();
}

void Camera::Awake() {}

Camera* Camera::main() {
  static long cached_frame = -1;
  static Ref<Camera> cached;
  long frame = Time::frameCount();
  if (cached_frame == frame && cached && cached->isActiveAndEnabled()) return cached.get();
  Camera* found = nullptr;
  if (Scene* scene = SceneManager::active()) {
    for (auto* cam : Camera::all()) {
      if (cam->targetTexture || !cam->node() || cam->node()->scene() != scene || !cam->isActiveAndEnabled())
        continue;
      if (cam->node()->tag() == "MainCamera") {
        found = cam;
        break;
      }
      // The first usable camera is kept in case none carries the tag.
      if (!found) found = cam;
    }
  }
  if (!found) return host::DefaultCamera();
  cached = found;
  cached_frame = frame;
  return found;
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : ScreenWidth();
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : ScreenHeight();
}

Vec3 Camera::viewPosition() const {
  return node() ? node()->position() : Vec3{0, 0, -10};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  backend::View v = backend::ViewOf(this, pixelWidth(), pixelHeight());
  SDL_FPoint p = v.ToPixels(world.x, world.y);
  // View pixels count down from the top and screen points up from the bottom, hence the flip.
  return {p.x, v.height - p.y, world.z - viewPosition().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  backend::View v = backend::ViewOf(this, pixelWidth(), pixelHeight());
  Vec2 w = v.ToWorld(screen.x, v.height - screen.y);
  return {w.x, w.y, viewPosition().z + screen.z};
}

void Camera::DumpFields(FieldWriter& w) const {
  w.Bool("enabled", enabled());
  w.Number("orthographicSize", orthographicSize);
  w.Bool("hasTarget", targetTexture != nullptr);
}
}  // namespace platform
