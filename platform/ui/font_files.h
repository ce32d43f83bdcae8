// Where the font behind "Font/NAME" comes from.
//
// The desktop game carries no font files of its own: it uses the ones Debian's font packages install,
// at the paths those packages put them, and its package depends on them. A build that brings its own
// fonts in Resources/Font (the browser's subsets) configures with -DLUMORIA_SYSTEM_FONTS=OFF and then
// looks only there. This is the one place that knows the system paths.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct SystemFont {
  const char* name;     // as in "Font/NAME"
  const char* path;     // the installed file
  const char* package;  // the Debian package that installs it
};

// Every font the game uses, with its file and package (empty when system fonts are off).
const std::vector<SystemFont>& SystemFonts();

// The file for "Font/NAME" (or a bare "NAME"): Resources/Font/NAME.ttf, .otf or .ttc when the resources
// have one, else the system file when it is installed; "" when neither.
std::string FindFontFile(const std::string& resource);

}  // namespace platform
