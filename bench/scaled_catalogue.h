// A catalogue ten (or n) times the shipped one, for benchmarks that ask how the game scales with it.
#pragma once
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace bench {

namespace fs = std::filesystem;
inline constexpr int kIdStep = 3000;  // ids are 16-bit: the shipped ones stay below 3000
inline const std::string kBuilt = std::string(LUMORIA_BUILD_DIR) + "/Resources";

// A Resources folder whose dress-up catalogue holds every shipped item `times` times; the copies get new
// ids and links to the pictures of the item they copy; made inside scratch. Empty on failure.
inline std::string ScaledResources(int times, const std::string& scratch) {
  if (times == 1) return kBuilt;
  std::string root = scratch + "/resources-x" + std::to_string(times);
  std::error_code ec;
  fs::remove_all(root, ec);
  if (!fs::create_directories(root, ec)) return "";
  for (auto& e : fs::directory_iterator(kBuilt)) {
    std::string name = e.path().filename().string();
    if (name == "total_dressup.json" || name == "SoureImage") continue;
    fs::create_symlink(e.path(), root + "/" + name, ec);
    if (ec) return "";
  }
  for (auto& e : fs::directory_iterator(kBuilt + "/SoureImage")) {
    std::string name = e.path().filename().string();
    if (name == "store_dressup_thumb") continue;
    fs::create_directories(root + "/SoureImage", ec);
    fs::create_symlink(e.path(), root + "/SoureImage/" + name, ec);
    if (ec) return "";
  }
  const std::string thumbs = root + "/SoureImage/store_dressup_thumb";
  fs::create_directories(thumbs, ec);
  const std::regex picture(R"(^(\d+)(.*)$)");
  for (auto& e : fs::directory_iterator(kBuilt + "/SoureImage/store_dressup_thumb")) {
    std::string name = e.path().filename().string();
    fs::create_symlink(e.path(), thumbs + "/" + name, ec);
    if (ec) return "";
    std::smatch m;
    if (!std::regex_match(name, m, picture)) continue;
    for (int k = 1; k < times; ++k) {
      fs::create_symlink(e.path(), thumbs + "/" + std::to_string(std::stoi(m[1]) + k * kIdStep) + m[2].str(), ec);
      if (ec) return "";
    }
  }
  // Record lines: "[", one record a line, "]".
  std::ifstream in(kBuilt + "/total_dressup.json");
  std::vector<std::string> records;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("\"dressupID\"") == std::string::npos) continue;
    if (line.back() == ',') line.pop_back();
    records.push_back(line);
  }
  if (records.empty()) return "";
  const std::regex id(R"("dressupID":(\d+))");
  std::ofstream out(root + "/total_dressup.json");
  out << "[\n";
  size_t written = 0, total = records.size() * times;
  for (int k = 0; k < times; ++k)
    for (auto& r : records) {
      std::smatch m;
      std::string line = r;
      if (k > 0 && std::regex_search(r, m, id))
        line = m.prefix().str() + "\"dressupID\":" + std::to_string(std::stoi(m[1]) + k * kIdStep) + m.suffix().str();
      out << line << (++written < total ? ",\n" : "\n");
    }
  out << "]";  // no newline after it: the reader skips the last line
  return out.good() ? root : "";
}

}  // namespace bench
