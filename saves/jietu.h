// The one capture component: photographs of the character (whole or head) and of the room for the
// pictures folder, with the flash and the result panel, and the outfit pictures the slots keep in the
// data folder.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "data/Enums.h"
#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class ReturnButton;

class jietu : public platform::Component {
 public:
  static jietu* _instance;

  // The flash, switched on for bgtimer seconds after each capture.
  platform::Ref<platform::Image> bg;
  float bgtimer = 0.3f;
  // The result panel, its body and head frames and the images that show the picture.
  platform::Ref<platform::Node> Body;
  platform::Ref<platform::Node> BodyBG;
  platform::Ref<platform::Node> TouBG;
  platform::Ref<platform::Image> TouImage;
  platform::Ref<platform::Image> BodyImage;
  // The result panel's close action, pushed on the back-key stack when the panel comes into view.
  platform::Ref<ReturnButton> resultClose;

  // Local time for picture names; the system clock unless a test sets it.
  static inline std::function<std::tm()> now;

  ~jietu() override;
  void Awake() override;

  // Draws camera into a target of the rectangle's size and keeps what it shows: a photograph (Body,
  // Head, Room) in the pictures folder, or the outfit picture of slot id (SaveBody). DisUI, when given,
  // is switched off first and left off. Returns the picture (empty when nothing could be drawn).
  platform::Picture CaptureCamera(platform::Camera* camera, platform::RectInt rect, CameraType cameraType,
                                  platform::Node* DisUI, int id);
  // The same with the camera drawn into a larger target of renderWidth x renderHeight (a closer view)
  // and rect read from it.
  platform::Picture CaptureCamera(platform::Camera* camera, int renderWidth, int renderHeight,
                                  platform::RectInt rect, CameraType cameraType, platform::Node* DisUI,
                                  int id);
  // Result panel: the body frame on and the head frame off, or the other way round.
  void ShowJieBody();
  void DisJieTou();
  // Loads a picture file (by its path) into a UI image as a sprite of x by y pixels at most.
  platform::Routine Load(std::string path, int x, int y, platform::Ref<platform::Image> targetImage);

  // The file the last capture wrote ("" until one was written).
  const std::string& lastFile() const { return scrPathName; }

  // "yyyyMMddhhmmss" of a local time, the hour on the 12-hour clock (01-12).
  static std::string CameraFileStem(const std::tm& t);
  // The first free name for the stem in folder: stem + ".png", else stem + "_1.png", "_2.png", ...
  // A name held by anything at all (a file, a folder, a dangling link) is taken.
  static std::string FreeCameraPath(const std::string& folder, const std::string& stem);
  // True while a photograph is still being written or its flash is on: a camera press then takes none.
  bool busy() const;
  // An outfit picture carries, as a PNG text under this keyword, the stamp of the outfit file it shows.
  static constexpr const char* kStampKeyword = "Lumoria outfit";
  static std::string SlotPictureStamp(const std::string& recordText);
  // The stamp an outfit picture file carries; none when it carries none or cannot be read.
  static std::optional<std::string> SlotPictureStampOf(const std::string& path);

 private:
  // Encodes and writes on the write queue; written runs on the main thread once the file is there.
  void PostPhoto(const platform::Picture& picture, std::function<void(const platform::Picture& written)> written);
  void PostSlotPicture(const platform::Picture& picture, int id);
  std::set<std::string> pendingPhotos_;
  platform::Routine Flash();
  // Puts the picture just written into the result panel (at most x by y pixels of it) and opens it.
  void ShowResult(const platform::Picture& picture, int x, int y, platform::Ref<platform::Image> targetImage);
  std::string scrPathName;
  platform::RoutineHandle flash_;
};
