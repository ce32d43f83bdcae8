/*
 * Turns a font resource name into a file path. A lookup drops the optional folder prefix, tries
 * the game's own resources and only then walks a fixed table of system fonts, so a bundled font
 * wins over a system one of the same name. With the macro set to 0 the table is empty and the same
 * lookup ends in its empty result.
 */
#include "platform/ui/font_files.h"

#include "platform/io/files.h"
#include "platform/io/resources.h"

#ifndef LUMORIA_SYSTEM_FONTS
#define LUMORIA_SYSTEM_FONTS 1
#endif

namespace platform {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<SystemFont>& SystemFonts() {
  static const std::vector<SystemFont> fonts = {
#if LUMORIA_SYSTEM_FONTS
      {"DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
      {"DejaVuSans-Bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
      {"DejaVuSerif-BoldItalic", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf",
       "fonts-dejavu-extra"},
      {"ComicNeue-Bold", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "fonts-comic-neue"},
      {"ComicNeue-Italic", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Italic.otf", "fonts-comic-neue"},
      {"ComicNeue-Light", "/usr/share/fonts/opentype/comic-neue/ComicNeue-Light.otf", "fonts-comic-neue"},
      {"LiberationSerif-BoldItalic", "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
       "fonts-liberation2"},
      {"LiberationSans-Bold", "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
       "fonts-liberation2"},
      {"LiberationSans-BoldItalic", "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
       "fonts-liberation2"},
      {"DroidSansFallbackFull", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
       "fonts-droid-fallback"},
      // Emoji, drawn in one colour like letters (a scalable outline font: SDL_ttf here cannot scale the
      // fixed-size colour bitmaps of a colour emoji font).
      {"Symbola", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", "fonts-symbola"},
#endif
  };
  return fonts;
}

std::string FindFontFile(const std::string& resource) {
  const std::string name = resource.rfind("Font/", 0) == 0 ? resource.substr(5) : resource;
  // Only a plain name passes: "Font/DejaVuSans" has become "DejaVuSans", while "Font/a/b" has
  // become "a/b" and is turned away here.
  if (name.empty() || name.find('/') != std::string::npos) return "";
  if (!Resources::Root().empty())
    if (auto p = Resources::Resolve("Font/" + name, {".ttf", ".otf", ".ttc"})) return *p;
  // Names must match exactly, including case, and a listed font that is not installed counts as
  // not found.
  for (const SystemFont& font : SystemFonts())
    if (name == font.name && Files::Exists(font.path)) return font.path;
  return "";
}

}  // namespace platform
