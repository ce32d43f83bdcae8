/*
 * Turns "#" followed by three or four pairs of hex digits into a colour with channels from 0 to 1,
 * and gives no colour for other text.
 */
#include "dressup/HtmlColor.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<platform::Color> ParseHtmlColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  float channel[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "#FF8000" yields 255/255, 128/255 and 0/255; without a fourth pair the last channel keeps
    // its initial 1.
    channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return platform::Color{channel[0], channel[1], channel[2], channel[3]};
}
