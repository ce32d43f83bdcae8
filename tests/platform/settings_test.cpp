/*
 * Checks the settings store: the shipped JSON file, lookup by dotted keys, type fallbacks, lists
 * and failed loads. Settings is static, so a load replaces what an earlier test left, and each
 * test begins with a load of its own. Getters never convert between unlike types; a value of the
 * wrong kind gives the caller's fallback. A load that fails throws and leaves the earlier content
 * in place.
 */
#include "platform/io/settings.h"

#include <gtest/gtest.h>

#include "platform/io/ntp.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::Settings;
using platform::SettingsError;

TEST(SettingsTest, BuildSettingsFileHoldsTheKeysTheGameReads) {
  Settings::Load(LUMORIA_SOURCE_DIR "/assets/settings.json");
  std::string key = Settings::Text("currencyKey");
  // Base64 packs 3 bytes into 4 characters, so 24 characters stand for 18 bytes, less 2 for the
  // padding: a 16-byte key. The size is asserted first because substr(22) throws on a text that is
  // too short.
  ASSERT_EQ(key.size(), 24u);
  EXPECT_EQ(key.substr(22), "==");
  for (char c : key.substr(0, 22))
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/');
  for (const char* name : {"attributionDevKey", "adAppKey", "storeHost", "applicationId"}) {
    EXPECT_NE(Settings::Text(name), "") << name;
  }
  // Today comes from public NTP servers of more than one operator; the HTTP time service is there to be
  // set, and asked first when it is.
  EXPECT_TRUE(Settings::Has("timeServiceHost"));
  EXPECT_EQ(Settings::Text("timeServiceHost", "absent"), "");
  const auto servers = Settings::TextList("timeServers");
  ASSERT_GE(servers.size(), 2u);
  for (const auto& server : servers) {
    auto parsed = platform::ParseNtpServer(server);
    ASSERT_TRUE(parsed) << server;
    EXPECT_NE(parsed->host.find('.'), std::string::npos) << server;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix
    // and would not reject 127. further inside a name.
    EXPECT_NE(parsed->host.rfind("127.", 0), 0u) << server << " is this machine";
  }
  EXPECT_EQ(Settings::Text("applicationId"), "com.quarrow.offline.game.dressup");
  // The fallback of -1 differs from the expected value, so a missing or mistyped key fails here
  // instead of passing unseen.
  EXPECT_FLOAT_EQ(Settings::Float("ads.loadDelay", -1), 2.0f);
  EXPECT_FLOAT_EQ(Settings::Float("ads.rewardedCountdown", -1), 5.0f);
  EXPECT_FLOAT_EQ(Settings::Float("ads.interstitialCloseDelay", -1), 1.0f);
}

TEST(SettingsTest, DottedKeysAndTypeFallbacks) {
  Settings::LoadFromText(R"({"host": "http://h", "n": 7, "big": 5000000000, "f": 2.5, "on": true,
                             "ads": {"loadDelay": 0, "inner": {"deep": "yes"}}})");
  EXPECT_EQ(Settings::Origin(), "<text>");
  EXPECT_EQ(Settings::Text("host"), "http://h");
  EXPECT_EQ(Settings::Text("n", "fb"), "fb");
  EXPECT_EQ(Settings::Int("n"), 7);
  EXPECT_EQ(Settings::Int("f", -1), -1) << "a fraction is not an int";
  // 5000000000 is above 2147483647, the largest 32-bit int; the fallback is given rather than a
  // cut-off number.
  EXPECT_EQ(Settings::Int("big", -1), -1) << "out of range";
  EXPECT_FLOAT_EQ(Settings::Float("n"), 7.0f);
  EXPECT_FLOAT_EQ(Settings::Float("f"), 2.5f);
  EXPECT_FLOAT_EQ(Settings::Float("host", 9.0f), 9.0f);
  EXPECT_TRUE(Settings::Bool("on"));
  EXPECT_TRUE(Settings::Bool("n", true)) << "a number is not a bool";
  // A stored 0 is a real value and wins over the fallback of 3.
  EXPECT_FLOAT_EQ(Settings::Float("ads.loadDelay", 3.0f), 0.0f);
  EXPECT_EQ(Settings::Text("ads.inner.deep"), "yes");
  EXPECT_TRUE(Settings::Has("ads.inner"));
  EXPECT_FALSE(Settings::Has("ads.missing"));
  EXPECT_FALSE(Settings::Has("host.sub")) << "a text has no members";
  EXPECT_FALSE(Settings::Has(""));
}

TEST(SettingsTest, TextListsTakeTheTextsOfAListOrOneText) {
  Settings::LoadFromText(R"({"mixed": ["a", 1, "b", null, ["c"]], "one": "solo", "n": 3, "none": []})");
  using List = std::vector<std::string>;
  // Elements that are not texts are dropped and the rest keep their order. A nested list is not
  // opened, so c is missing from the result.
  EXPECT_EQ(Settings::TextList("mixed"), (List{"a", "b"}));
  EXPECT_EQ(Settings::TextList("one"), (List{"solo"}));
  EXPECT_EQ(Settings::TextList("n"), List{});
  EXPECT_EQ(Settings::TextList("none"), List{});
  EXPECT_EQ(Settings::TextList("absent"), List{});
}

TEST(SettingsTest, MissingOrMalformedFileErrorsNameTheFile) {
  testing_support::TempDir dir("settings");
  // Loaded as a marker: every failing load below must leave it readable, which shows that the
  // store is replaced only after a file has been accepted.
  Settings::LoadFromText(R"({"kept": 1})");
  struct Case {
    const char* name;
    const char* content;  // null: no file
  };
  // The cases fail at different stages: no file, JSON cut off in the middle, valid JSON whose top
  // level is no object, and a file without content.
  for (Case c : {Case{"missing.json", nullptr}, Case{"broken.json", "{\"currencyKey\": "},
                 Case{"array.json", "[1, 2]"}, Case{"empty.json", ""}}) {
    std::string path = c.content ? dir.Write(c.name, c.content) : dir.File(c.name);
    try {
      Settings::Load(path);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(Settings::Int("kept"), 1) << "a failed load keeps what was there";
  }
  EXPECT_THROW(Settings::Load(dir.path()), SettingsError) << "a folder is not a settings file";
}

}  // namespace
