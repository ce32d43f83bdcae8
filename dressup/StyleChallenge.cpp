/*
 * Picks a theme from a day number, scores a look against it, words the result and maintains a
 * gallery of past looks. ReadLook reduces the character to ids and tints, and GameJudgeData
 * supplies tag, dress and hue lookups as functions, so Judge scores from its arguments without
 * touching nodes or managers. Judge adds up three partial scores, derives stars, praise and a tip,
 * and passes them to VerdictLine for the translated sentence. ReadGallery, WithLook and
 * GalleryText load, merge and serialise the entries; none of them writes to disk.
 */
#include "dressup/StyleChallenge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "data/ConstNumber.h"
#include "data/DataManager.h"
#include "data/StyleBook.h"
#include "dressup/BodyItem.h"
#include "dressup/HtmlColor.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "shell/screen/BGCtr.h"

using namespace platform;

namespace dressup {

namespace {

using B = BigEquipTypeID;

const B kShoes = B::鞋子, kBag = B::包包, kCoat = B::外套, kAcc = B::装扮, kSocks = B::袜子,
        kFace = B::脸上装饰, kBackdrop = B::背景;

}  // namespace

// Returns the untranslated text, unlike StyleWord, so the caller has to translate it, as
// VerdictLine does with Tr.
std::string KindNoun(B type) {
  switch (type) {
    case B::鞋子:
      return N_("shoes");
    case B::包包:
      return N_("a bag");
    case B::外套:
      return N_("a coat");
    case B::装扮:
      return N_("an accessory");
    case B::袜子:
      return N_("socks");
    case B::脸上装饰:
      return N_("a face sticker");
    case B::背景:
      return N_("a backdrop");
    default:
      return N_("something more");
  }
}

std::string StyleWord(const std::string& tag) {
  static const std::pair<const char*, const char*> words[] = {
      {"beach", N_("beach")}, {"winter", N_("winter")}, {"formal", N_("formal")}, {"garden", N_("garden")},
      {"party", N_("party")}, {"school", N_("school")}, {"cosy", N_("cosy")},     {"sporty", N_("sporty")},
      {"cute", N_("cute")},   {"casual", N_("casual")},
  };
  for (const auto& [key, word] : words)
    if (tag == key) return i18n::Tr(word);
  // A tag missing from the table is returned as it stands, untranslated.
  return tag;
}

namespace {

// Pieces that say something about a look: not her skin, face or hair.
bool Counts(const LookPiece& p) {
  switch (p.type) {
    case B::身体:
    case B::五官:
    case B::刘海:
    case B::后头发:
      return false;
    default:
      // A piece with the id transparencyID is left out whatever its type.
      return p.id != ConstNumber::transparencyID;
  }
}

// Two colours go together when their hues are near (analogous) or opposite (complementary), or when one
// is nearly grey.
bool GoTogether(std::pair<float, float> a, std::pair<float, float> b) {
  // The first value of a pair is the hue in degrees, the second the saturation. Below 0.15 the hue
  // hardly shows, so the colour goes with anything.
  if (a.second < 0.15f || b.second < 0.15f) return true;
  float d = std::fabs(a.first - b.first);
  // Hue is a circle: 350 and 10 differ by 340, which folds to 20 and counts as near. 60 and 200
  // differ by 140, which is neither near nor opposite.
  if (d > 180) d = 360 - d;
  return d <= 45 || d >= 150;
}

}  // namespace

const std::vector<Theme>& Themes() {
  // Order matters in three places. ThemeOfDay picks by position, so inserting or moving a row
  // changes which theme falls on a day. The first tag is the one the style tip names, and the
  // first wanted kind that is not worn is the one the piece tip names.
  static const std::vector<Theme> themes = {
      {N_("Beach day"), {"beach"}, {kShoes, kBag, kAcc}, N_("for the beach")},
      {N_("Winter ball"), {"winter", "formal"}, {kCoat, kShoes, kAcc}, N_("for the ball")},
      {N_("Garden party"), {"garden", "party"}, {kShoes, kBag, kAcc}, N_("for the garden party")},
      {N_("First day of school"), {"school"}, {kShoes, kBag, kSocks}, N_("for school")},
      {N_("Snow day"), {"winter", "cosy"}, {kCoat, kShoes, kSocks}, N_("for the snow")},
      {N_("Sports day"), {"sporty"}, {kShoes, kSocks}, N_("for sports day")},
      {N_("Birthday party"), {"party", "cute"}, {kShoes, kAcc, kBag}, N_("for the party")},
      {N_("Picnic in the park"), {"garden", "casual"}, {kShoes, kBag}, N_("for the picnic")},
      {N_("Cosy night in"), {"cosy"}, {kSocks, kAcc}, N_("for a night in")},
      {N_("Gala evening"), {"formal"}, {kShoes, kBag, kAcc}, N_("for the gala")},
      {N_("Tea party"), {"cute", "formal"}, {kShoes, kAcc}, N_("for tea")},
      {N_("Seaside stroll"), {"beach", "casual"}, {kShoes, kAcc}, N_("for the seaside")},
      {N_("Flower festival"), {"garden", "cute"}, {kAcc, kShoes}, N_("for the festival")},
      {N_("Rainy afternoon"), {"cosy", "casual"}, {kCoat, kShoes}, N_("for the rain")},
      {N_("Dance recital"), {"party", "formal"}, {kShoes, kAcc}, N_("for the recital")},
      {N_("Weekend errands"), {"casual"}, {kBag, kShoes}, N_("for the errands")},
      {N_("Ski trip"), {"winter", "sporty"}, {kCoat, kShoes, kAcc}, N_("for the slopes")},
      {N_("Pool party"), {"beach", "party"}, {kAcc, kShoes}, N_("for the pool party")},
      {N_("Library visit"), {"school", "cosy"}, {kBag, kSocks}, N_("for the library")},
      {N_("Morning jog"), {"sporty", "casual"}, {kShoes, kSocks}, N_("for the jog")},
      {N_("Sweet sixteen"), {"cute", "party"}, {kAcc, kShoes, kBag}, N_("for the big day")},
      {N_("Autumn walk"), {"cosy", "garden"}, {kCoat, kShoes}, N_("for the walk")},
      {N_("Concert night"), {"party"}, {kShoes, kFace, kAcc}, N_("for the concert")},
      {N_("Holiday market"), {"winter", "cute"}, {kCoat, kBag}, N_("for the market")},
      {N_("Sunday brunch"), {"casual", "cute"}, {kBag, kShoes}, N_("for brunch")},
      {N_("Class photo"), {"school", "formal"}, {kShoes, kAcc}, N_("for the photo")},
      {N_("Camping trip"), {"sporty", "garden"}, {kShoes, kBag}, N_("for camping")},
      {N_("Royal banquet"), {"formal", "party"}, {kAcc, kShoes}, N_("for the banquet")},
      {N_("Pyjama party"), {"cosy", "cute"}, {kSocks, kAcc}, N_("for the sleepover")},
      {N_("Summer fair"), {"beach", "cute"}, {kBag, kAcc}, N_("for the fair")},
      {N_("Ice skating"), {"winter", "sporty"}, {kCoat, kSocks, kShoes}, N_("for the rink")},
      {N_("Art class"), {"casual", "school"}, {kBag, kFace}, N_("for art class")},
      {N_("Sunny terrace"), {"beach", "garden"}, {kShoes, kBackdrop}, N_("for the terrace")},
  };
  return themes;
}

const Theme& ThemeOfDay(long long dayNumber) {
  const auto& themes = Themes();
  const long long n = static_cast<long long>(themes.size());
  // In C++ the remainder of a negative number is negative, so n is added before a second
  // remainder. With 33 themes, day -1 gives -1, then 32, the last theme; day 34 gives 1.
  return themes[static_cast<std::size_t>(((dayNumber % n) + n) % n)];
}

std::optional<long long> DayNumber(const std::string& day) {
  int y = 0, m = 0, d = 0;
  char extra = 0;
  // The final %c catches trailing text: "1970-01-02" fills three fields, while "1970-01-02x" fills
  // four and is refused.
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1970) return std::nullopt;
  // Days from the civil date (proleptic Gregorian), 1970-01-01 being day 0.
  y -= m <= 2;
  // January and February were moved to the previous year above, so a year starts in March and a
  // leap day falls at its end. An era is 400 years, after which the calendar repeats.
  const long long era = y / 400;
  const long long yoe = y - era * 400;
  // Months count from March as 0, and the 153/5 step reproduces their lengths of 30 and 31 days.
  // For 1970-01-01 the year is 1969, era 4, yoe 369 and doy 306, so doe is 135080; 584388 + 135080
  // - 719468 gives 0.
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Look ReadLook(Node* character) {
  Look look;
  if (character) {
    for (auto& child : character->children()) {
      // A layer being taken off is still a child for the moment and must not be scored.
      if (child->destroyPending()) continue;
      auto* item = child->GetComponent<BodyItem>();
      if (!item || !item->myJsonObject) continue;
      const auto& r = *item->myJsonObject;
      look.pieces.push_back({r.dressupID, r.BigEquipTypeID, r.tintId});
      if (r.BigEquipTypeID == B::刘海) look.hairColour = r.colorId;
    }
  }
  // The backdrop takes part as a piece with DefaultColor as its tint, which Judge does not count
  // as a colour.
  if (BGCtr* bg = BGCtr::_instance; bg && bg->CurrentBGJsonObject && bg->CurrentBGJsonObject->dressupID != 0)
    look.pieces.push_back({bg->CurrentBGJsonObject->dressupID, B::背景, ConstNumber::DefaultColor});
  return look;
}

JudgeData GameJudgeData() {
  JudgeData data;
  data.tags = [](int id) -> const std::vector<std::string>& { return StyleBook::Get().Tags(id); };
  data.dress = [](int id) { return StyleBook::Get().HasTag(id, "dress"); };
  data.hue = [](std::int16_t id) -> std::optional<std::pair<float, float>> {
    auto* colour = DataManager::Instance().ColorData().TryGet(id);
    // An unknown id or an unreadable label gives no hue, and Judge then leaves that colour out.
    if (!colour || !*colour) return std::nullopt;
    auto c = ParseHtmlColor("#" + (*colour)->colorLabel.value_or(""));
    if (!c) return std::nullopt;
    const float hi = std::max({c->r, c->g, c->b}), lo = std::min({c->r, c->g, c->b});
    const float chroma = hi - lo;
    float h = 0;
    // The hue is measured in sixths of the circle, starting from the strongest channel. #FF8000
    // gives about 0.5, hence 30 degrees. Adding 6 before fmod keeps reds that lean to blue
    // positive: -0.5 becomes 5.5, or 330 degrees.
    if (chroma > 0) {
      if (hi == c->r)
        h = std::fmod((c->g - c->b) / chroma + 6, 6.0f);
      else if (hi == c->g)
        h = (c->b - c->r) / chroma + 2;
      else
        h = (c->r - c->g) / chroma + 4;
    }
    const float l = (hi + lo) / 2;
    // Black and white have a lightness of 0 or 1, which would make the divisor zero. Testing
    // chroma first gives them, like the greys, saturation 0, and GoTogether then accepts them with
    // anything.
    const float s = chroma == 0 ? 0 : chroma / (1 - std::fabs(2 * l - 1));
    return std::make_pair(h * 60, s);
  };
  return data;
}

Verdict Judge(const Look& look, const Theme& theme, const JudgeData& data) {
  Verdict v;
  // One shared tag is enough, and a piece with several matching tags still counts once.
  auto tagged = [&](int id) {
    for (const auto& t : data.tags(id))
      if (std::find(theme.tags.begin(), theme.tags.end(), t) != theme.tags.end()) return true;
    return false;
  };
  // Tags: how many pieces carry one of the theme's tags, and whether most of the look does.
  int pieces = 0, matched = 0;
  bool top = false, bottom = false, dress = false;
  std::vector<B> worn;
  for (const auto& p : look.pieces) {
    if (!Counts(p)) continue;
    ++pieces;
    if (tagged(p.id)) ++matched;
    worn.push_back(p.type);
    // A dress has the same type as a top, so the dress lookup decides which of the two flags is
    // set.
    if (p.type == B::上衣) (data.dress(p.id) ? dress : top) = true;
    if (p.type == B::半身裙 || p.type == B::裤子) bottom = true;
  }
  // Up to three points for matching pieces, plus one when at least 60 percent match. Three of five
  // gives 15 >= 15 and so 4 points; three of six gives 15 against 18 and stays at 3. The test for
  // pieces > 0 keeps an empty look from earning the extra point with 0 >= 0.
  v.tagPoints = std::min(3, matched) + (pieces > 0 && matched * 5 >= pieces * 3 ? 1 : 0);

  // Completeness: an outfit (a dress, or a top with a skirt or trousers), and the kinds the theme wants.
  const bool outfit = dress || (top && bottom);
  std::vector<B> missing;
  for (B want : theme.wanted)
    if (std::find(worn.begin(), worn.end(), want) == worn.end()) missing.push_back(want);
  const int have = int(theme.wanted.size() - missing.size());
  // One point for an outfit and up to two for the wanted kinds, rounded down: two of three present
  // gives 4 / 3 = 1, and one of three gives 0. A theme that wants nothing grants both points.
  v.fitPoints = (outfit ? 1 : 0) + (theme.wanted.empty() ? 2 : 2 * have / int(theme.wanted.size()));

  // Colours: the hair colour and every tint in use.
  std::vector<std::pair<float, float>> colours;
  auto add = [&](std::int16_t id) {
    // DefaultColor stands for no tint, so untinted pieces do not pass as matching colours.
    if (id == ConstNumber::DefaultColor) return;
    if (auto h = data.hue(id)) colours.push_back(*h);
  };
  add(look.hairColour);
  // This runs over the whole look, including the pieces that Counts leaves out above.
  for (const auto& p : look.pieces) add(p.tint);
  if (colours.empty()) {
    v.colourPoints = 1;
  } else if (colours.size() == 1) {
    // A single colour has nothing to clash with, but does not earn the full three points either.
    v.colourPoints = 2;
  } else {
    int pairs = 0, good = 0;
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (std::size_t j = i + 1; j < colours.size(); ++j, ++pairs)
        good += GoTogether(colours[i], colours[j]);
    // Three colours make three pairs: three good pairs score 3, two score 2 because 4 >= 3, and
    // one scores 1.
    v.colourPoints = good == pairs ? 3 : good * 2 >= pairs ? 2 : 1;
  }

  const int total = v.tagPoints + v.fitPoints + v.colourPoints;
  // The parts reach at most 4, 3 and 3, so five stars take full marks in each. Colour points are
  // at least 1, so the total is too.
  v.stars = total >= 10 ? 5 : total >= 8 ? 4 : total >= 6 ? 3 : total >= 3 ? 2 : 1;

  // One line: what is best about it, then what would help most.
  using P = Verdict::Praise;
  using T = Verdict::Tip;
  // The first condition that holds wins, so full colour points are praised ahead of a full tag
  // score.
  v.praise = v.colourPoints == 3 ? P::Colours
             : v.tagPoints == 4  ? P::JustRight
             : v.fitPoints == 3  ? P::Complete
             : matched > 0       ? P::GoodStart
                                 : P::FreshIdea;
  // Tips go from the most basic gap to the finest: an outfit, then a wanted kind, then style, then
  // colour. When no gap is left, tip keeps its initial value.
  if (!outfit)
    v.tip = top ? T::Bottom : T::Outfit;
  else if (!missing.empty())
    v.tip = T::Piece, v.missing = missing.front();
  else if (v.tagPoints < 4)
    v.tip = T::Style;
  else if (v.colourPoints < 3)
    v.tip = colours.empty() ? T::Tint : T::Colours;
  // Comes last because the sentence depends on the stars, praise, tip and missing kind set above.
  v.line = VerdictLine(v, theme);
  return v;
}

std::string VerdictLine(const Verdict& v, const Theme& theme) {
  using i18n::Fill;
  using i18n::Tr;
  using P = Verdict::Praise;
  using T = Verdict::Tip;
  const std::string where = Tr(theme.where);
  std::string praise;
  switch (v.praise) {
    case P::Colours:
      praise = Tr("Lovely colours");
      break;
    case P::JustRight:
      praise = Fill(Tr("Just right {where}"), {{"where", where}});
      break;
    case P::Complete:
      praise = Tr("A complete look");
      break;
    case P::GoodStart:
      praise = Tr("A good start");
      break;
    case P::FreshIdea:
      praise = Tr("A fresh idea");
      break;
  }
  std::string tip;
  switch (v.tip) {
    case T::None:
      break;
    case T::Bottom:
      tip = Tr("add a skirt or trousers");
      break;
    case T::Outfit:
      tip = Tr("put on a top and a skirt, or a dress");
      break;
    case T::Piece:
      tip = Fill(Tr("add {piece} {where}"), {{"piece", Tr(KindNoun(v.missing))}, {"where", where}});
      break;
    case T::Style:
      tip = Fill(Tr("try more {style} pieces"),
                 {{"style", theme.tags.empty() ? std::string() : StyleWord(theme.tags.front())}});
      break;
    case T::Tint:
      tip = Tr("tint her clothes to match");
      break;
    case T::Colours:
      tip = Tr("try colours that go together");
      break;
  }
  // An empty tip means there is nothing to suggest, so the sentence names the theme instead.
  if (tip.empty())
    return Fill(Tr("{praise} — a perfect {theme} look!"), {{"praise", praise}, {"theme", Tr(theme.name)}});
  if (v.stars == 5)
    return Fill(Tr("{praise} — five stars! Next time, {tip}"), {{"praise", praise}, {"tip", tip}});
  return Fill(Tr("{praise} — {tip}"), {{"praise", praise}, {"tip", tip}});
}

ChallengePay PayFor(int stars) {
  // Set by the economy's simulation (tests/economy): with the calendar and the videos, a player who plays
  // every day affords every coin item in about a week and every diamond item in about three.
  stars = std::clamp(stars, 1, 5);
  static constexpr int kCoins[] = {40, 80, 130, 190, 250};
  // The clamp above keeps the index between 0 and 4: three stars read entry 2 and pay 130, and a
  // rating of 0 pays like one star. The second amount is paid at five stars alone.
  return {kCoins[stars - 1], stars == 5 ? 35 : 0};
}

std::string GalleryFolder() {
  return Files::DataPath() + "/Challenges";
}

std::vector<GalleryEntry> ReadGallery() {
  std::vector<GalleryEntry> out;
  const std::string path = GalleryFolder() + "/gallery.json";
  // No file yet is an ordinary state, so it gives an empty gallery without an error in the log.
  if (!Files::Exists(path)) return out;
  auto text = Files::Read(path, Files::kSaveFileLimit);
  if (!text) return out;
  try {
    const auto list = nlohmann::json::parse(*text);
    // A missing key or a value of the wrong type throws and ends the whole read, whereas a
    // rejected picture name or day skips just that entry.
    for (const auto& e : list) {
      GalleryEntry g{e.at("day").get<std::string>(), e.at("theme").get<std::string>(),
                     e.at("stars").get<int>(), e.at("picture").get<std::string>()};
      // A picture name is ours to open: a bare file name in the gallery folder, nothing else.
      if (g.picture.find('/') != std::string::npos || g.picture.find('\\') != std::string::npos ||
          g.picture.rfind("..", 0) == 0 || !DayNumber(g.day))
        continue;
      out.push_back(std::move(g));
    }
  } catch (const std::exception& e) {
    LogError() << "the challenge gallery does not read: " << e.what();
    // Entries read before the failure are discarded too, so the caller does not receive part of a
    // gallery.
    out.clear();
  }
  return out;
}

// The four keys must stay the same as those ReadGallery asks for, or the saved list will not load.
std::string GalleryText(const std::vector<GalleryEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries)
    list.push_back({{"day", e.day}, {"theme", e.theme}, {"stars", e.stars}, {"picture", e.picture}});
  return list.dump();
}

std::vector<GalleryEntry> WithLook(std::vector<GalleryEntry> entries, const GalleryEntry& look,
                                   std::vector<std::string>* dropped, bool* kept) {
  bool put = false;
  // There is one entry per day, so a second look for the same day competes with the stored one.
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const GalleryEntry& e) { return e.day == look.day; });
  if (it == entries.end()) {
    entries.push_back(look);
    put = true;
  } else if (look.stars > it->stars) {
    // Runs before the entry is overwritten, while the old picture name is still there. A name
    // shared by both looks is not reported as dropped, because the new entry still uses it. A tie
    // in stars keeps the earlier look.
    if (dropped && it->picture != look.picture) dropped->push_back(it->picture);
    *it = look;
    put = true;
  }
  // Newest first, so that the trimming below takes the oldest from the back. A day that does not
  // parse counts as day 0 and sinks to the end.
  std::sort(entries.begin(), entries.end(), [](const GalleryEntry& a, const GalleryEntry& b) {
    return DayNumber(a.day).value_or(0) > DayNumber(b.day).value_or(0);
  });
  while (int(entries.size()) > kGalleryDays) {
    if (dropped) dropped->push_back(entries.back().picture);
    // The new look may itself be the oldest and be trimmed at once; kept must then say false
    // although it was added above.
    if (entries.back().day == look.day) put = false;
    entries.pop_back();
  }
  if (kept) *kept = put;
  return entries;
}

}  // namespace dressup
