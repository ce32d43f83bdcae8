// The daily styling challenge: the themes, the judge's table of looks, a day's pay paid once, the
// gallery of each day's best look.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/ConstNumber.h"
#include "data/StyleBook.h"
#include "dressup/ChallengeCard.h"
#include "dressup/StyleChallenge.h"
#include "platform/io/prefs.h"
#include "signin/NetQiandao.h"
#include "tests/dressup/dressup_fixture.h"

namespace lumoria_test {
namespace {

using namespace dressup;
using B = BigEquipTypeID;

const Theme& Named(const std::string& name) {
  for (const auto& t : Themes())
    if (t.name == name) return t;
  throw std::runtime_error("no theme " + name);
}

class Challenge : public DressupFixture {
 protected:
  void SetUp() override {
    DressupFixture::SetUp();
    Wait(1.5);
  }
  static void Today(int y, int m, int d) { NetQiandao::_instance->urlTime = {y, m, d, 10, 0, 0, 0}; }
};

TEST(ChallengeDays, EveryDayHasOneOfThirtyThemesTheSameForEveryone) {
  EXPECT_GE(Themes().size(), 30u);
  std::set<std::string> names;
  for (const auto& t : Themes()) {
    EXPECT_TRUE(names.insert(t.name).second) << t.name << " twice";
    EXPECT_FALSE(t.tags.empty()) << t.name;
    EXPECT_FALSE(t.wanted.empty()) << t.name;
  }
  EXPECT_EQ(DayNumber("1970-01-01"), 0);
  EXPECT_EQ(DayNumber("2026-12-31"), 20818);
  EXPECT_EQ(DayNumber("2027-01-01"), 20819);
  EXPECT_EQ(DayNumber("2024-02-29"), 19782);
  for (const char* bad : {"", "2026-13-01", "2026-12-31x", "hello", "1969-12-31"})
    EXPECT_FALSE(DayNumber(bad)) << bad;
  // Thirty days in a row never repeat a theme.
  std::set<std::string> month;
  for (int d = 0; d < int(Themes().size()); ++d) month.insert(ThemeOfDay(20818 + d).name);
  EXPECT_EQ(month.size(), Themes().size());
}

TEST_F(Challenge, EveryThemeCanBeDressedFromTheCatalogue) {
  const StyleBook& book = StyleBook::Get();
  for (const auto& theme : Themes())
    for (const auto& tag : theme.tags) {
      int carriers = 0;
      for (const auto& [id, entry] : book.entries())
        for (const auto& t : entry.tags) carriers += t == tag;
      EXPECT_GE(carriers, 5) << theme.name << ": few pieces are " << tag;
    }
}

struct LookCase {
  const char* what;
  const char* theme;
  std::vector<LookPiece> pieces;
  std::int16_t hair;
  int stars;
  const char* line;
};

TEST_F(Challenge, TheJudgesTableOfLooks) {
  const LookCase cases[] = {
      {"nothing on", "Beach day", {}, 18, 1, "A fresh idea — put on a top and a skirt, or a dress"},
      {"a top alone", "Beach day", {{803, B::上衣}}, 18, 2, "A good start — add a skirt or trousers"},
      {"winter clothes at the beach",
       "Beach day",
       {{806, B::上衣}, {905, B::裤子}, {1207, B::鞋子}},
       18,
       1,
       "A fresh idea — add a bag for the beach"},
      {"all beach, own colours",
       "Beach day",
       {{803, B::上衣}, {903, B::裤子}, {1206, B::鞋子}, {1305, B::包包}, {1405, B::装扮}, {307, B::背景}},
       18,
       4,
       "Just right for the beach — tint her clothes to match"},
      {"all beach in sea blues",
       "Beach day",
       {{803, B::上衣, 15},
        {903, B::裤子, 16},
        {1206, B::鞋子},
        {1305, B::包包},
        {1405, B::装扮},
        {307, B::背景}},
       18,
       5,
       "Lovely colours — a perfect Beach day look!"},
      {"sea blues without shoes",
       "Beach day",
       {{803, B::上衣, 15}, {903, B::裤子, 16}, {1305, B::包包}, {1405, B::装扮}, {307, B::背景}},
       18,
       4,
       "Lovely colours — add shoes for the beach"},
      {"clashing red and green with golden hair",
       "Beach day",
       {{803, B::上衣, 9},
        {903, B::裤子, 20},
        {1206, B::鞋子},
        {1305, B::包包},
        {1405, B::装扮},
        {307, B::背景}},
       21,
       4,
       "Just right for the beach — try colours that go together"},
      {"a beach dress, one tint and pink hair",
       "Beach day",
       {{808, B::上衣, 11}, {1212, B::鞋子}, {1311, B::包包}, {1413, B::装扮}},
       12,
       5,
       "Lovely colours — a perfect Beach day look!"},
      {"a party dress for the winter ball",
       "Winter ball",
       {{819, B::上衣}, {1204, B::鞋子}, {1406, B::装扮}},
       18,
       3,
       "Just right for the ball — add a coat for the ball"},
      {"the see-through coat is no coat",
       "Snow day",
       {{806, B::上衣}, {905, B::裤子}, {991, B::外套}, {1207, B::鞋子}, {1110, B::袜子}},
       18,
       3,
       "Just right for the snow — add a coat for the snow"},
  };
  const JudgeData data = GameJudgeData();
  for (const auto& c : cases) {
    Look look{c.pieces, c.hair};
    const Verdict v = Judge(look, Named(c.theme), data);
    EXPECT_EQ(v.stars, c.stars) << c.what << " (tags " << v.tagPoints << ", fit " << v.fitPoints
                                << ", colours " << v.colourPoints << ")";
    EXPECT_EQ(v.line, c.line) << c.what;
    const Verdict again = Judge(look, Named(c.theme), data);
    EXPECT_EQ(again.stars, v.stars);
    EXPECT_EQ(again.line, v.line);
  }
}

TEST_F(Challenge, ADaysFirstLookPaysOnceAndANewNetworkDayPaysAgain) {
  DataManager& store = DataManager::Instance();
  const int coins = store.Coin(), diamonds = store.Diamond();
  // No network day: no challenge, no pay.
  TapTab(12);
  Tap("Canvas/ItemPanel/Challenge");
  Wait(0.5);
  auto* card = ChallengeCard::_instance;
  ASSERT_TRUE(card);
  EXPECT_FALSE(card->day());
  EXPECT_EQ(card->themeText->text(), "Go online to see today's challenge.");
  EXPECT_FALSE(card->submit->interactable);
  Key("Escape");
  Wait(0.5);

  Today(2026, 12, 31);
  Tap("Canvas/ItemPanel/Challenge");
  Wait(0.5);
  ASSERT_EQ(card->day(), "2026-12-31");
  EXPECT_EQ(card->themeText->text(), ThemeOfDay(20818).name);
  Tap("Canvas/ChallengePanel/Card/Submit");
  Wait(0.5);
  ASSERT_TRUE(card->verdict());
  const int stars = card->verdict()->stars;
  const ChallengePay pay = PayFor(stars);
  EXPECT_EQ(store.Coin(), coins + pay.coins);
  EXPECT_EQ(store.Diamond(), diamonds + pay.diamonds);
  EXPECT_EQ(platform::Prefs::GetString(kChallengePaidDay), "2026-12-31");

  // Again the same day: judged, not paid.
  Tap("Canvas/ChallengePanel/Card/Submit");
  Wait(0.5);
  EXPECT_EQ(store.Coin(), coins + pay.coins);
  EXPECT_NE(card->payText->text().find("already yours"), std::string::npos) << card->payText->text();
  // Nor after a restart on the same day.
  Restart();
  Boot(2.5);
  Today(2026, 12, 31);
  EXPECT_EQ(PayChallenge("2026-12-31", 5).coins, 0);
  EXPECT_EQ(DataManager::Instance().Coin(), coins + pay.coins);

  // The next network day pays again.
  Today(2027, 1, 1);
  Tap("Canvas/ItemPanel/Challenge");
  Wait(0.5);
  Tap("Canvas/ChallengePanel/Card/Submit");
  Wait(0.5);
  auto* next = ChallengeCard::_instance;
  ASSERT_TRUE(next->verdict());
  const ChallengePay again = PayFor(next->verdict()->stars);
  EXPECT_EQ(DataManager::Instance().Coin(), coins + pay.coins + again.coins);
  EXPECT_EQ(DataManager::Instance().Diamond(), diamonds + pay.diamonds + again.diamonds);
  // Five stars pay diamonds too.
  const ChallengePay five = PayChallenge("2027-01-02", 5);
  EXPECT_EQ(five.coins, PayFor(5).coins);
  EXPECT_GT(five.diamonds, 0);
  EXPECT_EQ(DataManager::Instance().Diamond(), diamonds + pay.diamonds + again.diamonds + five.diamonds);
}

TEST_F(Challenge, ACardWaitingForTheNetworkDayTakesItWhenItComes) {
  Tap("Canvas/ItemPanel/Challenge");
  Wait(0.5);
  auto* card = ChallengeCard::_instance;
  ASSERT_FALSE(card->day());
  Today(2026, 12, 31);
  Wait(0.6);
  EXPECT_EQ(card->day(), "2026-12-31");
  EXPECT_TRUE(card->submit->interactable);
  EXPECT_EQ(card->themeText->text(), ThemeOfDay(20818).name);
}

TEST_F(Challenge, TheGalleryKeepsEachDaysBestLookForThirtyDays) {
  std::vector<GalleryEntry> g;
  std::vector<std::string> dropped;
  bool kept = false;
  g = WithLook(g, {"2026-12-01", "Beach day", 3, "2026-12-01.png"}, &dropped, &kept);
  EXPECT_TRUE(kept);
  g = WithLook(g, {"2026-12-01", "Beach day", 2, "2026-12-01.png"}, &dropped, &kept);
  EXPECT_FALSE(kept) << "a worse look of the same day is not kept";
  EXPECT_EQ(g[0].stars, 3);
  g = WithLook(g, {"2026-12-01", "Beach day", 4, "2026-12-01.png"}, &dropped, &kept);
  EXPECT_TRUE(kept);
  EXPECT_EQ(g.size(), 1u);
  EXPECT_EQ(g[0].stars, 4);
  for (int d = 2; d <= 31; ++d) {
    char day[16];
    std::snprintf(day, sizeof day, "2026-12-%02d", d);
    g = WithLook(g, {day, "Snow day", 2, std::string(day) + ".png"}, &dropped, &kept);
  }
  ASSERT_EQ(g.size(), std::size_t(kGalleryDays));
  EXPECT_EQ(g.front().day, "2026-12-31") << "newest first";
  EXPECT_EQ(g.back().day, "2026-12-02");
  EXPECT_EQ(dropped, std::vector<std::string>{"2026-12-01.png"}) << "the oldest picture goes";
  // The record reads back; a picture name that points anywhere else is not taken.
  std::filesystem::create_directories(GalleryFolder());
  auto text = GalleryText(g);
  text.insert(1, R"({"day":"2026-11-30","theme":"x","stars":1,"picture":"../../prefs.db"},)");
  ASSERT_TRUE(platform::Files::WriteAtomic(GalleryFolder() + "/gallery.json", text));
  const auto back = ReadGallery();
  ASSERT_EQ(back.size(), g.size());
  EXPECT_EQ(back[0].picture, "2026-12-31.png");
}

TEST_F(Challenge, AHandedInLookLandsInTheGalleryWithItsPicture) {
  Today(2026, 12, 31);
  TapTab(8);
  TapCell(8, 808);
  Tap("Canvas/ItemPanel/Challenge");
  Wait(0.5);
  Tap("Canvas/ChallengePanel/Card/Submit");
  Wait(0.5);
  SettleRequests();
  const auto gallery = ReadGallery();
  ASSERT_EQ(gallery.size(), 1u);
  EXPECT_EQ(gallery[0].day, "2026-12-31");
  EXPECT_EQ(gallery[0].stars, ChallengeCard::_instance->verdict()->stars);
  const std::string picture = GalleryFolder() + "/" + gallery[0].picture;
  auto bytes = platform::Files::Read(picture, 1 << 22);
  ASSERT_TRUE(bytes);
  const platform::Picture decoded = platform::Picture::Decode(*bytes);
  EXPECT_EQ(decoded.width(), 216);
  EXPECT_EQ(decoded.height(), 384);
  // She is in it: the middle column is not all one colour.
  std::set<std::uint32_t> colours;
  for (int y = 0; y < decoded.height(); y += 8) {
    auto p = decoded.GetPixel(decoded.width() / 2, y);
    colours.insert((std::uint32_t(p.r * 255) << 16) | (std::uint32_t(p.g * 255) << 8) |
                   std::uint32_t(p.b * 255));
  }
  EXPECT_GT(colours.size(), 4u);
  Tap("Canvas/ChallengePanel/Card/Gallery");
  Wait(0.6);
  EXPECT_EQ(At("Canvas/ChallengeGallery/Card/View/Content")->childCount(), 1);
}

}  // namespace
}  // namespace lumoria_test
