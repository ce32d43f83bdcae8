// Expands the placeholders of an SVG template.
//   {{name}}          parameter value
//   {{name|fallback}} parameter value, or the fallback when the parameter is not given
//   {{name:tone}}     colour parameter passed through a tone function (see Colour.h)
//   {{>file.svg}}     another template file, relative to the art folder, expanded with the same parameters
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace assetgen {

using Params = std::map<std::string, std::string>;

// Throws std::runtime_error naming the template on an unknown parameter or tone.
std::string ExpandTemplate(const std::filesystem::path& artRoot, const std::string& file,
                           const Params& params);

std::string ReadTextFile(const std::filesystem::path& path);  // throws when unreadable

}  // namespace assetgen
