// Outfit pictures as sprites: decoding a saved picture for a slot, a room character or the result panel.
#pragma once
#include <memory>
#include <string>

#include "platform/render.h"

namespace saves {

// Largest picture file worth reading; anything bigger is not one of ours.
inline constexpr long long kMaxPictureBytes = 64ll << 20;

// A sprite of x by y pixels from the bottom-left corner of the encoded picture (pivot there too, 100
// pixels per unit), cut down to the picture itself when it is smaller (a picture saved at another window
// size). None when the bytes are not a picture.
std::shared_ptr<platform::Sprite> SpriteOfPicture(const std::string& bytes, int x, int y,
                                                  const std::string& name = "");
// Whether path is a regular file (or a link to one) small enough to be a picture: a folder, a pipe or a
// device is not read.
bool IsPictureFile(const std::string& path);

}  // namespace saves
