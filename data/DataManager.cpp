/*
 * Keeps the player's balances, owned items, palette and slot prices, mostly as a layer over the
 * preferences store. A balance is deciphered from the store on each read and enciphered on each
 * write, and its field remembers the last value seen, so that a write can tell a rise from a fall.
 * Writes go through WriteBalance and then Announce, which starts the reward flight and raises the
 * change event; a balance committed elsewhere enters at Announce alone. Owned items and the
 * palette are instead loaded once, on first use. Reading can also write: a missing, old or
 * unusable entry is replaced on the spot.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>

#include "data/Encryption.h"
#include "data/EventManager.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "data/Ports.h"
#include "platform/core/app.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/resources.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"

namespace {

constexpr const char* kCoin = DataManager::CoinKey;
constexpr const char* kDiamond = DataManager::DiamondKey;
constexpr const char* kSaveBodyLineX = "SaveBodyLineX";
constexpr const char* kSaveBodyLineY = "SaveBodyLineY";
// Serves both as the price of the first slot and as the rise after each purchase.
constexpr int kSlotPriceStep = 50;

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The whole text must be one int: "50" gives 50, while "", " 50", "+50", "50x" and "2147483648"
// give none. "-5" does parse, so callers must deal with negatives.
std::optional<int> ParseDecimal(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

DataManager::DataManager() {
  // The sizes are static, so values set before the store is made are kept; if either is 0, both
  // are taken from the engine's options.
  if (wide == 0 || height == 0) {
    const auto& options = platform::Engine::Get().options();
    wide = options.screenWidth;
    height = options.screenHeight;
  }
}

std::string DataManager::CurrencyKey() {
  std::string key = platform::Settings::Text("currencyKey");
  bool ok = key.size() == 24 && key.ends_with("==");
  // The 22 characters before "==" are checked one by one; a failed length test leaves ok false, so
  // a short key is never indexed.
  for (std::size_t i = 0; ok && i < 22; ++i) ok = IsBase64Char(key[i]);
  if (!ok) throw std::runtime_error("the setting currencyKey must be 24 Base64 characters ending in \"==\"");
  return key;
}

namespace {

// Keeps a stored balance that cannot be used beside it before it is taken over, never over an earlier one.
void KeepAside(const std::string& key, const std::string& stored, const std::string& why) {
  std::string aside = key + ".unreadable";
  // Finds the first free name: "Coin.unreadable", then "Coin.unreadable.2", "Coin.unreadable.3"
  // and so on.
  for (int n = 2; platform::Prefs::HasKey(aside); ++n) aside = key + ".unreadable." + std::to_string(n);
  platform::Prefs::SetString(aside, stored);
  platform::LogWarning() << key << " " << why << "; it reads as 0 and the stored text is kept as " << aside;
}

// A text entry's value, or none when the key holds another type.
std::optional<std::string> TextEntry(const std::string& key) {
  // Read with two different defaults: a stored text comes back the same both times, even if it is
  // "a" itself, and only a fallback gives "a" and then "b".
  const std::string a = platform::Prefs::GetString(key, "a"), b = platform::Prefs::GetString(key, "b");
  if (a == "a" && b == "b") return std::nullopt;
  return a;
}

}  // namespace

std::string DataManager::StoredBalance(int value) {
  return Encry::Encryption::EncryResult(std::to_string(value), CurrencyKey());
}

int DataManager::SaturatingAdd(int balance, int amount) {
  // Summed in 64 bits so that it cannot overflow before the clamp: 2147483647 + 1 stays
  // 2147483647, and 30 - 50 gives 0.
  const long long sum = static_cast<long long>(balance) + amount;
  return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

int DataManager::ReadBalance(const char* key, int& field) {
  // Fetched before the store is touched, so a malformed key setting throws while the saved balance
  // is still intact.
  const std::string cipherKey = CurrencyKey();
  if (!platform::Prefs::HasKey(key)) {
    platform::Prefs::SetString(key, StoredBalance(0));
    field = 0;
    return 0;
  }
  const std::optional<std::string> text = TextEntry(key);
  std::optional<int> value;
  if (text) {
    try {
      value = ParseDecimal(Encry::Encryption::Decode(*text, cipherKey));
    } catch (const std::invalid_argument&) {
    }
    // Empty both when deciphering threw invalid_argument and when the result was not a whole
    // number.
    if (!value) {
      KeepAside(key, *text, "does not decipher with this build's key");
      value = 0;
      platform::Prefs::SetString(key, StoredBalance(0));
    }
  } else {
    // An older plain entry is taken over and stored enciphered from now on.
    const int plain = platform::Prefs::GetInt(key, 0);
    value = plain;
    // A negative plain entry is left as it is here; the check below keeps it aside and stores 0.
    if (plain >= 0) {
      platform::Log() << key << " read back from a plain entry: " << plain;
      platform::Prefs::SetString(key, StoredBalance(plain));
    }
  }
  // Reached from both branches. A plain -5 under "Coin" is kept as the text "-5", an enciphered
  // one as its cipher text.
  if (*value < 0) {
    KeepAside(key, text ? *text : std::to_string(*value),
              "was stored negative (" + std::to_string(*value) + ")");
    value = 0;
    platform::Prefs::SetString(key, StoredBalance(0));
  }
  field = *value;
  return field;
}

void DataManager::WriteBalance(const char* key, int& field, int value, CoinType type) {
  value = std::max(value, 0);
  // Stored before the flight starts, so nothing the flight does can lose the new balance.
  platform::Prefs::SetString(key, StoredBalance(value));
  Announce(field, value, type);
}

void DataManager::Announce(int& field, int value, CoinType type) {
  // Compared before field is overwritten, and against the last value read or announced, not the
  // store. The change event below is raised even when the value falls or stays the same.
  const bool rise = value > field;
  field = value;
  if (rise) data::ports.rewardFlight(value, type);
  if (type == CoinType::Gold)
    EventManager::Instance().OnCoinChange(value);
  else
    EventManager::Instance().OnDiamondChange(value);
}

// Stores nothing and does not clamp, unlike WriteBalance: value must already be what the
// preferences hold.
void DataManager::BalanceCommitted(CoinType type, int value) {
  if (type == CoinType::Gold)
    Announce(coin_, value, type);
  else
    Announce(diamond_, value, type);
}

int DataManager::Coin() {
  return ReadBalance(kCoin, coin_);
}
void DataManager::Coin(int value) {
  WriteBalance(kCoin, coin_, value, CoinType::Gold);
}
int DataManager::Diamond() {
  return ReadBalance(kDiamond, diamond_);
}
void DataManager::Diamond(int value) {
  WriteBalance(kDiamond, diamond_, value, CoinType::Diamond);
}
void DataManager::AddCoin(int amount) {
  // The inner read also refreshes the field, so the rise is judged against the stored balance: 30
  // plus 20 announces 50 with a flight, 30 less 50 announces 0 without one.
  Coin(SaturatingAdd(Coin(), amount));
}
void DataManager::AddDiamond(int amount) {
  Diamond(SaturatingAdd(Diamond(), amount));
}

std::vector<std::shared_ptr<TaoJsonObject>>& DataManager::AlreadyTao() {
  if (!alreadyTaoRead_) {
    // A flag rather than an empty list marks the file as read, so a player who owns nothing does
    // not cause a read on each call.
    alreadyTaoRead_ = true;
    JsonManager::ReadTaoJson(alreadyTao_);
  }
  return alreadyTao_;
}

std::vector<std::shared_ptr<BodyJsonObject>>& DataManager::AlreadyBody() {
  if (!alreadyBodyRead_) {
    alreadyBodyRead_ = true;
    JsonManager::ReadBodyBuyItem(alreadyBody_);
  }
  return alreadyBody_;
}

OrderedMap<std::int16_t, std::shared_ptr<ColorJsonObject>>& DataManager::ColorData() {
  if (!colorDataRead_) {
    // Set before loading, so loading is tried once; after a throw, later calls return the colours
    // added so far.
    colorDataRead_ = true;
    ColorDataHelper();
  }
  return colorData_;
}

void DataManager::ColorDataHelper() {
  auto text = platform::Resources::LoadText("total_color");
  if (!text) throw std::runtime_error("the palette resource total_color is missing");
  const auto lines = SplitLines(*text);
  CheckCatalogueLines(lines, "total_color");
  for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
    std::shared_ptr<ColorJsonObject> color;
    try {
      color = RecordFromJson<ColorJsonObject>(lines[n]);
    } catch (const JsonFormatError& e) {
      throw JsonFormatError("total_color line " + std::to_string(n + 1) + ": " + e.what());
    }
    colorData_.Add(color->rowId, color);
  }
}

std::string DataManager::ShareUrl() {
  // Only the application id is percent-encoded; the host setting goes in unchanged and must
  // already be fit to begin a link.
  return platform::Settings::Text("storeHost") + "/store/apps/details?id=" +
         platform::PercentEncode(platform::Settings::Text("shareApplicationId", "com.quarrow.game.dressup"));
}

int DataManager::GetSavePrice(const std::string& saveName) {
  // Stores the first price as well as returning it, which RaisedSavePrice relies on: after this
  // call a purchase raises 50 to 100, whereas without a stored price it would give 50.
  if (!platform::Prefs::HasKey(saveName)) platform::Prefs::SetInt(saveName, kSlotPriceStep);
  return platform::Prefs::GetInt(saveName);
}

void DataManager::SetSavePrice(const std::string& saveName) {
  platform::Prefs::SetInt(saveName, RaisedSavePrice(saveName));
}

int DataManager::RaisedSavePrice(const std::string& saveName) {
  if (!platform::Prefs::HasKey(saveName)) return kSlotPriceStep;
  const int price = platform::Prefs::GetInt(saveName);
  // Tested before adding, because signed overflow is undefined; a price within 50 of the largest
  // int becomes the largest int.
  return price > std::numeric_limits<int>::max() - kSlotPriceStep ? std::numeric_limits<int>::max()
                                                                   : price + kSlotPriceStep;
}

void DataManager::ResetSaveLine() {
  // The same numbers as the fields' initial values in the header; change them together.
  SaveLineXMax = 200;
  SaveLineYMax = 1000;
}

void DataManager::SetLineXY(platform::Vec2 vector2, int index) {
  // Each slot has its own pair of keys, such as "SaveBodyLineX3" and "SaveBodyLineY3"; a slot
  // never saved reads back as (0, 0).
  platform::Prefs::SetFloat(kSaveBodyLineX + std::to_string(index), vector2.x);
  platform::Prefs::SetFloat(kSaveBodyLineY + std::to_string(index), vector2.y);
}

platform::Vec2 DataManager::GetLineXY(int index) {
  return {platform::Prefs::GetFloat(kSaveBodyLineX + std::to_string(index), 0.0f),
          platform::Prefs::GetFloat(kSaveBodyLineY + std::to_string(index), 0.0f)};
}

// The desktop build keeps outfit pictures in the data folder as the phone does, so saved characters can
// be shown in the room on every platform.
std::string DataManager::BodyPngIOPath() {
  // The second "BodyPng" is the start of the file name, not a folder: slot 3 is
  // BodyPng/BodyPng3.jpg.
  return platform::Files::DataPath() + "/BodyPng/BodyPng";
}

std::string DataManager::BodyPngWWWPath() {
  // The pictures themselves are read as files; this is their address, for whoever needs one.
  return platform::FileUrl(BodyPngIOPath());
}
