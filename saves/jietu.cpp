#include "saves/jietu.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/DataManager.h"
#include "platform/host/android.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/ui/tween.h"
#include "platform/io/web.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"
#include "shell/screen/Tools.h"

using namespace platform;

jietu* jietu::_instance = nullptr;

namespace {

// Where the result panel waits, out of sight, between pictures.
constexpr Vec3 kParked{2000, 2000, 0};

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

bool NameTaken(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

jietu::~jietu() {
  if (_instance == this) _instance = nullptr;
}

void jietu::Awake() {
  _instance = this;
}

std::string jietu::CameraFileStem(const std::tm& t) {
  int hour12 = t.tm_hour % 12;
  if (hour12 == 0) hour12 = 12;
  char out[32];
  std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", (t.tm_year + 1900) % 10000, t.tm_mon + 1,
                t.tm_mday, hour12, t.tm_min, t.tm_sec);
  return out;
}

std::string jietu::FreeCameraPath(const std::string& folder, const std::string& stem) {
  std::string path = folder + "/" + stem + ".png";
  for (int n = 1; NameTaken(path); ++n) path = folder + "/" + stem + "_" + std::to_string(n) + ".png";
  return path;
}

Picture jietu::CaptureCamera(Camera* camera, RectInt rect, CameraType cameraType, Node* DisUI, int id) {
  return CaptureCamera(camera, rect.width, rect.height, rect, cameraType, DisUI, id);
}

Picture jietu::CaptureCamera(Camera* camera, int renderWidth, int renderHeight, RectInt rect,
                             CameraType cameraType, Node* DisUI, int id) {
  if (DisUI) DisUI->SetActive(false);
  // An outfit picture keeps what the camera leaves clear transparent, so that the character stands in
  // the room as herself rather than on a screen-sized card.
  Picture picture = cameraType == CameraType::SaveBody
                        ? Capture::CaptureCameraWithAlpha(camera, rect)
                        : Capture::CaptureCamera(camera, renderWidth, renderHeight, rect);
  const std::string bytes = Capture::EncodeToPNG(picture);
  if (bytes.empty()) {
    LogError() << "the picture could not be encoded; nothing was written";
    return picture;
  }
  flash_ = StartCoroutine(Flash());

  const int W = ScreenWidth(), H = ScreenHeight();
  switch (cameraType) {
    case CameraType::Body:
      if (Body) Body->localPosition(kParked);
      ShowJieBody();
      if (WritePhoto(bytes)) {
        StartCoroutine(ShowResult(scrPathName, W, H, BodyImage));
        FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_St_Body, FireBaseEventType::Once);
      }
      if (Tools::_instance) Tools::_instance->ResetColor();
      break;
    case CameraType::Head:
      if (Body) Body->localPosition(kParked);
      DisJieTou();
      if (WritePhoto(bytes)) {
        StartCoroutine(ShowResult(scrPathName, W, W, TouImage));
        FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_St_Head, FireBaseEventType::Once);
      }
      break;
    case CameraType::Room:
      if (WritePhoto(bytes)) {
        if (SmallTools::_instance)
          SmallTools::_instance->ShowToast("Picture saved to your Pictures folder", 0);
        FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_St_Room, FireBaseEventType::Once);
      }
      break;
    case CameraType::SaveBody:
      WriteSlotPicture(bytes, id);
      break;
  }
  return picture;
}

// A photograph: a new file in the pictures folder that never replaces an earlier one. Only a file that
// was written becomes the picture to share and is announced to the gallery.
bool jietu::WritePhoto(const std::string& bytes) {
  const std::string folder = Files::PicturesPath();
  Files::CreateDirectory(folder);
  const std::string path = FreeCameraPath(folder, CameraFileStem(now ? now() : LocalNow()));
  if (!Files::WriteAtomic(path, bytes)) {
    if (SmallTools::_instance) SmallTools::_instance->ShowToast("The picture could not be saved", 0);
    return false;
  }
  scrPathName = path;
  DataManager::Instance().currentScreenPath = path;
  MediaScanner::ScanFile(path);
  return true;
}

bool jietu::WriteSlotPicture(const std::string& bytes, int id) {
  if (id < 1) {
    LogError() << "no outfit slot " << id << " to keep a picture for";
    return false;
  }
  Files::CreateDirectory(Files::DataPath() + "/BodyPng");
  const std::string path = DataManager::BodyPngIOPath() + std::to_string(id) + ".jpg";
  // Replaced whole: an interrupted save leaves the previous picture as it was.
  if (!Files::WriteAtomic(path, bytes)) {
    if (SmallTools::_instance) SmallTools::_instance->ShowToast("The outfit's picture could not be saved", 0);
    return false;
  }
  scrPathName = path;
  return true;
}

void jietu::ShowJieBody() {
  if (BodyBG) BodyBG->SetActive(true);
  if (TouBG) TouBG->SetActive(false);
}

void jietu::DisJieTou() {
  if (BodyBG) BodyBG->SetActive(false);
  if (TouBG) TouBG->SetActive(true);
}

Routine jietu::Flash() {
  if (!bg) co_return;
  bg->enabled(true);
  const double start = Time::time();
  while (Time::time() - start < bgtimer) {
    if (!bg) co_return;
    const float left = 1.0f - float((Time::time() - start) / std::max(0.01f, bgtimer));
    bg->color.a = 0.9f * std::clamp(left, 0.0f, 1.0f);
    co_await NextFrame{};
  }
  if (bg) bg->enabled(false);
}

Routine jietu::Load(std::string path, int x, int y, Ref<Image> targetImage) {
  return PlayerManager::LoadPicture(std::move(path), x, y, [targetImage](std::shared_ptr<Sprite> sprite) {
    if (Image* image = targetImage.get()) image->sprite = std::move(sprite);
  });
}

Routine jietu::ShowResult(std::string path, int x, int y, Ref<Image> targetImage) {
  auto shown = targetImage ? targetImage->sprite : nullptr;
  co_await StartCoroutine(Load(path, x, y, targetImage));
  if (!Body || !targetImage || targetImage->sprite == shown) co_return;
  // Parking does not close it: a panel still open keeps its one entry on the back-key stack.
  const bool wasOpen = Body->activeSelf();
  Body->localPosition({0, 0, 0});
  Body->SetActive(true);
  Body->localScale({0.9f, 0.9f, 1});
  Tweens::DOScale(Body.get(), 1.0f, 0.25f)->SetEase(Ease::OutBack);
  if (!wasOpen && resultClose) resultClose->Register();
}
