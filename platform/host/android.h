// The phone's outside helpers, done the desktop way: toasts on the game's own overlay, sharing by
// opening the picture with the desktop's handler, and a media scanner that has nothing to do.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/render/render.h"

namespace platform {

// Toasts: queued and shown one at a time at the bottom of the screen.
class Toasts {
 public:
  static constexpr float kShortSeconds = 2.0f;
  static constexpr float kLongSeconds = 3.5f;
  // duration: 0 = short, 1 = long.
  static void Show(const std::string& message, int duration);
  // The toast on screen now ("" when none) and how many wait behind it.
  static std::string current();
  static int queued();
  // Every toast asked for since start-up (tests).
  static const std::vector<std::string>& history();
  // The lines the toast on screen shows, as laid out on the logical screen, and its box (logical
  // pixels, origin top-left).
  static std::vector<std::string> shownLines();
  static Rect shownBox();
  // Internal: the overlay module.
  static void Advance(float dt);
  static void Draw();
  static void Reset();
};

// The maker's helper class. Methods: "showAndroidScreenToast" (text, int duration) and
// "shareImage" (text path, text title, text link: opens the picture with the desktop's handler and
// copies the title and link to the clipboard). Unknown methods or wrong arguments throw
// std::invalid_argument, as the phone's bridge would.
class AndroidHelper {
 public:
  using Arg = std::variant<std::string, int>;
  static void Call(const std::string& method, const std::vector<Arg>& args);
  // Pictures handed to the desktop's handler (tests).
  static const std::vector<std::string>& sharedFiles();
  // Opens files with the desktop's handler (off when headless).
  static void SetLaunchHandler(bool enabled);
  static void Reset();
};

// The media scanner: nothing to announce on a desktop; never fails.
class MediaScanner {
 public:
  static void ScanFile(const std::string& path);
  static int scanCount();
};

}  // namespace platform
