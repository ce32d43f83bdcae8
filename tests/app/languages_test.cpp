// The player's languages: every catalogue translates every text of the code; the screens, started in
// a language or switched to it in the settings panel, show no English left (checked against the
// catalogues); and what the game stores or reports is the same bytes in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Enums.h"
#include "dressup/Favourites.h"
#include "platform/device/analytics.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/prefs.h"
#include "platform/ui/motion.h"
#include "platform/ui/ui.h"
#include "room/RoomScreen.h"
#include "saves/SavesScreen.h"
#include "shell/screen/SettingsPanel.h"
#include "signin/NetQiandao.h"
#include "tests/support/game_fixture.h"
#include "tests/support/run_binary.h"
#include "tests/support/temp_dir.h"

namespace lumoria_test {
namespace {

namespace fs = std::filesystem;

// One entry of a .po or .pot file.
struct PoEntry {
  std::string msgid, plural;
  std::vector<std::string> msgstr;  // one, or one per plural form
  bool fuzzy = false;
};

std::string Unquote(const std::string& quoted) {
  std::string out;
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 2 < quoted.size()) {
      const char c = quoted[++i];
      out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += quoted[i];
    }
  }
  return out;
}

// The entries of a .po file by msgid; the header under "".
std::map<std::string, PoEntry> ReadPo(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::map<std::string, PoEntry> entries;
  PoEntry entry;
  std::string* target = nullptr;
  bool started = false;
  auto finish = [&] {
    if (started) entries[entry.msgid] = entry;
    entry = PoEntry{};
    target = nullptr;
    started = false;
  };
  const std::regex msgstrN(R"(^msgstr\[(\d+)\] (".*")$)");
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (line.empty()) {
      finish();
    } else if (line.rfind("#,", 0) == 0) {
      if (started) finish();
      entry.fuzzy = line.find("fuzzy") != std::string::npos;
    } else if (line[0] == '#') {
      continue;
    } else if (line.rfind("msgid_plural ", 0) == 0) {
      entry.plural = Unquote(line.substr(13));
      target = &entry.plural;
    } else if (line.rfind("msgid ", 0) == 0) {
      if (started) finish();
      started = true;
      entry.msgid = Unquote(line.substr(6));
      target = &entry.msgid;
    } else if (std::regex_match(line, m, msgstrN)) {
      const size_t index = std::stoul(m[1]);
      if (entry.msgstr.size() <= index) entry.msgstr.resize(index + 1);
      entry.msgstr[index] = Unquote(m[2]);
      target = &entry.msgstr[index];
    } else if (line.rfind("msgstr ", 0) == 0) {
      entry.msgstr = {Unquote(line.substr(7))};
      target = &entry.msgstr[0];
    } else if (line[0] == '"' && target) {
      *target += Unquote(line);
    }
  }
  finish();
  return entries;
}

std::set<std::string> Placeholders(const std::string& text) {
  std::set<std::string> names;
  static const std::regex place(R"(\{[a-z]+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), place); it != std::sregex_iterator(); ++it)
    names.insert(it->str());
  return names;
}

std::string PoPath(const std::string& code) { return std::string(LUMORIA_SOURCE_DIR) + "/po/" + code + ".po"; }

TEST(Catalogues, EveryLanguageTranslatesEveryTextOfTheCode) {
  const auto pot = ReadPo(std::string(LUMORIA_SOURCE_DIR) + "/po/lumoria.pot");
  ASSERT_GT(pot.size(), 100u) << "the template holds the game's texts";
  for (const auto& language : i18n::Languages()) {
    const std::string code = language.code;
    if (code == "en") continue;
    SCOPED_TRACE(code);
    const auto po = ReadPo(PoPath(code));
    ASSERT_TRUE(po.count(""));
    const std::string header = po.at("").msgstr.at(0);
    EXPECT_NE(header.find("Language: " + code + "\n"), std::string::npos) << header;
    EXPECT_NE(header.find("charset=UTF-8"), std::string::npos);
    const std::smatch forms = [&] {
      std::smatch m;
      std::regex_search(header, m, std::regex(R"(nplurals=(\d+);)"));
      return m;
    }();
    ASSERT_FALSE(forms.empty()) << "no Plural-Forms";
    const size_t nplurals = std::stoul(forms[1]);

    // The compiled catalogue the game reads says the same.
    const auto mo = platform::Files::Read(std::string(LUMORIA_BUILD_DIR) + "/Resources/locale/" + code +
                                          "/LC_MESSAGES/lumoria.mo");
    ASSERT_TRUE(mo) << "the catalogue was not built";
    i18n::Catalogue catalogue;
    ASSERT_TRUE(catalogue.Parse(*mo));
    EXPECT_EQ(size_t(catalogue.pluralCount()), nplurals);

    for (const auto& [msgid, want] : pot) {
      if (msgid.empty()) continue;
      auto it = po.find(msgid);
      if (it == po.end()) {
        ADD_FAILURE() << "untranslated: \"" << msgid << "\"";
        continue;
      }
      const PoEntry& e = it->second;
      EXPECT_FALSE(e.fuzzy) << "fuzzy: \"" << msgid << "\"";
      EXPECT_EQ(e.plural, want.plural) << msgid;
      EXPECT_EQ(e.msgstr.size(), want.plural.empty() ? 1 : nplurals) << msgid;
      for (const std::string& form : e.msgstr) {
        EXPECT_FALSE(form.empty()) << "empty: \"" << msgid << "\"";
        // A translation fills the same places (a plural's forms may leave out the count word, never a place).
        std::set<std::string> wanted = Placeholders(msgid);
        for (auto& p : Placeholders(want.plural)) wanted.insert(p);
        EXPECT_EQ(Placeholders(form), wanted) << "\"" << msgid << "\" → \"" << form << "\"";
        EXPECT_EQ(std::count(form.begin(), form.end(), '\n'), std::count(msgid.begin(), msgid.end(), '\n'))
            << "lines differ: \"" << msgid << "\" → \"" << form << "\"";
      }
      const std::string* built = catalogue.Find(msgid);
      EXPECT_TRUE(built && *built == e.msgstr.at(0)) << "the built catalogue differs for \"" << msgid << "\"";
    }
    for (const auto& [msgid, e] : po)
      EXPECT_TRUE(pot.count(msgid)) << "no longer in the code: \"" << msgid << "\"";
  }
}

bool HasLetters(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

// A node's place in the scene, with the sibling index where names repeat.
std::string PlaceOf(const platform::Node* n) {
  std::string place;
  for (; n; n = n->parent()) {
    std::string part = n->name();
    if (const platform::Node* p = n->parent()) {
      for (int i = 0; i < p->childCount(); ++i)
        if (p->GetChild(i) == n) part += "#" + std::to_string(i);
    }
    place = place.empty() ? part : part + "/" + place;
  }
  return place;
}

class Languages : public GameFixture {
 protected:
  using Texts = std::map<std::string, std::string>;

  void TearDown() override {
    GameFixture::TearDown();
    i18n::UseCatalogue("en", nullptr);
  }

  // Every text of the scene, shown or not, by its place.
  void Collect(Texts& into) {
    for (platform::Node* root : RootNodes())
      for (platform::Text* t : root->GetComponentsInChildren<platform::Text>(true)) into[PlaceOf(t->node())] = t->text();
  }
  std::vector<platform::Node*> RootNodes() {
    std::vector<platform::Node*> roots;
    for (auto& r : platform::SceneManager::active()->roots()) roots.push_back(r.get());
    return roots;
  }
  void Close() {
    Key("Escape");
    Wait(0.6);
  }
  void Open(const std::string& path) {
    Tap(path);
    Wait(0.6);
  }
  // Scrolls the tab row so the tab is on screen, then opens it.
  void TapTab(int category) {
    const std::string slot = "Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(category);
    platform::Node* tab = At(slot);
    At("Canvas/ItemPanel/Tabs")
        ->GetComponent<platform::ScrollRect>()
        ->horizontalNormalizedPosition(float(tab->GetSiblingIndex()) /
                                       float(tab->parent()->childCount() - 1));
    Script("frames 1\n");
    Open(slot + "/Button");
  }
  // The screens and panels a player meets first: the dress-up screen with a grid open, the outfit
  // slots, the shop, the calendar, the settings, a purchase dialog, the favourites, the daily challenge
  // with its verdict and gallery, the room and its slots. Texts are taken from each.
  void Tour(Texts& texts) {
    Collect(texts);
    Open("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
    Collect(texts);
    Open(saves::kOpenRowPath);
    Collect(texts);
    Close();
    Open("Canvas/CurrencyBar/ShopButton");
    Collect(texts);
    Close();
    Open("Canvas/SignInButton");
    Collect(texts);
    Close();
    Open("Canvas/Settings");
    Collect(texts);
    Close();
    // The purchase dialog of a locked top (805), with its "Try on"; the favourites tab, empty.
    Open("Canvas/ItemPanel/Grids/Panel_8/Content/Item805");
    EXPECT_TRUE(At("Canvas/PayPanel")->activeInHierarchy());
    Collect(texts);
    Close();
    TapTab(static_cast<int>(dressup::kFavourites));
    Collect(texts);
    // The day's challenge, the verdict on her look and the gallery that keeps it.
    NetQiandao::_instance->urlTime = {2026, 12, 31, 10, 0, 0, 0};
    Open("Canvas/ItemPanel/Challenge");
    Collect(texts);
    Open("Canvas/ChallengePanel/Card/Submit");
    EXPECT_FALSE(
        At("Canvas/ChallengePanel/Card/Line")->GetComponentInChildren<platform::Text>()->text().empty());
    Collect(texts);
    Open("Canvas/ChallengePanel/Card/Gallery");
    EXPECT_EQ(At("Canvas/ChallengeGallery/Card/View/Content")->childCount(), 1);
    Collect(texts);
    Close();
    Close();
    Open(room::kRoomButtonPath);
    Collect(texts);
    Open("Canvas/RoomUI/Rooms");
    Collect(texts);
    Close();
    Close();
  }
  // A new installation started in this language (as --language or the environment would).
  Texts Fresh(const std::string& code) {
    EXPECT_TRUE(i18n::Use(code));
    Reinstall(1.2);
    Texts texts;
    Tour(texts);
    return texts;
  }
  std::shared_ptr<const i18n::Catalogue> CatalogueOf(const std::string& code) {
    auto c = std::make_shared<i18n::Catalogue>();
    auto bytes = platform::Files::Read(i18n::LocaleFolder() + "/" + code + "/LC_MESSAGES/lumoria.mo");
    EXPECT_TRUE(bytes && c->Parse(*bytes)) << code;
    return c;
  }
};

TEST_F(Languages, NoEnglishIsLeftOnTheScreensOfAnyLanguage) {
  const Texts english = Fresh("en");
  ASSERT_GT(english.size(), 100u);
  for (const auto& language : i18n::Languages()) {
    const std::string code = language.code;
    if (code == "en") continue;
    SCOPED_TRACE(code);
    auto catalogue = CatalogueOf(code);
    const Texts translated = Fresh(code);
    int compared = 0;
    for (const auto& [place, text] : english) {
      auto it = translated.find(place);
      if (it == translated.end() || !HasLetters(text)) continue;
      ++compared;
      if (it->second != text) continue;
      // The same in both only where the catalogue says so: a name, or a word the language shares.
      const std::string* same = catalogue->Find(text);
      EXPECT_TRUE(same && *same == text) << place << " still reads \"" << text << "\"";
    }
    EXPECT_GT(compared, 100) << "the screens were toured";
  }
}

TEST_F(Languages, SwitchingInTheSettingsPanelReadsAsAStartInThatLanguage) {
  for (const std::string code : {"de", "zh_CN"}) {
    SCOPED_TRACE(code);
    const Texts started = Fresh(code);
    // In English first, every screen toured, then switched in the panel.
    i18n::Use("en");
    Reinstall(1.2);
    Texts before;
    Tour(before);
    Open("Canvas/Settings");
    Open("Canvas/SettingsPanel/Card/Language_" + code);
    EXPECT_EQ(i18n::Current(), code);
    EXPECT_EQ(platform::Prefs::GetString(i18n::kPreferenceKey), code) << "the choice is kept";
    Close();
    EXPECT_FALSE(SettingsPanel::_instance->isOpen());
    // What shows now, before any screen is opened again, is already in the new language.
    Texts now;
    Collect(now);
    int differ = 0;
    for (const auto& [place, text] : now) {
      auto it = started.find(place);
      if (it == started.end() || !HasLetters(text)) continue;
      if (it->second != text) {
        ++differ;
        ADD_FAILURE() << place << " reads \"" << text << "\", a start in " << code << " shows \"" << it->second
                      << "\"";
      }
    }
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(Languages, ThePreferenceChosenInThePanelHoldsAtTheNextStart) {
  i18n::Use("en");
  Reinstall(1.2);
  Open("Canvas/Settings");
  Open("Canvas/SettingsPanel/Card/Language_fr");
  Close();
  EXPECT_EQ(platform::Prefs::GetString(i18n::kPreferenceKey), "fr");
  // What main does at a start: no flag, the stored choice, the environment's (English here).
  EXPECT_EQ(i18n::Choose("", platform::Prefs::GetString(i18n::kPreferenceKey), "en"), "fr");
  EXPECT_EQ(i18n::Choose("de", platform::Prefs::GetString(i18n::kPreferenceKey), "en"), "de");
  // English chosen back is a choice too, over a French desktop.
  Open("Canvas/Settings");
  Open("Canvas/SettingsPanel/Card/Language_en");
  EXPECT_EQ(i18n::Current(), "en");
  EXPECT_EQ(i18n::Choose("", platform::Prefs::GetString(i18n::kPreferenceKey), "fr"), "en");
}

TEST_F(Languages, TheGearOpensTheSettingsWhoseSwitchReducesMotion) {
  platform::Motion::desktopReader = [] { return std::optional<bool>(false); };
  i18n::Use("en");
  Reinstall(1.2);
  EXPECT_FALSE(platform::Motion::Reduced());
  Open("Canvas/Settings");
  ASSERT_TRUE(SettingsPanel::_instance->isOpen());
  auto* knob = At("Canvas/SettingsPanel/Card/ReduceMotion/Knob")->GetComponent<platform::RectTransform>();
  const float off = knob->anchoredPosition().x;
  Open("Canvas/SettingsPanel/Card/ReduceMotion");
  EXPECT_TRUE(platform::Motion::Reduced());
  EXPECT_EQ(platform::Prefs::GetInt(platform::Motion::kPreferenceKey, -1), 1) << "kept as the player's choice";
  EXPECT_GT(knob->anchoredPosition().x, off) << "the knob moves over";
  Open("Canvas/SettingsPanel/Card/ReduceMotion");
  EXPECT_FALSE(platform::Motion::Reduced());
  // The close button shuts it, as Escape does.
  Open("Canvas/SettingsPanel/Card/Close");
  EXPECT_FALSE(SettingsPanel::_instance->isOpen());
  platform::Motion::desktopReader = nullptr;
}

// The game as started from a shell: --language, else the choice made in the panel, else the environment.
TEST(LanguageAtStart, TheFlagThenThePlayersChoiceThenTheEnvironment) {
  testing_support::TempDir dir("language-start");
  const std::string data = dir.File("data");
  const std::string look = dir.Write("look.txt", "wait 3\nsettle\ndump " + dir.File("scene.json") + "\nquit\n");
  const std::string choose =
      dir.Write("choose.txt", "wait 3\nsettle\ntap Canvas/SignInPanel/Card/Close\nwait 1\ntap Canvas/Settings\nwait 1\n"
                              "tap Canvas/SettingsPanel/Card/Language_es\nwait 1\nquit\n");
  const char* saved = std::getenv("LANGUAGE");
  const std::string before = saved ? saved : "";
  setenv("LANGUAGE", "fr", 1);
  auto title = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"--headless", "--data-dir", data, "--script", look};
    args.insert(args.end(), extra.begin(), extra.end());
    auto run = testing_support::RunLumoria(args);
    EXPECT_EQ(run.code, 0) << run.output;
    // Every text of the dumped scene.
    std::set<std::string> texts;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        if (j.contains("text") && j["text"].is_string()) texts.insert(j["text"].get<std::string>());
        for (auto& [key, value] : j.items()) walk(value);
      } else if (j.is_array()) {
        for (auto& value : j) walk(value);
      }
    };
    walk(nlohmann::json::parse(platform::Files::Read(dir.File("scene.json")).value_or("{}"), nullptr, false));
    for (const char* t : {"Daily Gifts", "Tägliche Geschenke", "Cadeaux du jour", "Regalos diarios", "每日礼物"})
      if (texts.count(t)) return std::string(t);
    return std::string("none");
  };
  EXPECT_EQ(title({}), "Cadeaux du jour") << "the environment's";
  EXPECT_EQ(title({"--language", "de"}), "Tägliche Geschenke") << "the flag over the environment";
  EXPECT_EQ(title({"--language=zh_CN"}), "每日礼物");
  auto run = testing_support::RunLumoria({"--headless", "--data-dir", data, "--script", choose});
  EXPECT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(title({}), "Regalos diarios") << "the player's choice over the environment";
  EXPECT_EQ(title({"--language", "en"}), "Daily Gifts") << "the flag over the choice";
  run = testing_support::RunLumoria({"--headless", "--language", "tlh"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.output.find("no catalogue for tlh"), std::string::npos) << run.output;
  setenv("LANGUAGE", before.c_str(), 1);
}

// Save files and analytics lines, with each line's clock time left out.
std::map<std::string, std::string> Stored(const std::string& dataDir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dataDir + "/BodyJsonSave"))
    if (entry.is_regular_file())
      files[fs::relative(entry.path(), dataDir).string()] = *platform::Files::Read(entry.path().string());
  std::ifstream events(platform::AnalyticsFile("events"));
  std::string line, lines;
  const std::regex time(R"("time": [0-9.e+]+, )");
  while (std::getline(events, line)) lines += std::regex_replace(line, time, "") + "\n";
  files["analytics events"] = lines;
  return files;
}

TEST_F(Languages, SavesAndAnalyticsAreTheSameBytesInEveryLanguage) {
  std::map<std::string, std::map<std::string, std::string>> stored;
  for (const std::string code : {"en", "de", "zh_CN"}) {
    ASSERT_TRUE(i18n::Use(code));
    Reinstall(1.2);
    std::filesystem::remove(platform::AnalyticsFile("events"));
    Script("seed 7\nkey R\nframes 2\n");
    Open(saves::kOpenRowPath);
    Open(saves::SlotPath(1));
    Open(saves::kSavePath);
    SettleRequests();
    Open(saves::kCloseRowPath);
    Open("Canvas/CurrencyBar/ShopButton");
    Close();
    Open(room::kRoomButtonPath);
    Open(room::TabPath(RoomEquipTypeID::物品));
    Open(room::CellPath(RoomEquipTypeID::物品, 2705));
    Open(saves::kSaveRoomPath);
    SettleRequests();
    stored[code] = Stored(dataDir);
  }
  const auto& english = stored.at("en");
  EXPECT_GE(english.size(), 3u) << "an outfit, a room and the analytics";
  EXPECT_NE(english.at("analytics events").find("\"event\""), std::string::npos);
  for (const auto& [code, files] : stored) {
    for (const auto& [name, bytes] : english) {
      auto it = files.find(name);
      ASSERT_NE(it, files.end()) << code << " lacks " << name;
      EXPECT_EQ(it->second, bytes) << code << ": " << name;
    }
    EXPECT_EQ(files.size(), english.size()) << code;
  }
}

}  // namespace
}  // namespace lumoria_test
