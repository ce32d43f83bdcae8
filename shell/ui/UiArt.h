// Pictures the game draws itself: rounded panels, pills, circles and badges in the house palette, made
// once and shared. Every function returns a sprite (nine-sliced where it stretches).
#pragma once
#include <memory>
#include <string>

#include "platform/render/render.h"

namespace ui_art {

// House palette.
inline constexpr platform::Color kInk{0x5A / 255.f, 0x4A / 255.f, 0x6E / 255.f, 1};
inline constexpr platform::Color kPink{0xFF / 255.f, 0x8F / 255.f, 0xB1 / 255.f, 1};
inline constexpr platform::Color kSky{0x7F / 255.f, 0xC8 / 255.f, 0xF8 / 255.f, 1};
inline constexpr platform::Color kButter{0xFF / 255.f, 0xD1 / 255.f, 0x66 / 255.f, 1};
inline constexpr platform::Color kMint{0x9B / 255.f, 0xE7 / 255.f, 0xC4 / 255.f, 1};
inline constexpr platform::Color kLilac{0xC3 / 255.f, 0xA6 / 255.f, 0xF2 / 255.f, 1};
inline constexpr platform::Color kCream{0xFF / 255.f, 0xF6 / 255.f, 0xE9 / 255.f, 1};
inline constexpr platform::Color kWhite{1, 1, 1, 1};

// 12% darker, same hue.
platform::Color Shade(platform::Color c, float amount = 0.12f);

// A rounded panel with a soft shadow; sliced so it stretches to any size.
std::shared_ptr<platform::Sprite> Panel(platform::Color fill, int radius = 24);
// A rounded panel with a coloured ring inside its edge; sliced.
std::shared_ptr<platform::Sprite> RingPanel(platform::Color fill, platform::Color ring, int radius,
                                            int width);
// A pill or rounded button with a darker bottom edge (pressed feel); sliced.
std::shared_ptr<platform::Sprite> Pill(platform::Color fill, int radius = 40);
// A filled disc with an optional ring.
std::shared_ptr<platform::Sprite> Disc(int diameter, platform::Color fill,
                                       platform::Color ring = {0, 0, 0, 0}, int ringWidth = 0);
// A bare ring, its inside clear (a selection mark around a round button).
std::shared_ptr<platform::Sprite> Ring(int diameter, platform::Color colour, int width);
// A padlock badge on a round plate.
std::shared_ptr<platform::Sprite> Padlock(int size);
// A crossed circle (no tint).
std::shared_ptr<platform::Sprite> NoTint(int size);
// A vertical wash from top to bottom colour (backgrounds).
std::shared_ptr<platform::Sprite> Wash(platform::Color top, platform::Color bottom);
// Round tool buttons: a white plate with a soft shadow and an ink glyph.
enum class Glyph { MusicOn, MusicOff, Clear, Reset, Back, Close, FoldDown, FoldUp, Undo, Redo, Sparkle };
std::shared_ptr<platform::Sprite> IconButton(Glyph glyph, int size = 132);
// A fully transparent sprite (an image that shows nothing).
std::shared_ptr<platform::Sprite> Clear();
// Nine-slice borders of the interface pictures.
void RegisterBorders();
// The resource at path when it exists, else the fallback.
std::shared_ptr<platform::Sprite> Or(const std::string& path, std::shared_ptr<platform::Sprite> fallback);

}  // namespace ui_art
