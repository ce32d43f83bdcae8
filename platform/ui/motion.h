// "Reduce motion": the player's wish that endless decorative motion (pulses, shines, sparkles, the
// caret's blink) stand still. Kept in the preferences; until the player chooses, a window follows the
// desktop's own preference where one can be read (GNOME's enable-animations, GTK's settings file).
#pragma once
#include <functional>
#include <optional>

namespace platform {

class Motion {
 public:
  // Whether ambient motion stands still now.
  static bool Reduced();
  // The player's choice, stored in the preferences.
  static void SetReduced(bool value);
  // Forgets the player's choice: the desktop's preference holds again.
  static void ClearChoice();
  // The desktop's preference: true = reduce, false = animate, none = it says nothing. Read once.
  static std::optional<bool> DesktopPreference();
  // Replaces the reading of the desktop's preference (tests); null restores it.
  static inline std::function<std::optional<bool>()> desktopReader;
  // Forgets what was read (the engine's reset).
  static void Reset();

  // Asks for the next frame of an ambient motion, at the ambient rate; nothing while motion is reduced.
  static void RequestAmbientFrame();

  static constexpr const char* kPreferenceKey = "reduceMotion";
};

}  // namespace platform
