// The house style: every colour, text size, corner radius, spacing and duration the screens use, named
// once. Builders read it; screens name a role ("the dim", "a title") rather than type a number. Sizes are
// canvas pixels of the 1080 x 1920 reference, y up; durations are seconds.
#pragma once
#include "platform/core/scene.h"

namespace style {

constexpr platform::Color Rgb(int r, int g, int b, float a = 1) {
  return {r / 255.f, g / 255.f, b / 255.f, a};
}
// The colour darkened by amount (0.12: 12% darker, same hue); a negative amount lightens it.
constexpr platform::Color Shade(platform::Color c, float amount = 0.12f) {
  return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}
constexpr platform::Color WithAlpha(platform::Color c, float a) {
  return {c.r, c.g, c.b, a};
}

// The house palette.
inline constexpr platform::Color kInk = Rgb(0x5A, 0x4A, 0x6E);  // lettering and glyphs
inline constexpr platform::Color kPink = Rgb(0xFF, 0x8F, 0xB1);
inline constexpr platform::Color kSky = Rgb(0x7F, 0xC8, 0xF8);
inline constexpr platform::Color kButter = Rgb(0xFF, 0xD1, 0x66);
inline constexpr platform::Color kMint = Rgb(0x9B, 0xE7, 0xC4);
inline constexpr platform::Color kLilac = Rgb(0xC3, 0xA6, 0xF2);
inline constexpr platform::Color kCream = Rgb(0xFF, 0xF6, 0xE9);
inline constexpr platform::Color kWhite{1, 1, 1, 1};
inline constexpr platform::Color kGrey{0.82f, 0.79f, 0.86f, 1};  // a quiet button ("Close", "No thanks")
inline constexpr platform::Color kClear{0, 0, 0, 0};             // an image that only takes taps
// Darker partners for lips, ribbons and badges.
inline constexpr platform::Color kPinkDark = Rgb(0xE0, 0x6A, 0x90);
inline constexpr platform::Color kSkyDark = Rgb(0x58, 0xA6, 0xDA);
inline constexpr platform::Color kButterDark = Rgb(0xE3, 0xA8, 0x3A);
inline constexpr platform::Color kMintDark = Rgb(0x5F, 0xBF, 0x94);
inline constexpr platform::Color kLilacDark = Rgb(0x9E, 0x80, 0xD6);
// Roles.
inline constexpr platform::Color kSoftInk = Shade(kInk, -0.3f);        // a line under a title, a hint
inline constexpr platform::Color kDim{0.20f, 0.12f, 0.28f, 0.55f};     // behind every modal card
inline constexpr platform::Color kDimOver = WithAlpha(kDim, 0.25f);    // a modal opened over another's dim
inline constexpr platform::Color kNight{0.16f, 0.12f, 0.22f, 0.94f};   // behind a full-screen advert page
inline constexpr platform::Color kPressed{0.88f, 0.86f, 0.92f, 1};     // a button's tint while held
inline constexpr platform::Color kCellPressed{0.93f, 0.9f, 0.96f, 1};  // a grid cell's, lighter
inline constexpr platform::Color kCellPicked{1.0f, 0.94f, 0.97f, 1};   // the fill of the cell worn

// Text sizes, smallest first.
namespace text {
inline constexpr int kTiny = 24;      // tab labels, "NEW" badges, slot numbers
inline constexpr int kSmall = 28;     // hints, captions, tags
inline constexpr int kBody = 36;      // a line under a title
inline constexpr int kLabel = 42;     // small buttons, amounts, card titles
inline constexpr int kButton = 50;    // pill buttons, tabs
inline constexpr int kTitle = 58;     // panel titles, messages
inline constexpr int kHeadline = 68;  // big numbers, page titles
inline constexpr int kDisplay = 86;   // the shop's and the adverts' headings
inline constexpr int kHero = 170;     // the game's name on the loading screen
}  // namespace text

// Corner radii of the drawn panels and pills.
namespace radius {
inline constexpr int kSmall = 12;  // bars, tags
inline constexpr int kCell = 24;   // grid cells, slots, badges
inline constexpr int kCard = 40;   // cards and panels
inline constexpr int kPill = 56;   // pill buttons
}  // namespace radius

// Spacing and the sizes of the shared pieces.
namespace space {
inline constexpr float kEdge = 20;    // a card's corner piece (its close button) from the edges
inline constexpr float kGap = 24;     // between grid cells
inline constexpr float kMargin = 56;  // a screen's safe margin
}  // namespace space
inline constexpr platform::Vec2 kCloseSize{110, 110};
// The least a button takes taps over, whatever its picture: 40 pixels of the smallest window
// (360 x 640 shows the reference at a third).
inline constexpr float kMinHit = 120;
inline constexpr platform::Vec2 kPillSize{400, 132};
inline constexpr int kToolSize = 132;                // a round tool button
inline constexpr platform::Vec2 kToolBox{132, 140};  // its box, with room for the shadow under the plate

// The keyboard's focus ring round the focused control.
namespace focus {
inline constexpr int kRadius = 36;      // its corners
inline constexpr int kWidth = 10;       // its band
inline constexpr float kOutset = 12;    // how far it stands out of the control
}  // namespace focus

// Durations.
namespace motion {
inline constexpr float kFade = 0.22f;   // a panel fading in or out
inline constexpr float kSlide = 0.25f;  // a panel sliding or folding
inline constexpr float kPulse = 0.6f;   // a button breathing to draw the eye (one way)
inline constexpr float kBob = 0.7f;     // an advert picture bobbing (one way)
inline constexpr float kShift = 0.2f;   // the doll stepping aside (for the palette, a folded panel)
inline constexpr float kPop = 0.25f;    // a picture popping up to its size
}  // namespace motion

}  // namespace style
