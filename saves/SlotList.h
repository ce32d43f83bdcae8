// The bought-slot lists kept in the preferences ("LockBody", "LockRoom"): slot numbers in buying
// order, in decimal, joined by "_".
#pragma once
#include <string>
#include <vector>

namespace saves {

// The slot numbers of the list under key that name one of count slots (1 ... count), in order. A piece
// that is not a plain decimal number, or names no slot, is skipped with a log line.
std::vector<int> BoughtSlots(const std::string& key, int count);
// The list under key with a bought slot added at its end.
std::string WithBoughtSlot(const std::string& key, int id);

}  // namespace saves
