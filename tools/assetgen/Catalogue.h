// Reads the catalogue text resources in the game's layout (one record per line between a skipped
// first and last line), for the contact sheet.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace assetgen {

std::vector<nlohmann::json> ReadRecordLines(const std::filesystem::path& file);  // throws on a bad line
nlohmann::json ReadArray(const std::filesystem::path& file);

}  // namespace assetgen
