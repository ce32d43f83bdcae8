// A screenshot button: takes a picture of the whole character, her head or the room.
#pragma once
#include "data/Enums.h"
#include "platform/render/capture.h"
#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

class JieTuItem : public platform::Component {
 public:
  CameraType cameraType = CameraType::Head;
  // Switched off at the capture and left off.
  platform::Ref<platform::Node> DisUI;
  // Switched off during the capture and on again right after (the buttons in front of the picture).
  platform::Ref<platform::Node> BodyDisUI;
  // The camera that draws the picture.
  platform::Ref<platform::Camera> mCamera;
  // Capture size in pixels: 0 in either means the screen size; 1 and 1 mean a square of the screen
  // width.
  float width = 0;
  float height = 0;
  // A closer view: the camera is drawn zoom times larger and the picture is cut around focus (reference
  // pixels of the 1080 x 1920 screen, from the bottom left).
  float zoom = 1;
  platform::Vec2 focus{540, 960};

  void Start() override;
  void CickScreenShot();
  platform::RectInt captureRect() const { return rta; }

 private:
  platform::Ref<platform::Button> button;
  platform::RectInt rta;
  // Where the character stands when nothing has moved her (the palette shifts her aside).
  platform::Vec3 homePosition;
  bool haveHome = false;
};
