// Build settings (keys, hosts, ids, ad timings) from assets/settings.json or --settings FILE.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class Settings {
 public:
  // Loads a settings file (a JSON object). Throws SettingsError naming the file when it is missing or
  // malformed.
  static void Load(const std::string& path);
  // Replaces the settings with the given JSON object text (tests).
  static void LoadFromText(const std::string& json_text, const std::string& origin = "<text>");
  // The file the settings came from.
  static const std::string& Origin();

  // Values by dotted key ("ads.interstitialDelay"); the fallback when absent or of another type.
  static std::string Text(const std::string& key, const std::string& fallback = "");
  static int Int(const std::string& key, int fallback = 0);
  static float Float(const std::string& key, float fallback = 0.0f);
  static bool Bool(const std::string& key, bool fallback = false);
  // A list of texts (one text counts as a list of one); entries that are not text are left out, and
  // anything else is empty.
  static std::vector<std::string> TextList(const std::string& key);
  static bool Has(const std::string& key);
};

struct SettingsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace platform
