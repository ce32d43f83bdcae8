// The desktop's clipboard (text). Headless runs keep the text in the video driver's own clipboard.
#pragma once
#include <string>

namespace platform {

class Clipboard {
 public:
  // False (and a log line) when no clipboard can be reached.
  static bool SetText(const std::string& text);
  // "" when empty or unreachable.
  static std::string GetText();
};

}  // namespace platform
