#include "saves/jietu.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "platform/host/android.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/ui/tween.h"
#include "platform/io/web.h"
#include "platform/io/write_queue.h"
#include "shell/screen/EventContent.h"
#include "shell/screen/FireBasemgr.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"
#include "shell/screen/Tools.h"
#include "shell/ui/Style.h"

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
  // symlink_status looks at the link itself; status would follow a dangling link and report that
  // nothing is there.
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

jietu::~jietu() {
  // The comparison keeps a newer component registered when an older one is destroyed after it.
  if (_instance == this) _instance = nullptr;
}

void jietu::Awake() {
  _instance = this;
}

std::string jietu::CameraFileStem(const std::tm& t) {
  // Midnight and noon both leave 0 and are written as 12. 03:04:05 and 15:04:05 of one day share a
  // stem, and FreeCameraPath tells them apart by its number.
  int hour12 = t.tm_hour % 12;
  if (hour12 == 0) hour12 = 12;
  char out[32];
  std::snprintf(out, sizeof out, "%04d%02d%02d%02d%02d%02d", (t.tm_year + 1900) % 10000, t.tm_mon + 1,
                t.tm_mday, hour12, t.tm_min, t.tm_sec);
  return out;
}

std::string jietu::FreeCameraPath(const std::string& folder, const std::string& stem) {
  std::string path = folder + "/" + stem + ".jpg";
  for (int n = 1; NameTaken(path); ++n) path = folder + "/" + stem + "_" + std::to_string(n) + ".jpg";
  return path;
}

Picture jietu::CaptureCamera(Camera* camera, RectInt rect, CameraType cameraType, Node* DisUI, int id) {
  return CaptureCamera(camera, rect.width, rect.height, rect, cameraType, DisUI, id);
}

Picture jietu::CaptureCamera(Camera* camera, int renderWidth, int renderHeight, RectInt rect,
                             CameraType cameraType, Node* DisUI, int id) {
  if (DisUI) DisUI->SetActive(false);
  // Only the pixels are taken in this frame; encoding and writing happen on the write queue, so a
  // picture never holds a frame up.
  // An outfit picture keeps what the camera leaves clear transparent, so that the character stands in
  // the room as herself rather than on a screen-sized card.
  Picture picture = cameraType == CameraType::SaveBody
                        ? Capture::CaptureCameraWithAlpha(camera, rect)
                        : Capture::CaptureCamera(camera, renderWidth, renderHeight, rect);
  if (picture.empty()) {
    LogError() << "nothing could be drawn; no picture was kept";
    return picture;
  }
  flash_ = StartCoroutine(Flash());

  const int W = ScreenWidth(), H = ScreenHeight();
  Ref<jietu> self(this);
  switch (cameraType) {
    case CameraType::Body:
      if (Body) Body->localPosition(kParked);
      ShowJieBody();
      PostPhoto(picture, [self, W, H](const Picture& written) {
        if (jietu* j = self.get()) j->ShowResult(written, W, H, j->BodyImage);
        FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_St_Body, FireBaseEventType::Once);
      });
      if (Tools::_instance) Tools::_instance->ResetColor();
      break;
    case CameraType::Head:
      if (Body) Body->localPosition(kParked);
      DisJieTou();
      PostPhoto(picture, [self, W](const Picture& written) {
        if (jietu* j = self.get()) j->ShowResult(written, W, W, j->TouImage);
        FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_St_Head, FireBaseEventType::Once);
      });
      break;
    case CameraType::Room:
      PostPhoto(picture, [](const Picture&) {
        if (SmallTools::_instance) SmallTools::_instance->ShowToast("Picture saved to your Pictures folder", 0);
        FireBasemgr::Instance().FirebaseEvnet(EventContent::Remain_St_Room, FireBaseEventType::Once);
      });
      break;
    case CameraType::SaveBody:
      PostSlotPicture(picture, id);
      break;
  }
  return picture;
}

bool jietu::busy() const {
  return !pendingPhotos_.empty() || !flash_.isDone();
}

std::string jietu::SlotPictureStamp(const std::string& recordText) {
  // FNV-1a over the outfit file's bytes, with their count: enough to tell one outfit from another.
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : recordText) hash = (hash ^ c) * 1099511628211ull;
  char out[48];
  std::snprintf(out, sizeof out, "%016llx-%zu", static_cast<unsigned long long>(hash), recordText.size());
  return out;
}

std::optional<std::string> jietu::SlotPictureStampOf(const std::string& path) {
  auto bytes = Files::Read(path, Picture::kFileLimit);
  if (!bytes) return std::nullopt;
  return Capture::PngText(*bytes, kStampKeyword);
}

// A photograph: a new file in the pictures folder that never replaces an earlier one (nor one still being
// written). Only a file that was written becomes the picture to share and is announced to the gallery.
void jietu::PostPhoto(const Picture& taken, std::function<void(const Picture&)> written) {
  const std::string folder = Files::PicturesPath();
  Files::CreateDirectory(folder);
  const std::string stem = CameraFileStem(now ? now() : LocalNow());
  std::string path = FreeCameraPath(folder, stem);
  for (int n = 1; pendingPhotos_.count(path) || NameTaken(path); ++n)
    path = folder + "/" + stem + "_" + std::to_string(n) + ".jpg";
  pendingPhotos_.insert(path);
  Ref<jietu> self(this);
  auto picture = std::make_shared<const Picture>(taken);
  WriteQueue::Post(
      [picture, path] {
        // A photo is a JPEG, as its name says (an outfit's picture stays a PNG: the room needs its alpha).
        const std::string bytes = Capture::EncodeToJPG(*picture);
        return !bytes.empty() && Files::WriteAtomic(path, bytes);
      },
      [self, path, picture, written = std::move(written)](bool ok) {
        jietu* j = self.get();
        if (j) j->pendingPhotos_.erase(path);
        if (!ok) {
          if (SmallTools::_instance) SmallTools::_instance->ShowToast("The picture could not be saved", 0);
          return;
        }
        if (j) j->scrPathName = path;
        DataManager::Instance().currentScreenPath = path;
        MediaScanner::ScanFile(path);
        if (written) written(*picture);
      });
}

void jietu::PostSlotPicture(const Picture& taken, int id) {
  if (id < 1) {
    LogError() << "no outfit slot " << id << " to keep a picture for";
    return;
  }
  Files::CreateDirectory(Files::DataPath() + "/BodyPng");
  const std::string path = DataManager::BodyPngIOPath() + std::to_string(id) + ".jpg";
  // The picture names the outfit it shows, so that a start can tell a picture left from another save.
  const std::string stamp = SlotPictureStamp(JsonManager::BodyItemText(id).value_or(""));
  Ref<jietu> self(this);
  auto picture = std::make_shared<const Picture>(taken);
  WriteQueue::Post(
      [picture, path, stamp] {
        const std::string bytes = Capture::WithPngText(Capture::EncodeToPNG(*picture), kStampKeyword, stamp);
        // Replaced whole: an interrupted save leaves the previous picture as it was.
        return bytes.size() > stamp.size() && Files::WriteAtomic(path, bytes);
      },
      [self, path](bool ok) {
        if (!ok) {
          if (SmallTools::_instance) SmallTools::_instance->ShowToast("The outfit's picture could not be saved", 0);
          return;
        }
        if (jietu* j = self.get()) j->scrPathName = path;
      });
}

void jietu::ShowJieBody() {
  if (BodyBG) BodyBG->SetActive(true);
  if (TouBG) TouBG->SetActive(false);
}

void jietu::DisJieTou() {
  if (BodyBG) BodyBG->SetActive(false);
  if (TouBG) TouBG->SetActive(true);
}

// Fades the overlay from 0.9 to 0 over bgtimer: 0.15 s into 0.3 s it stands at 0.45. bg is tested
// again after each wait, because the image can go away while the routine is suspended.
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
  // Captures the Ref and asks it again when the picture arrives, since the image may be gone by
  // then.
  return PlayerManager::LoadPicture(std::move(path), x, y, [targetImage](std::shared_ptr<Sprite> sprite) {
    if (Image* image = targetImage.get()) image->sprite = std::move(sprite);
  });
}

void jietu::ShowResult(const Picture& picture, int x, int y, Ref<Image> targetImage) {
  Image* image = targetImage.get();
  if (!Body || !image) return;
  // The pixels just written, as the file holds them: no second decode of the file in a frame.
  const Rect rect{0, 0, float(std::min(x, picture.width())), float(std::min(y, picture.height()))};
  image->sprite = Sprite::Create(Texture::FromPicture(picture), rect, {0, 0}, 100.0f, "body");
  if (!image->sprite) return;
  // Parking does not close it: a panel still open keeps its one entry on the back-key stack.
  const bool wasOpen = Body->activeSelf();
  Body->localPosition({0, 0, 0});
  Body->SetActive(true);
  Body->localScale({0.9f, 0.9f, 1});
  Tweens::DOScale(Body.get(), 1.0f, style::motion::kPop)->SetEase(Ease::OutBack);
  if (!wasOpen && resultClose) resultClose->Register();
}
