/*
 * Keeps one JSON object for the whole process and answers typed lookups into it. Load reads a file
 * and hands its text to LoadFromText, which replaces the object; before the first load it is empty
 * and lookups find nothing. The getters go through Find and check the JSON type themselves, so a
 * value of the wrong type is never converted or reported.
 */
#include "platform/io/settings.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/io/files.h"

namespace platform {
namespace {

using nlohmann::json;

json& Values() {
  static json values = json::object();
  return values;
}
std::string& OriginText() {
  static std::string origin;
  return origin;
}

// Walks "a.b.c" through nested objects; null when any step is missing.
const json* Find(const std::string& key) {
  const json* node = &Values();
  std::size_t start = 0;
  while (true) {
    std::size_t dot = key.find('.', start);
    // For "ads.delay" the first turn takes "ads" (dot at 3) and the next starts at 4 and takes
    // "delay". A member whose own name holds a dot cannot be reached.
    std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return nullptr;
    auto it = node->find(part);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string::npos) return node;
    start = dot + 1;
  }
}

}  // namespace

void Settings::Load(const std::string& path) {
  std::string why;
  std::optional<std::string> text = Files::Read(path, Files::kSettingsLimit, &why);
  if (!text) throw SettingsError("settings file " + path + " cannot be read: " + why);
  LoadFromText(*text, path);
}

void Settings::LoadFromText(const std::string& json_text, const std::string& origin) {
  json parsed;
  try {
    parsed = json::parse(json_text);
  } catch (const json::exception& e) {
    throw SettingsError("settings file " + origin + " is not valid JSON: " + e.what());
  }
  if (!parsed.is_object()) throw SettingsError("settings file " + origin + " does not hold a JSON object");
  // Replaced only after both checks, so a failed load keeps the old settings and origin. Pointers
  // returned by Find are invalid from here on.
  Values() = std::move(parsed);
  OriginText() = origin;
}

const std::string& Settings::Origin() {
  return OriginText();
}

std::string Settings::Text(const std::string& key, const std::string& fallback) {
  const json* value = Find(key);
  return value && value->is_string() ? value->get<std::string>() : fallback;
}

std::vector<std::string> Settings::TextList(const std::string& key) {
  std::vector<std::string> list;
  const json* value = Find(key);
  if (value && value->is_string()) return {value->get<std::string>()};
  if (!value || !value->is_array()) return list;
  for (const json& entry : *value)
    if (entry.is_string()) list.push_back(entry.get<std::string>());
  return list;
}

int Settings::Int(const std::string& key, int fallback) {
  const json* value = Find(key);
  if (!value || !value->is_number_integer()) return fallback;
  // The parser stores non-negative integers as unsigned, so they are compared as such: 3000000000
  // is above 2147483647 and gives the fallback. A number written 3.0 is a float and was already
  // turned away.
  if (value->is_number_unsigned()) {
    auto n = value->get<std::uint64_t>();
    return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(n) : fallback;
  }
  auto n = value->get<std::int64_t>();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? static_cast<int>(n)
                                                                                      : fallback;
}

float Settings::Float(const std::string& key, float fallback) {
  const json* value = Find(key);
  // Integers are accepted too: 5 reads as 5.0.
  return value && value->is_number() ? value->get<float>() : fallback;
}

bool Settings::Bool(const std::string& key, bool fallback) {
  const json* value = Find(key);
  return value && value->is_boolean() ? value->get<bool>() : fallback;
}

bool Settings::Has(const std::string& key) {
  // True for a value of any type, even a JSON null, for which the typed getters still give their
  // fallback.
  return Find(key) != nullptr;
}

}  // namespace platform
