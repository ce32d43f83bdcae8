// "#RRGGBB" (or "#RRGGBBAA") palette labels to colours.
#pragma once
#include <optional>
#include <string_view>

#include "platform/core/scene.h"

// None when the text is not a hexadecimal colour.
std::optional<platform::Color> ParseHtmlColor(std::string_view text);
