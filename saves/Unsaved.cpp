/*
 * Detects unsaved work by comparing text of the current look or room with the text noted at the
 * last mark. Each mark is optional: with none set nothing counts as unsaved, while an empty text
 * is a real mark. The signatures read through the ports on every call, so they follow the screen
 * without change events.
 */
#include "saves/Unsaved.h"

#include <cmath>
#include <optional>

#include "saves/Ports.h"

using namespace platform;

namespace saves {

namespace {

std::optional<std::string>& LookMark() {
  static std::optional<std::string> mark;
  return mark;
}
std::optional<std::string>& RoomMark() {
  static std::optional<std::string> mark;
  return mark;
}

// Hundredths: a position or a scale read back from a node is the same placement within that.
std::string Hundredths(float value) {
  return std::to_string(std::lround(double(value) * 100));
}

}  // namespace

std::string LookSignature() {
  std::string text;
  if (auto outfit = ports.currentOutfit())
    for (const auto& record : *outfit)
      if (record)
        text += std::to_string(record->dressupID) + "/" + std::to_string(record->colorId) + "/" +
                std::to_string(record->tintId) + ";";
  return text;
}

std::string RoomSignature() {
  // A flipped item 12 at (1.5, -2), scale 1, layer 3 adds "12@150,-200x100m#3;". Records are
  // joined in order, so reordering them changes the text too.
  std::string text;
  if (auto room = ports.currentRoom())
    for (const auto& record : *room)
      if (record)
        text += std::to_string(record->dressupId) + "@" + Hundredths(record->xPos) + "," + Hundredths(record->yPos) +
                "x" + Hundredths(record->myScale) + (record->FlipDir ? "m" : "") + "#" +
                std::to_string(record->layerIndex) + ";";
  return text;
}

void MarkLookSaved() {
  LookMark() = LookSignature();
}

void MarkRoomSaved() {
  RoomMark() = RoomSignature();
}

Routine MarkRoomAfter(RoutineHandle rebuild) {
  WaitUntil done{[rebuild] { return rebuild.isDone(); }};
  co_await done;
  // Until the mark below is taken, any earlier mark stays in force.
  co_await NextFrame{};
  MarkRoomSaved();
}

bool LookUnsaved() {
  return LookMark() && *LookMark() != LookSignature();
}

bool RoomUnsaved() {
  return RoomMark() && *RoomMark() != RoomSignature();
}

void ForgetMarks() {
  LookMark().reset();
  RoomMark().reset();
}

}  // namespace saves
