// Suit banners ("SoureImage/tao/" + packageId + "img", 600 x 300), posters for the look made after every
// picture is built: the doll wearing a dress-up suit on its backdrop (or a soft studio when it has none),
// or a small room furnished with a room suit's pieces, under a frame with a ribbon and twinkles. A suit
// that keeps its contents a surprise shows a wrapped gift instead, drawn from nothing of its members.
// The shop cell shows the member thumbnails itself, so the banner never does.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

// Backdrops, frames and gifts are read from `check`/banner/<id>[-frame|-gift].png. Redraws a banner
// only when its inputs changed; `cache` keeps one hash per banner. Returns the number of banners drawn.
int WriteSuitBanners(const std::filesystem::path& resources, const std::filesystem::path& check,
                     std::map<std::string, std::string>& cache);

}  // namespace assetgen
