// Moments of a run written down for measurement: when LUMORIA_TIMELINE names a file, each mark appends
// "<name> <nanoseconds of CLOCK_MONOTONIC>" to it, so a program that started this one can read when its
// first picture and its first interactive frame reached the screen. Without the variable a mark costs a
// test of one flag.
#pragma once
#include <string_view>

namespace platform {

// Appends a moment named name (one word or a few, no newline) to the timeline file, if there is one.
void TimelineMark(std::string_view name);

// Whether a timeline file is being written.
bool TimelineOn();

}  // namespace platform
