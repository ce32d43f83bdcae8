// The game-state store: balances and their cipher, slot prices, outfit sizes, lazy collections.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "data/DataManager.h"
#include "data/Encryption.h"
#include "data/JsonText.h"
#include "data_fixture.h"

namespace {

using Encry::Encryption;
using platform::Prefs;

// Stands in for the reward flight and records what it was asked.
struct FlightProbe {
  std::vector<std::pair<int, CoinType>> flights;
};

struct Counter {
  void OnChange(int sum) { seen.push_back(sum); }
  std::vector<int> seen;
};

// Runs on the fixture's temporary world and adds one thing: the reward-flight port is pointed at
// flight_, so a test can see which balance changes start a flight and with which total.
class DataManagerTest : public data_test::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // Set after the base SetUp, which resets the ports and would drop it. The lambda holds this,
    // so the port must not outlive the test object; TearDown clears it first.
    data::ports.rewardFlight = [this](int balance, CoinType type) { flight_.flights.emplace_back(balance, type); };
  }
  void TearDown() override {
    app::ResetPorts();
    DataTest::TearDown();
  }
  DataManager& store() { return DataManager::Instance(); }
  // The text a balance has in the preferences: its decimal digits enciphered with the test key.
  // Comparing it with a stored entry works because equal input gives equal cipher text.
  std::string Enciphered(int v) { return Encryption::EncryResult(std::to_string(v), data_test::kTestKey); }
  FlightProbe flight_;
};

TEST_F(DataManagerTest, FreshInstallReadsZeroBalancesAndStoresThemEnciphered) {
  // Checked before the first read, because reading a balance that has no entry also writes one.
  EXPECT_FALSE(Prefs::HasKey("Coin"));
  EXPECT_EQ(store().Coin(), 0);
  EXPECT_EQ(store().Diamond(), 0);
  EXPECT_EQ(Prefs::GetString("Coin"), Enciphered(0));
  EXPECT_EQ(Prefs::GetString("Diamond"), Enciphered(0));
  // One digit is padded to a single 16-byte cipher block, and 16 bytes take 24 Base64 characters.
  EXPECT_EQ(Prefs::GetString("Coin").size(), 24u);
}

TEST_F(DataManagerTest, ARiseStartsAFlightToTheNewTotalAndAFallOnlyRaisesTheEvent) {
  Counter coins, diamonds;
  EventManager::Instance().CoinChangeEvent.Subscribe(&coins, &Counter::OnChange);
  EventManager::Instance().DiamondChangeEvent.Subscribe(&diamonds, &Counter::OnChange);
  // Written straight to the preferences before the store has read the balance, so the starting 100
  // raises no event and starts no flight.
  Prefs::SetString("Coin", Enciphered(100));
  ASSERT_EQ(store().Coin(), 100);

  // 100 + 20: listener and flight both receive the new total 120, not the difference of 20.
  store().Coin(store().Coin() + 20);
  EXPECT_EQ(coins.seen, (std::vector<int>{120}));
  EXPECT_EQ(flight_.flights, (std::vector<std::pair<int, CoinType>>{{120, CoinType::Gold}}));
  EXPECT_EQ(Prefs::GetString("Coin"), Enciphered(120));

  // 120 - 50 = 70 reaches the listener, while the number of flights stays at one.
  store().Coin(store().Coin() - 50);
  EXPECT_EQ(coins.seen, (std::vector<int>{120, 70}));
  EXPECT_EQ(flight_.flights.size(), 1u);
  EXPECT_EQ(store().Coin(), 70);

  // Diamonds start from 0 here and have their own event: the coin listener still holds two entries
  // afterwards.
  store().Diamond(store().Diamond() + 5);
  EXPECT_EQ(diamonds.seen, (std::vector<int>{5}));
  EXPECT_EQ(flight_.flights.back(), (std::pair<int, CoinType>{5, CoinType::Diamond}));
  EXPECT_EQ(coins.seen.size(), 2u);
}

TEST_F(DataManagerTest, ARiseWithoutAFlightStarterIsStillStored) {
  // Takes away the starter set in SetUp. The setter has to get by with an empty port, and 0 + 30
  // must still reach the preferences.
  app::ResetPorts();
  store().Coin(store().Coin() + 30);
  EXPECT_EQ(Prefs::GetString("Coin"), Enciphered(30));
}

TEST_F(DataManagerTest, PlainOrDamagedBalancesAreTakenOverEnciphered) {
  struct Case {
    const char* what;
    // True stores the number 35 as a plain integer entry and ignores text; false stores text as it
    // is.
    bool plainInt;
    std::string text;
    int expected;
  };
  // A plain number keeps its value; the three unreadable texts give 0. "12a" deciphers properly
  // but is not a number from end to end, so it must not pass as 12.
  const Case cases[] = {
      {"plain int", true, "", 35},
      {"not Base64", false, "not*base64", 0},
      {"Base64 of the wrong padding", false, "AAAAAAAAAAAAAAAAAAAAAA==", 0},
      {"deciphers to no number", false, Encryption::EncryResult("12a", data_test::kTestKey), 0},
  };
  for (const char* key : {"Coin", "Diamond"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(key) + ": " + c.what);
      // A new store for each row, so that a balance held from the row before cannot answer the
      // read.
      DataManager::ResetInstance();
      if (c.plainInt)
        Prefs::SetInt(key, 35);
      else
        Prefs::SetString(key, c.text);
      const int value = std::string(key) == "Coin" ? store().Coin() : store().Diamond();
      EXPECT_EQ(value, c.expected);
      // The read itself rewrites the entry, so the next start finds a normal enciphered balance.
      EXPECT_EQ(Prefs::GetString(key), Enciphered(c.expected));
    }
  }
  EXPECT_NE(LogText().find("Diamond read back from a plain entry: 35"), std::string::npos);
}

// Counts matches by searching again one character after each hit, so overlapping ones count too:
// "aa" occurs twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A start with another build's key (or a torn value) must not wipe out what the player had.
TEST_F(DataManagerTest, ABalanceThatDoesNotDecipherIsKeptAsideBeforeItIsTakenOver) {
  // Sound cipher text of a real balance, but made with a different key, so the store cannot tell
  // what it was worth.
  const std::string foreign = Encryption::EncryResult("1234", "b3RoZXIta2V5LTAwMDAwMA==");
  Prefs::SetString("Coin", foreign);
  // Read twice on purpose: the first read replaces the entry with an enciphered 0, so the second
  // has nothing to report and the log keeps a single line.
  EXPECT_EQ(store().Coin(), 0);
  EXPECT_EQ(store().Coin(), 0);
  EXPECT_EQ(Prefs::GetString("Coin.unreadable"), foreign);
  EXPECT_EQ(Prefs::GetString("Coin"), Enciphered(0));
  EXPECT_EQ(Occurrences(LogText(), "Coin does not decipher"), 1);

  // A second unreadable value never replaces the first one kept.
  Prefs::SetString("Coin", "torn*text");
  // Makes the next read go back to the preferences, where the torn text now stands.
  DataManager::ResetInstance();
  EXPECT_EQ(store().Coin(), 0);
  EXPECT_EQ(Prefs::GetString("Coin.unreadable"), foreign);
  EXPECT_EQ(Prefs::GetString("Coin.unreadable.2"), "torn*text");
  EXPECT_FALSE(Prefs::HasKey("Diamond.unreadable"));
}

TEST_F(DataManagerTest, AStoredNegativeBalanceReadsZeroWithOneLogLine) {
  for (const char* key : {"Coin", "Diamond"}) {
    SCOPED_TRACE(key);
    // This number fits an int, whose lowest value is -2147483648, so it deciphers and parses; it
    // is turned down for its sign alone.
    Prefs::SetString(key, Enciphered(-2147483599));
    DataManager::ResetInstance();
    for (int read = 0; read < 3; ++read)
      EXPECT_EQ(std::string(key) == "Coin" ? store().Coin() : store().Diamond(), 0);
    EXPECT_EQ(Occurrences(LogText(), std::string(key) + " was stored negative (-2147483599)"), 1);
    // The negative value is kept aside in its enciphered form, just as it was stored.
    EXPECT_EQ(Prefs::GetString(std::string(key) + ".unreadable"), Enciphered(-2147483599));
  }
  Prefs::SetInt("Coin", -7);  // an older plain entry
  DataManager::ResetInstance();
  EXPECT_EQ(store().Coin(), 0);
  EXPECT_EQ(Occurrences(LogText(), "Coin was stored negative (-7)"), 1);
}

TEST_F(DataManagerTest, BalancesStopAtZeroAndAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int start, add, expected;
  };
  // The sum is clamped to 0..kMax instead of wrapping: kMax - 10 + 10 lands exactly on the limit,
  // adding 11 would pass it by one, and 5 - 6 stops at 0. The lowest int is included because it
  // cannot be negated within an int.
  const Case cases[] = {{kMax, 50, kMax},
                        {kMax - 10, 10, kMax},
                        {kMax - 10, 11, kMax},
                        {5, -6, 0},
                        {0, std::numeric_limits<int>::min(), 0},
                        {kMax, -kMax, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
    store().Coin(c.start);
    store().AddCoin(c.add);
    EXPECT_EQ(store().Coin(), c.expected);
    store().Diamond(c.start);
    store().AddDiamond(c.add);
    EXPECT_EQ(store().Diamond(), c.expected);
    // Reading through a new store shows that the clamped coin balance was also what got stored.
    DataManager::ResetInstance();
    EXPECT_EQ(store().Coin(), c.expected);
  }
  // The plain setter clamps as well, not just AddCoin.
  store().Coin(-3);
  EXPECT_EQ(store().Coin(), 0);
  EXPECT_EQ(Prefs::GetString("Coin"), Enciphered(0));
}

TEST_F(DataManagerTest, TheCipherOfTheShippedKeyMatchesOpenssl) {
  // printf 0 | openssl enc -aes-192-ecb -nosalt -K $(printf %s "$KEY" | xxd -p) | base64 -w0
  platform::Settings::Load(std::string(LUMORIA_SOURCE_DIR) + "/assets/settings.json");
  // The 24 characters of this text are themselves the 192-bit key; they are not Base64-decoded
  // first. The fixed results below guard that choice: if they changed, balances already stored on
  // a device would no longer decipher.
  const std::string key = DataManager::CurrencyKey();
  EXPECT_EQ(key, "qa+8CYk6GA6IK2+P2iIHPA==");
  EXPECT_EQ(Encryption::EncryResult("0", key), "RNu1Mt7JE3P/VSff8EqHtw==");
  EXPECT_EQ(Encryption::EncryResult("120", key), "2DjQ1NIG4cWmP2kGR7bXwg==");
  EXPECT_EQ(Encryption::Decode("RNu1Mt7JE3P/VSff8EqHtw==", key), "0");
  // No salt or random start value goes in, which the comparisons of stored text in the other tests
  // depend on.
  EXPECT_EQ(Encryption::EncryResult("0", key), Encryption::EncryResult("0", key));
  // A wrong key must show up as an exception, since the store has to tell an unreadable balance
  // from a real one.
  EXPECT_THROW(Encryption::Decode("RNu1Mt7JE3P/VSff8EqHtw==", data_test::kTestKey), std::invalid_argument);
}

TEST_F(DataManagerTest, TheKeySettingMustBeTwentyFourBase64CharactersEndingInPadding) {
  // In order: empty, 7 characters, 24 without padding, 24 with a character outside the Base64
  // alphabet, and 26 because of two extra padding signs.
  for (const char* bad : {"", "short==", "qa+8CYk6GA6IK2+P2iIHPAxx",
                          "qa+8CYk6GA6IK2+P2iIH*A==", "qa+8CYk6GA6IK2+P2iIHPA===="}) {
    platform::Settings::LoadFromText(std::string("{\"currencyKey\":\"") + bad + "\"}");
    EXPECT_THROW(store().Coin(), std::runtime_error) << bad;
  }
  // None of the failed reads left an entry behind, so a bad key setting cannot overwrite a
  // balance.
  EXPECT_FALSE(Prefs::HasKey("Coin"));
}

TEST_F(DataManagerTest, SavePricesRunInFiftiesPerKind) {
  // The first read stores the starting price of 50; SetSavePrice then adds one step of 50, giving
  // 100.
  EXPECT_EQ(store().GetSavePrice(DataManager::BodySavePrice), 50);
  EXPECT_EQ(Prefs::GetInt("BodySavePrice"), 50);
  store().SetSavePrice(DataManager::BodySavePrice);
  EXPECT_EQ(store().GetSavePrice(DataManager::BodySavePrice), 100);
  // Looked up in the preferences directly, because GetSavePrice would create the entry.
  EXPECT_FALSE(Prefs::HasKey("RoomSavePrice"));
  store().SetSavePrice(DataManager::RoomSavePrice);  // never read before: starts at 50
  EXPECT_EQ(store().GetSavePrice(DataManager::RoomSavePrice), 50);
  EXPECT_EQ(store().GetSavePrice(DataManager::BodySavePrice), 100);
}

TEST_F(DataManagerTest, OutfitSizesPerSlot) {
  EXPECT_EQ(store().GetLineXY(4).x, 0.0f);
  EXPECT_EQ(store().GetLineXY(4).y, 0.0f);
  store().SetLineXY({640.5f, 1280.0f}, 4);
  EXPECT_EQ(Prefs::GetFloat("SaveBodyLineX4"), 640.5f);
  EXPECT_EQ(store().GetLineXY(4).y, 1280.0f);
  // The slot number ends the entry's name, so slot 40 shares its beginning with slot 4 and must
  // still read as unset.
  EXPECT_EQ(store().GetLineXY(40).x, 0.0f);
  store().SaveLineXMax = 900;
  // Puts both limits back to their starting values, 200 and 1000, whatever was assigned in
  // between.
  store().ResetSaveLine();
  EXPECT_EQ(store().SaveLineXMax, 200.0f);
  EXPECT_EQ(store().SaveLineYMax, 1000.0f);
}

TEST_F(DataManagerTest, InitialValuesPathsAndShareLink) {
  EXPECT_EQ(store().SelectSaveID, -1);
  EXPECT_EQ(store().SelectRoomSaveID, -1);
  EXPECT_EQ(store().LayerMaxIndex, 0);
  EXPECT_EQ(store().currentVideoFrom, CurrentVideoFrom::coinDouble);
  EXPECT_EQ(DataManager::wide, 1080);
  EXPECT_EQ(DataManager::height, 1920);
  // Both paths are built from the data path the fixture sets; the second is the same path as a
  // file URL.
  EXPECT_EQ(DataManager::BodyPngIOPath(), dir_.File("data") + "/BodyPng/BodyPng");
  EXPECT_EQ(DataManager::BodyPngWWWPath(), "file://" + dir_.File("data") + "/BodyPng/BodyPng");
  // Joined from the storeHost and shareApplicationId settings of the fixture.
  EXPECT_EQ(DataManager::ShareUrl(), "https://store.example/store/apps/details?id=com.quarrow.game.dressup");
}

TEST_F(DataManagerTest, ThePaletteLoadsOnFirstUseInLineOrder) {
  // Row 19 stands before 18 and the line ends are mixed: iteration must follow the file, not the
  // ids, and the carriage return must not upset the parsing.
  Resource("total_color",
           "[\n{\"rowId\":19,\"type\":1,\"colorLabel\":\"FFFFFF\"},\r\n{\"rowId\":18,\"type\":0,"
           "\"colorLabel\":\"A0522D\"}\n]");
  auto& palette = store().ColorData();
  ASSERT_EQ(palette.Count(), 2u);
  EXPECT_EQ(palette.begin()->first, 19);
  EXPECT_EQ(palette[18]->colorLabel, "A0522D");
  // The second call hands back the same collection, so references taken earlier stay good.
  EXPECT_EQ(&store().ColorData(), &palette);
}

TEST_F(DataManagerTest, ABadPaletteLineStopsTheLoadThere) {
  Resource("total_color", "[\n{\"rowId\":1},\n{\"rowId\":\"x\"},\n{\"rowId\":3}\n]");
  EXPECT_THROW(store().ColorData(), JsonFormatError);
  // The second call neither throws nor loads again: it returns what was read before the bad line,
  // row 1, without row 3.
  EXPECT_EQ(store().ColorData().Count(), 1u);
}

}  // namespace
