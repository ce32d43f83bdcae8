/*
 * Turns encoded picture bytes into sprites and screens a path before its file is read.
 */
#include "saves/SlotPicture.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace saves {

std::shared_ptr<platform::Sprite> SpriteOfPicture(const std::string& bytes, int x, int y,
                                                  const std::string& name) {
  platform::Picture picture = platform::Picture::Decode(bytes);
  if (picture.empty()) return nullptr;
  // Asking for 1080 by 1920 of a 720 by 1280 picture gives 720 by 1280; a size of zero or less
  // becomes 1.
  const float w = float(std::clamp(x, 1, picture.width()));
  const float h = float(std::clamp(y, 1, picture.height()));
  auto texture = platform::Texture::FromPicture(picture);
  texture->name(name);
  return platform::Sprite::Create(texture, {0, 0, w, h}, {0, 0}, 100.0f, name);
}

bool IsPictureFile(const std::string& path) {
  // With an error code, a missing or unreadable path gives false instead of an exception.
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || status.type() != std::filesystem::file_type::regular) return false;
  const auto size = std::filesystem::file_size(path, ec);
  return !ec && size > 0 && static_cast<long long>(size) <= kMaxPictureBytes;
}

}  // namespace saves
