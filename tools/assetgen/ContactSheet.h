// A review picture: every thumbnail labelled with its id, and the doll dressed in the dress-up suits.
#pragma once

#include <filesystem>

namespace assetgen {

// Reads the built Resources/ folder (pictures and catalogue) and writes one PNG.
void WriteContactSheet(const std::filesystem::path& resources, const std::filesystem::path& file);

}  // namespace assetgen
