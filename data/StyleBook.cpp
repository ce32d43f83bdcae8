/*
 * Loads the style resource once and answers lookups by item id. Get catches the exceptions Parse
 * throws and falls back to an empty book, so callers then find no tags and no tints instead of an
 * error.
 */
#include "data/StyleBook.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/io/log.h"
#include "platform/io/resources.h"

const StyleBook& StyleBook::Get() {
  // The result is kept for the whole run, so a failed load is logged once and not tried again.
  static const StyleBook book = [] {
    auto text = platform::Resources::LoadText("total_style");
    if (!text) {
      platform::LogError() << "the style resource total_style is missing";
      return StyleBook{};
    }
    try {
      return Parse(*text);
    } catch (const std::exception& e) {
      platform::LogError() << "total_style does not read: " << e.what();
      return StyleBook{};
    }
  }();
  return book;
}

StyleBook StyleBook::Parse(std::string_view text) {
  const nlohmann::json list = nlohmann::json::parse(text.begin(), text.end());
  if (!list.is_array()) throw std::runtime_error("expected an array");
  StyleBook book;
  for (const auto& item : list) {
    Entry entry;
    // A record without tags or dressupID makes at() throw and fails the whole parse, while a
    // missing tint counts as 0.
    for (const auto& tag : item.at("tags")) entry.tags.push_back(tag.get<std::string>());
    entry.tint = item.value("tint", 0) != 0;
    // A later record with the same id replaces the earlier one.
    book.entries_[item.at("dressupID").get<int>()] = std::move(entry);
  }
  return book;
}

bool StyleBook::Tints(int dressupID) const {
  auto it = entries_.find(dressupID);
  return it != entries_.end() && it->second.tint;
}

const std::vector<std::string>& StyleBook::Tags(int dressupID) const {
  // Static because the function returns a reference that must outlive the call.
  static const std::vector<std::string> none;
  auto it = entries_.find(dressupID);
  return it == entries_.end() ? none : it->second.tags;
}

bool StyleBook::HasTag(int dressupID, std::string_view tag) const {
  const auto& tags = Tags(dressupID);
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

bool ClothTintCategory(BigEquipTypeID type) {
  return type == BigEquipTypeID::上衣 || type == BigEquipTypeID::半身裙 || type == BigEquipTypeID::裤子;
}
