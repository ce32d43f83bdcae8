// Suit banners ("SoureImage/tao/" + packageId + "img", 600 x 300): the banner's background, the look
// itself (the doll wearing a dress-up suit in front of its backdrop, or the room furnished with a room
// suit) and a row of the member thumbnails, made after every picture is built.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

// Backgrounds are read from `check`/banner/<id>.png. Redraws a banner only when its inputs changed;
// `cache` keeps one hash per banner. Returns the number of banners drawn.
int WriteSuitBanners(const std::filesystem::path& resources, const std::filesystem::path& check,
                     std::map<std::string, std::string>& cache);

}  // namespace assetgen
