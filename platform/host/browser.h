// The page's side of the engine (the web build only): the frame loop driven by the browser, pictures
// handed to the browser, and the page's size.
#pragma once
#include <string>

namespace platform {

class Browser {
 public:
  // Hands the page's frame loop to the engine: a frame runs when something needs one (input, a timer,
  // a tween, a load); the rest of the time the page only looks (a still screen costs next to nothing).
  static void RunMainLoop();
  // Offers a picture to the player: the browser's share sheet where it has one, a download otherwise.
  static void SharePicture(const std::string& path, const std::string& title, const std::string& text);
  // Downloads a picture from the file system (the photo the player just took).
  static void DownloadPicture(const std::string& path);
  // The page's size in CSS pixels (the window the game opens in).
  static void PageSize(int* width, int* height);
};

}  // namespace platform
