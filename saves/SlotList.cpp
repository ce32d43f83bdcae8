/*
 * Reads and extends the "_"-joined slot lists; reading tolerates damaged text, and extending only
 * returns the new text, leaving the caller to store it.
 */
#include "saves/SlotList.h"

#include <charconv>

#include "platform/io/log.h"
#include "platform/io/prefs.h"

namespace saves {

std::vector<int> BoughtSlots(const std::string& key, int count) {
  std::vector<int> out;
  if (!platform::Prefs::HasKey(key)) return out;
  const std::string text = platform::Prefs::GetString(key);
  std::size_t begin = 0;
  // With <=, the end of the text gets a pass too: "5_" gives 5, then an empty piece that is logged
  // and skipped.
  while (begin <= text.size()) {
    std::size_t end = text.find('_', begin);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(begin, end - begin);
    int n = 0;
    auto [at, error] = std::from_chars(piece.data(), piece.data() + piece.size(), n);
    // The whole piece must parse: "5x" stops early, and a number too big for int sets error.
    const bool number = !piece.empty() && error == std::errc() && at == piece.data() + piece.size();
    if (number && n >= 1 && n <= count)
      out.push_back(n);
    else
      platform::LogWarning() << key << " holds \"" << piece << "\", which names none of the " << count
                             << " slots; skipped";
    begin = end + 1;
  }
  return out;
}

std::string WithBoughtSlot(const std::string& key, int id) {
  const std::string number = std::to_string(id);
  return platform::Prefs::HasKey(key) ? platform::Prefs::GetString(key) + "_" + number : number;
}

}  // namespace saves
