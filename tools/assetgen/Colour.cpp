/*
 * Derives darker and lighter tones of a hex colour by going from hex to RGB to HSL, changing
 * lightness there, and converting back. Working in HSL lets a tone move lightness while the hue
 * stays put. Bad hex text and unknown tone names both come back as an empty optional, so callers
 * must test the result.
 */
#include "Colour.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {
namespace {

// All three run 0..1; hue is a fraction of a full turn, not degrees.
struct Hsl {
  double h = 0, s = 0, l = 0;
};

Hsl ToHsl(const Rgb& c) {
  const double mx = std::max({c.r, c.g, c.b});
  const double mn = std::min({c.r, c.g, c.b});
  Hsl out;
  out.l = (mx + mn) / 2;
  // Greys have no hue, and going on would divide by zero.
  if (mx - mn < 1e-9) return out;
  const double d = mx - mn;
  out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == c.r)
    out.h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
  else if (mx == c.g)
    out.h = (c.b - c.r) / d + 2;
  else
    out.h = (c.r - c.g) / d + 4;
  out.h /= 6;
  return out;
}

// Wraps t by one turn at most, which is enough because callers pass a hue shifted by a third.
double HueToChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 0.5) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

Rgb FromHsl(const Hsl& c) {
  if (c.s < 1e-9) return {c.l, c.l, c.l};
  const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const double p = 2 * c.l - q;
  return {HueToChannel(p, q, c.h + 1.0 / 3), HueToChannel(p, q, c.h), HueToChannel(p, q, c.h - 1.0 / 3)};
}

}  // namespace

// Exactly six digits must remain after the optional '#'; short forms are refused.
std::optional<Rgb> ParseHex(const std::string& text) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  if (hex.size() != 6) return std::nullopt;
  unsigned v = 0;
  for (char ch : hex) {
    v <<= 4;
    if (ch >= '0' && ch <= '9')
      v |= unsigned(ch - '0');
    else if (ch >= 'a' && ch <= 'f')
      v |= unsigned(ch - 'a' + 10);
    else if (ch >= 'A' && ch <= 'F')
      v |= unsigned(ch - 'A' + 10);
    else
      return std::nullopt;
  }
  return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

std::string ToHex(const Rgb& c) {
  // Clamping keeps each channel at two digits, so the text fits the buffer.
  auto ch = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", ch(c.r), ch(c.g), ch(c.b));
  return buf;
}

std::optional<std::string> ApplyTone(const std::string& hex, const std::string& tone) {
  auto rgb = ParseHex(hex);
  if (!rgb) return std::nullopt;
  Hsl c = ToHsl(*rgb);
  if (tone == "shade") {
    c.l *= 0.88;
  } else if (tone == "deep") {
    c.l *= 0.75;
  } else if (tone == "ink") {
    // Outlines: a dark tint of the fill, never black; greys stay neutral so white masks tint cleanly.
    c.l = c.l * 0.42;
    c.s = std::min(1.0, c.s * 0.8);
  } else if (tone == "light") {
    c.l += (1 - c.l) * 0.5;
  } else if (tone == "pale") {
    c.l += (1 - c.l) * 0.8;
  } else {
    return std::nullopt;
  }
  return ToHex(FromHsl(c));
}

}  // namespace assetgen
