// The style side of the dress-up catalogue, from the text resource "total_style": every item's style
// tags (beach, winter, formal, ...), and which tops, dresses, skirts and trousers take a palette tint
// (their white mask and line art are drawn by the asset tool).
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/Enums.h"

class StyleBook {
 public:
  struct Entry {
    std::vector<std::string> tags;
    bool tint = false;
  };

  // The book of the game's resources, read on first use (empty when the resource is missing).
  static const StyleBook& Get();
  // Reads the resource's text (one JSON array of {"dressupID", "tags", "tint"}); throws on bad text.
  static StyleBook Parse(std::string_view text);

  // True when the item takes a palette tint.
  bool Tints(int dressupID) const;
  // The item's tags; empty for an unknown item.
  const std::vector<std::string>& Tags(int dressupID) const;
  bool HasTag(int dressupID, std::string_view tag) const;
  const std::map<int, Entry>& entries() const { return entries_; }

 private:
  std::map<int, Entry> entries_;
};

// The categories whose pieces may take a palette tint of their own: tops (dresses among them), skirts and
// trousers.
bool ClothTintCategory(BigEquipTypeID type);
