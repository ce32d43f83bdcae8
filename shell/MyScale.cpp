/*
 * Passes each held step to MyTouch, which scales only while dragging is off, as the base class
 * arranges on press.
 */
#include "shell/MyScale.h"

#include "shell/MyTouch.h"

void MyScale::Step(platform::Node& object) {
  if (MyTouch::_instance) MyTouch::_instance->Scale(&object);
}
