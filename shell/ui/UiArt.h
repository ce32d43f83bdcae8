// Pictures the game draws itself: rounded panels, pills, circles and badges in the house palette, made
// once and shared. Every function returns a sprite (nine-sliced where it stretches).
#pragma once
#include <memory>
#include <string>

#include "platform/render/render.h"
#include "shell/ui/Style.h"

namespace ui_art {

// A rounded panel with a soft shadow; sliced so it stretches to any size.
std::shared_ptr<platform::Sprite> Panel(platform::Color fill, int radius = style::radius::kCell);
// A rounded panel with a coloured ring inside its edge; sliced.
std::shared_ptr<platform::Sprite> RingPanel(platform::Color fill, platform::Color ring, int radius,
                                            int width);
// A pill or rounded button with a darker bottom edge (pressed feel); sliced.
std::shared_ptr<platform::Sprite> Pill(platform::Color fill, int radius = style::radius::kCard);
// A filled disc with an optional ring.
std::shared_ptr<platform::Sprite> Disc(int diameter, platform::Color fill,
                                       platform::Color ring = {0, 0, 0, 0}, int ringWidth = 0);
// A bare ring, its inside clear (a selection mark around a round button).
std::shared_ptr<platform::Sprite> Ring(int diameter, platform::Color colour, int width);
// A rounded frame, its inside clear, with a thin white line along its inner edge so it reads on any
// colour (the keyboard's focus ring); sliced.
std::shared_ptr<platform::Sprite> Frame(platform::Color colour, int radius, int width);
// A padlock badge on a round plate.
std::shared_ptr<platform::Sprite> Padlock(int size);
// A white check on a round plate of colour, ringed in white (worn now).
std::shared_ptr<platform::Sprite> CheckBadge(int size, platform::Color plate);
// A heart of colour on a white round plate (a favourite), or the heart alone.
std::shared_ptr<platform::Sprite> HeartBadge(int size, platform::Color heart, bool plate = true);
// A crossed circle (no tint).
std::shared_ptr<platform::Sprite> NoTint(int size);
// A vertical wash from top to bottom colour (backgrounds).
std::shared_ptr<platform::Sprite> Wash(platform::Color top, platform::Color bottom);
// Round tool buttons: a white plate with a soft shadow and an ink glyph.
enum class Glyph { MusicOn, MusicOff, Clear, Reset, Back, Close, FoldDown, FoldUp, Undo, Redo, Sparkle, Gear };
std::shared_ptr<platform::Sprite> IconButton(Glyph glyph, int size = style::kToolSize);
// A fully transparent sprite (an image that shows nothing).
std::shared_ptr<platform::Sprite> Clear();
// Nine-slice borders of the interface pictures.
void RegisterBorders();
// The resource at path when it exists, else the fallback.
std::shared_ptr<platform::Sprite> Or(const std::string& path, std::shared_ptr<platform::Sprite> fallback);

}  // namespace ui_art
