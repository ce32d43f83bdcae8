// Colour arithmetic for art templates: derived tones of one base colour.
#pragma once

#include <optional>
#include <string>

namespace assetgen {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1
};

std::optional<Rgb> ParseHex(const std::string& hex);  // "RRGGBB", optional leading '#'
std::string ToHex(const Rgb& c);                      // "RRGGBB"

// Applies a named tone function: "shade" (cel shade, ~12% darker), "deep" (~25% darker),
// "ink" (outline tint), "light" (half way to white), "pale" (most of the way to white).
std::optional<std::string> ApplyTone(const std::string& hex, const std::string& tone);

}  // namespace assetgen
