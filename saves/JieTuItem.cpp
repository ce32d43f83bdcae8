#include "saves/JieTuItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "saves/Ports.h"
#include "saves/jietu.h"
#include "shell/pieces/SelectionFrame.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

void JieTuItem::Start() {
  const int W = ScreenWidth(), H = ScreenHeight();
  if (width == 0 || height == 0) {
    width = float(W);
    height = float(H);
  }
  if (width == 1 && height == 1) width = height = float(W);
  rta = {0, 0, int(width), int(height)};
  if (zoom > 1) {
    // The picture's rectangle in the zoomed target, centred on the focus and kept inside it.
    const float k = zoom * float(W) / 1080.0f;
    const int cx = int(std::lround(focus.x * k)), cy = int(std::lround(focus.y * k));
    rta.x = std::clamp(cx - rta.width / 2, 0, std::max(0, int(W * zoom) - rta.width));
    rta.y = std::clamp(cy - rta.height / 2, 0, std::max(0, int(H * zoom) - rta.height));
  }
  if (PlayerManager::Instance && PlayerManager::Instance->PlayerTransform) {
    homePosition = PlayerManager::Instance->PlayerTransform->localPosition();
    haveHome = true;
  }
  button = node()->GetComponent<Button>();
  if (button)
    button->onClick.AddListener([this] {
      // A photo of her shows only what is hers: what she tries on is bought or taken off first.
      if (cameraType != CameraType::Body && cameraType != CameraType::Head) {
        CickScreenShot();
        return;
      }
      Ref<JieTuItem> self(this);
      saves::ports.settleTryOns([self] {
        if (self) self->CickScreenShot();
      });
    });
}

namespace {
// Every interface drawn in front of the world (menus, an advert's strip): a photograph shows the
// character and what stands behind her, not those.
std::vector<Node*> FrontCanvases() {
  std::vector<Node*> out;
  if (Scene* scene = SceneManager::active())
    for (auto& root : scene->roots())
      if (auto* canvas = root->GetComponent<Canvas>();
          canvas && root->activeSelf() && canvas->sortingOrder > 0 && !root->GetComponent<InPictures>())
        out.push_back(root.get());
  return out;
}
}  // namespace

void JieTuItem::CickScreenShot() {
  if (!jietu::_instance) return;
  // One picture per press: taps that come while the last picture flashes or is still being written take
  // no second copy of it.
  if (jietu::_instance->busy()) return;
  if (BodyDisUI) BodyDisUI->SetActive(false);
  const std::vector<Node*> front = FrontCanvases();
  for (Node* canvas : front) canvas->SetActive(false);
  const std::vector<Node*> frames = HideFramesForPicture();
  if (haveHome && PlayerManager::Instance && PlayerManager::Instance->PlayerTransform) {
    Node* player = PlayerManager::Instance->PlayerTransform.get();
    // A palette slide still running would carry her off again before the next frame.
    Tweens::DOKill(player);
    player->localPosition(homePosition);
  }
  Camera* camera = mCamera ? mCamera.get() : Camera::main();
  const int W = ScreenWidth(), H = ScreenHeight();
  if (zoom > 1)
    jietu::_instance->CaptureCamera(camera, int(W * zoom), int(H * zoom), rta, cameraType, DisUI.get(), 0);
  else
    jietu::_instance->CaptureCamera(camera, rta, cameraType, DisUI.get(), 0);
  ShowFramesAgain(frames);
  for (Node* canvas : front) canvas->SetActive(true);
  if (BodyDisUI) BodyDisUI->SetActive(true);
}
