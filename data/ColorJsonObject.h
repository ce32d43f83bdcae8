// One palette colour.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/JsonObjectBase.h"

class ColorJsonObject : public JsonObjectBase {
 public:
  std::int16_t rowId = 0;
  // 0: offered in the hair palette.
  std::int16_t type = 0;
  // RRGGBB without "#".
  std::optional<std::string> colorLabel;
};

using ColorJsonObjectPtr = std::shared_ptr<ColorJsonObject>;
