// The outfit a character wears, as it is saved into an outfit slot.
#pragma once
#include <vector>

#include "data/BodyJsonObject.h"
#include "platform/core/scene.h"

namespace dressup {

// Appends the record of every worn layer of character (the node and its active descendants, depth
// first; a hair record takes the colour its layer shows), then the background's record when one is
// chosen.
void CollectOutfit(platform::Node* character, std::vector<BodyJsonObjectPtr>& out);
// Whether a character's colour controllers follow the palette (the previews of slots not selected
// ignore it).
void FollowPalette(platform::Node* character, bool follows);

}  // namespace dressup
