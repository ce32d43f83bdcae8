// Screen capture: render a camera into an off-screen target, read it back, encode PNG (24-bit, no alpha).
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/render.h"

namespace platform {

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
};

class Capture {
 public:
  // Renders camera into a width x height target and reads `read` (origin bottom-left, clipped to the
  // target) into a new 24-bit picture.
  static Picture CaptureCamera(Camera* camera, int width, int height, RectInt read);
  static Picture CaptureCamera(Camera* camera, RectInt rect) {
    return CaptureCamera(camera, rect.width, rect.height, {0, 0, rect.width, rect.height});
  }
  // Like CaptureCamera, keeping what the camera leaves clear transparent (a cut-out of what it draws):
  // the camera is drawn once into a clear target and the coverage read from its alpha.
  static Picture CaptureCameraWithAlpha(Camera* camera, RectInt rect);
  // PNG bytes, 24-bit RGB (32-bit RGBA for a picture with alpha); empty when encoding fails.
  static std::string EncodeToPNG(const Picture& picture);
  // JPEG at the given quality (1-100), 24-bit colour: what a photo is written as.
  static constexpr int kJpegQuality = 92;
  static std::string EncodeToJPG(const Picture& picture, int quality = kJpegQuality);
  // The PNG with a text chunk (keyword, text) right after its header; unchanged when it is no PNG.
  static std::string WithPngText(std::string png, const std::string& keyword, const std::string& text);
  // The text of the first text chunk named keyword before the pixel data; none when there is none.
  static std::optional<std::string> PngText(std::string_view png, const std::string& keyword);
  // Writes a 24-bit PNG file; false (and a log line) on failure.
  static bool SavePNG(const Picture& picture, const std::string& filePath);
};

}  // namespace platform
