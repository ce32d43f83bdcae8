// The thumbnails of a suit's members, shared by the shop's suit cells and the success panel's preview.
#pragma once
#include <vector>

#include "data/TaoJsonObject.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace economy {

// Fills the thumbnail grid "single" with one picture per member of the suit, in member order: dress-up
// thumbnails for a dress-up suit, room thumbnails for a room suit. Adds pictures when the suit has more
// members than the grid holds and hides the spare ones and those whose picture is missing; sizes the
// cells so all of them fit the grid's rect. Returns the member pictures in order.
std::vector<platform::Image*> FillSuitThumbs(platform::Node* single, const TaoJsonObject& suit);

// An empty thumbnail grid of the given size under parent, named "single".
platform::Node* SuitThumbGrid(platform::Node* parent, platform::Vec2 anchor, platform::Vec2 pos,
                              platform::Vec2 size);

}  // namespace economy
