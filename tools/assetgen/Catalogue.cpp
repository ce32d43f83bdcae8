/*
 * Turns catalogue text into JSON values, either one record per line or one whole array, and
 * reports bad input by throwing.
 */
#include "Catalogue.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "Template.h"

namespace assetgen {

// The first and last pieces are dropped, so text ending in a newline would make the closing line
// count as a record.
std::vector<nlohmann::json> ReadRecordLines(const std::filesystem::path& file) {
  const std::string text = ReadTextFile(file);
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  std::vector<nlohmann::json> out;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::string line = lines[i];
    // Cutting after the last brace drops the comma between records, which would not parse.
    const size_t end = line.rfind('}');
    if (end == std::string::npos) throw std::runtime_error(file.string() + ": line " + std::to_string(i + 1));
    out.push_back(nlohmann::json::parse(line.substr(0, end + 1)));
  }
  return out;
}

nlohmann::json ReadArray(const std::filesystem::path& file) {
  return nlohmann::json::parse(ReadTextFile(file));
}

}  // namespace assetgen
