// A review picture: the doll dressed in every dress-up suit, the first room and every room suit placed,
// and every thumbnail labelled with its id and price ("s": listed only through a suit).
#pragma once

#include <filesystem>

namespace assetgen {

// Reads the built Resources/ folder (pictures and catalogue) and writes one PNG.
void WriteContactSheet(const std::filesystem::path& resources, const std::filesystem::path& file);

}  // namespace assetgen
