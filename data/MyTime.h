// A broken-down date and time, as the daily sign-in compares days.
#pragma once
#include <cstdint>

class MyTime {
 public:
  std::int32_t Year = 0;
  std::int32_t Month = 0;
  std::int32_t Day = 0;
  std::int32_t Hour = 0;
  std::int32_t Minute = 0;
  std::int32_t Second = 0;
};
