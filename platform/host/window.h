// The desktop window: its placement remembered in the preferences, full screen on F11, and Ctrl+Q to
// quit. The game keeps its logical screen; the window may take any size and shape and shows the
// screen letterboxed in it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/app.h"

namespace platform {

struct WindowPlacement {
  // Position and size while not full screen, in desktop points.
  int x = 0, y = 0, width = 0, height = 0;
  bool fullScreen = false;
  // Maximised by the player: it opens maximised again, and x, y, width and height are the place it
  // comes back to when restored.
  bool maximized = false;
  bool operator==(const WindowPlacement&) const = default;
};

class Window {
 public:
  // False when headless.
  static bool exists();
  static WindowPlacement placement();
  static void SetFullScreen(bool value);
  // The window's pixels per pixel of the logical screen it shows letterboxed (1 when headless): a
  // window of 360 x 640 shows the 1080 x 1920 screen at a third.
  static float scale();
  static void ToggleFullScreen();
  // Whether the window shows the game's icon (set from Resources/icon.png when the window opens).
  static bool hasIcon();
  // The placement kept in the preferences from the last run, if any.
  static std::optional<WindowPlacement> Saved();
  static void Save(const WindowPlacement& placement);
};

// A usable desktop area, in points.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where the window opens: the saved placement while enough of it lies on a display to grab it by
// its title bar; otherwise the asked-for size, shrunk in shape to fit the first display, centred
// (centred is then true and x, y mean nothing).
struct OpeningPlacement {
  WindowPlacement placement;
  bool centred = true;
};
OpeningPlacement ChooseWindowPlacement(const std::optional<WindowPlacement>& saved, int width, int height,
                                       const std::vector<DisplayArea>& displays);

// The video drivers that put a window on a screen the player sees (x11, wayland, ...), comma-separated
// for SDL's driver hint: without them SDL would fall back to an off-screen driver, and a game without a
// display would run on unseen.
std::string OnScreenVideoDrivers();

// Internal: the module that watches the window and the two keys; added by StartPresentation with the
// placement the window opened with.
std::unique_ptr<EngineModule> MakeWindowModule(const WindowPlacement& opening = {});

}  // namespace platform
