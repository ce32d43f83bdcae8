// The message catalogues: the .mo reader (both byte orders, plural forms, damaged files), the plural
// rules, the naming of languages, which of the command line, the preferences and the environment wins,
// and the --language option.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/app.h"
#include "platform/io/i18n.h"

namespace {

// A plural entry packs its forms into one string with NULs between them: singular and plural in
// the original, one form per plural index in the translation. The entry with an empty original
// carries the header.
struct MoEntry {
  std::string original, translation;
};

// A .mo file as msgfmt lays it out: header, the two tables, then the strings (each with its NUL).
std::string MakeMo(std::vector<MoEntry> entries, bool swapped = false) {
  // The format wants the originals in ascending order, since readers may look them up by binary
  // search.
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.original < b.original; });
  const uint32_t n = uint32_t(entries.size());
  // The header is 28 bytes and each table row takes 8, a length and an offset. With 4 entries the
  // tables start at 28 and 60 and the strings at 92.
  const uint32_t originals = 28, translations = originals + 8 * n, strings = translations + 8 * n;
  std::string out(strings, '\0');
  // Writes a 32-bit value in the machine's byte order, or with its four bytes reversed: 0x950412de
  // becomes 0xde120495. The magic number is swapped like the rest, which is how a reader can tell
  // the order. It asks for out.data() on each call because appending strings may move the buffer.
  auto put = [&](size_t at, uint32_t v) {
    if (swapped) v = (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
    std::memcpy(out.data() + at, &v, 4);
  };
  put(0, 0x950412de);
  put(4, 0);
  put(8, n);
  put(12, originals);
  put(16, translations);
  for (uint32_t i = 0; i < n; ++i) {
    put(originals + 8 * i, uint32_t(entries[i].original.size()));
    put(originals + 8 * i + 4, uint32_t(out.size()));
    out += entries[i].original + '\0';
  }
  for (uint32_t i = 0; i < n; ++i) {
    put(translations + 8 * i, uint32_t(entries[i].translation.size()));
    put(translations + 8 * i + 4, uint32_t(out.size()));
    out += entries[i].translation + '\0';
  }
  return out;
}

// A literal with the NULs inside it.
template <size_t N>
std::string Z(const char (&s)[N]) {
  // N counts the NUL the compiler adds at the end, so N - 1 drops that one and keeps those inside.
  return std::string(s, N - 1);
}

const std::string kHeader =
    "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n > 1);\nLanguage: fr\n";

std::vector<MoEntry> French() {
  return {{"", kHeader},
          {"Close", "Fermer"},
          {"Untranslated", ""},
          {Z("{n} coin\0{n} coins"), Z("{n} pièce\0{n} pièces")}};
}

TEST(CatalogueTest, ReadsPlainAndPluralEntriesInEitherByteOrder) {
  for (bool swapped : {false, true}) {
    i18n::Catalogue c;
    std::string why;
    ASSERT_TRUE(c.Parse(MakeMo(French(), swapped), &why)) << why;
    ASSERT_NE(c.Find("Close"), nullptr);
    EXPECT_EQ(*c.Find("Close"), "Fermer");
    EXPECT_EQ(c.Find("Untranslated"), nullptr) << "an empty translation stands for none";
    EXPECT_EQ(c.Find("Missing"), nullptr);
    EXPECT_EQ(c.Header("Language"), "fr");
    EXPECT_EQ(c.pluralCount(), 2);
    // French counts 0 and 1 as singular.
    for (long n : {0L, 1L}) EXPECT_EQ(*c.FindPlural("{n} coin", n), "{n} pièce") << n;
    for (long n : {2L, 100L}) EXPECT_EQ(*c.FindPlural("{n} coin", n), "{n} pièces") << n;
  }
}

TEST(CatalogueTest, RefusesDamagedFilesWithoutReadingPastThem) {
  const std::string good = MakeMo(French());
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string outside = good;
  // The first original's offset points far past the end.
  const uint32_t far = 0x7fffffff;
  // 28 is the first row of the originals table, and its offset field follows the 4-byte length.
  std::memcpy(outside.data() + 28 + 4, &far, 4);
  std::string huge = good;
  const uint32_t count = 0x10000000;
  // The count is at byte 8. 0x10000000 rows of 8 bytes would need 2 GiB per table, far more than
  // the file has.
  std::memcpy(huge.data() + 8, &count, 4);
  std::string badRule = MakeMo({{"", "Plural-Forms: nplurals=2; plural=(n > ;\n"}, {"a", "b"}});
  const std::map<std::string, std::string> cases = {{"empty", ""},
                                                    {"truncated header", good.substr(0, 20)},
                                                    {"truncated strings", good.substr(0, good.size() - 8)},
                                                    {"bad magic", badMagic},
                                                    {"offset outside", outside},
                                                    {"count too large", huge},
                                                    {"bad plural rule", badRule}};
  for (const auto& [name, bytes] : cases) {
    i18n::Catalogue c;
    std::string why;
    EXPECT_FALSE(c.Parse(bytes, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
    // A refused file must leave nothing to find, even if some entries were read before the damage
    // was met.
    EXPECT_EQ(c.Find("Close"), nullptr) << name;
  }
}

TEST(PluralRuleTest, EvaluatesTheRulesCatalogueHeadersCarry) {
  // Three forms: 1 gives 0 and 3 gives 1. 12 ends in 2, but 12 % 100 lies between 10 and 19, so it
  // gives 2; 22 gives 1 again. 111 ends in 1 but is shut out by 111 % 100 = 11 and gives 2.
  const std::string slavic =
      "(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
  struct Case {
    std::string rule;
    long n;
    long want;
  };
  const std::vector<Case> cases = {
      {"(n != 1)", 1, 0}, {"(n != 1)", 0, 1}, {"(n > 1)", 0, 0}, {"(n > 1)", 2, 1}, {"0", 7, 0},
      {slavic, 1, 0},     {slavic, 3, 1},     {slavic, 12, 2},   {slavic, 22, 1},  {slavic, 111, 2},
      {"!(n<=1)", 5, 1},  {"n*2-1", 3, 5},    {"n/2 % 3", 9, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(i18n::EvaluatePlural(c.rule, c.n), c.want) << c.rule << " n=" << c.n;
  // Counting wraps as gettext's does rather than overflowing.
  EXPECT_TRUE(i18n::EvaluatePlural("n*n*n*n*n*n*n*n - 4294967296*n", 1000000).has_value());
  // Division by zero counts as a broken rule, also when the zero appears only on evaluation: with
  // n = 4, n - n is 0. A rule followed by further input, such as 1 2, is refused as well.
  for (const char* broken : {"", "n +", "(n", "n ? 1", "n / 0", "n % (n - n)", "x", "1 2"})
    EXPECT_EQ(i18n::EvaluatePlural(broken, 4), std::nullopt) << broken;
}

TEST(LanguageTest, MatchesLocaleNamesToTheShippedCatalogues) {
  // The charset after the dot and the modifier after @ are dropped. A region without a catalogue
  // can fall back to the one shipped for its language, so pt_PT gets pt_BR, but zh_TW and zh_HK,
  // which write traditional characters, do not get zh_CN. An empty result means no match.
  const std::map<std::string, std::string> cases = {
      {"de_DE.UTF-8", "de"}, {"de_AT", "de"},   {"fr-CA", "fr"},      {"es_MX.utf8", "es"},
      {"pt", "pt_BR"},       {"pt_PT", "pt_BR"}, {"pt_BR.UTF-8", "pt_BR"}, {"zh_CN.GB2312", "zh_CN"},
      {"zh", "zh_CN"},       {"zh_SG", "zh_CN"}, {"zh_TW", ""},        {"zh_HK.UTF-8", ""},
      {"en_GB", "en"},       {"C", "en"},        {"POSIX", "en"},      {"C.UTF-8", "en"},
      {"ja_JP", ""},         {"", ""},          {"de@euro", "de"},
  };
  for (const auto& [locale, want] : cases) EXPECT_EQ(i18n::Match(locale), want) << locale;
  // Every language has a name of its own, English first.
  ASSERT_EQ(i18n::Languages().size(), 6u);
  EXPECT_STREQ(i18n::Languages()[0].code, "en");
  for (const auto& l : i18n::Languages()) EXPECT_EQ(i18n::Match(l.code), l.code);
}

class EnvironmentTest : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  void SetUp() override {
    // A variable that was unset gets no entry in saved_, and TearDown then unsets it again instead
    // of leaving it set to nothing.
    for (const char* name : kNames)
      if (const char* v = std::getenv(name)) saved_[name] = v;
  }
  void TearDown() override {
    for (const char* name : kNames) {
      auto it = saved_.find(name);
      if (it == saved_.end())
        unsetenv(name);
      else
        setenv(name, it->second.c_str(), 1);
    }
  }
  // Variables the map leaves out are unset, so the locale of whoever runs the tests cannot slip
  // into a case.
  void Use(const std::map<std::string, std::string>& env) {
    for (const char* name : kNames) {
      auto it = env.find(name);
      if (it == env.end())
        unsetenv(name);
      else
        setenv(name, it->second.c_str(), 1);
    }
  }
  std::map<std::string, std::string> saved_;
};

TEST_F(EnvironmentTest, LanguageListFirstThenTheFirstLocaleVariableThatIsSet) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string want;
  };
  // LANGUAGE is a list tried from the left: ja has no catalogue, so fr is taken. When none of it
  // fits, or it is empty, LC_ALL, LC_MESSAGES and LANG follow in that order.
  const std::vector<Case> cases = {
      {{}, "en"},
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANGUAGE", "ja:fr:de"}, {"LANG", "de_DE.UTF-8"}}, "fr"},
      {{{"LANGUAGE", "ja"}, {"LANG", "es_ES.UTF-8"}}, "es"},
      {{{"LANGUAGE", ""}, {"LC_ALL", "pt_BR.UTF-8"}, {"LANG", "de_DE"}}, "pt_BR"},
      {{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "fr_FR"}}, "zh_CN"},
      {{{"LC_ALL", "fr_FR"}, {"LC_MESSAGES", "de_DE"}}, "fr"},
      // The first locale variable set decides, even when the game has no catalogue for it.
      {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "de_DE"}}, "en"},
      {{{"LANGUAGE", "en:de"}, {"LANG", "de_DE"}}, "en"},
  };
  for (const Case& c : cases) {
    Use(c.env);
    std::string described;
    for (auto& [k, v] : c.env) described += k + "=" + v + " ";
    EXPECT_EQ(i18n::FromEnvironment(), c.want) << described;
  }
}

TEST(LanguageTest, TheFlagBeatsTheChoiceWhichBeatsTheEnvironment) {
  EXPECT_EQ(i18n::Choose("fr", "de", "es"), "fr");
  EXPECT_EQ(i18n::Choose("", "de", "es"), "de");
  EXPECT_EQ(i18n::Choose("", "", "es"), "es");
  EXPECT_EQ(i18n::Choose("", "", "en"), "en");
  // A stored choice the game no longer ships is passed over.
  EXPECT_EQ(i18n::Choose("", "tlh", "pt_BR"), "pt_BR");
  EXPECT_EQ(i18n::Choose("", "", ""), "en");
  EXPECT_EQ(i18n::Choose("", "en", "de"), "en") << "English chosen in the game holds over a German desktop";
}

TEST(LanguageTest, TranslatesThroughTheCatalogueInUseAndFillsNamedPlaces) {
  auto c = std::make_shared<i18n::Catalogue>();
  ASSERT_TRUE(c->Parse(MakeMo(French())));
  i18n::UseCatalogue("fr", c);
  const int epoch = i18n::Epoch();
  EXPECT_STREQ(i18n::Tr("Close"), "Fermer");
  EXPECT_EQ(i18n::Tr(std::string("Missing")), "Missing");
  EXPECT_EQ(i18n::Fill(i18n::TrN("{n} coin", "{n} coins", 3), {{"n", "3"}}), "3 pièces");
  EXPECT_EQ(i18n::TrN("{n} gem", "{n} gems", 1), "{n} gem") << "English plural rule without an entry";
  // Without a catalogue the source text comes back. The catalogue is global, so ending in English
  // also leaves later tests a plain start.
  i18n::UseCatalogue("en", nullptr);
  EXPECT_GT(i18n::Epoch(), epoch);
  EXPECT_STREQ(i18n::Tr("Close"), "Close");
  // The French rule would count 0 as singular; the English one does not.
  EXPECT_EQ(i18n::TrN("{n} coin", "{n} coins", 0), "{n} coins");
  // Places without a value and a lone brace stay as written.
  EXPECT_EQ(i18n::Fill("Day {day} of {n}, {unknown} {", {{"day", "3"}, {"n", "7"}}), "Day 3 of 7, {unknown} {");
}

TEST(LanguageTest, CommandLineTakesAShippedLanguage) {
  auto parse = [](std::vector<std::string> args) {
    std::vector<char*> argv;
    static std::string name = "lumoria";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    return platform::ParseCommandLine(int(argv.size()), argv.data());
  };
  EXPECT_EQ(parse({"--language", "de"}).options.language, "de");
  EXPECT_EQ(parse({"--language=zh_CN.UTF-8"}).options.language, "zh_CN");
  EXPECT_EQ(parse({"--language", "pt"}).options.language, "pt_BR");
  EXPECT_FALSE(parse({"--language", "de"}).exitCode);
  // No value, an empty one and an unknown code end alike: exit code 2 and a message that names the
  // option.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--language"}, {"--language="}, {"--language", "xx"},
                                       {"--language", ""}}) {
    auto cl = parse(bad);
    EXPECT_EQ(cl.exitCode, 2) << bad.back();
    EXPECT_NE(cl.message.find("--language"), std::string::npos) << cl.message;
  }
  EXPECT_NE(platform::UsageText().find("--language CODE"), std::string::npos);
}

}  // namespace
