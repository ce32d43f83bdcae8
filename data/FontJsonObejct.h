// A text sticker preset, set on each sticker button.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

class FontJsonObejct {
 public:
  std::int16_t FontType = 0;
  std::optional<std::string> iconName;
  std::optional<std::string> fontName;
  float xPos = 0;
  float yPos = 0;
  float zRot = 0;
  std::optional<std::string> saveText;
};
