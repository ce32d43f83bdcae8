// Wearing: puts one dress-up record on a target node (the character, or a slot's preview).
#pragma once
#include "data/BodyJsonObject.h"
#include "platform/core/scene.h"

namespace dressup {

// Replaces the layer of the record's SmallEquipType on target, or adds a new layer; a background goes
// to the background controller instead.
void WearItem(const BodyJsonObjectPtr& record, platform::Node* target, bool isClone);

}  // namespace dressup
