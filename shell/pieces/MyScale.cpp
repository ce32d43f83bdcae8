/*
 * Hands each held step to MyTouch::Scale, which requires MoveItem to be false.
 */
#include "shell/pieces/MyScale.h"

#include "shell/pieces/MyTouch.h"

void MyScale::Step(platform::Node& object) {
  if (MyTouch::_instance) MyTouch::_instance->Scale(&object);
}
