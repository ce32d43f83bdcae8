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
#include "platform/io/log.h"
#include "shell/screen/BGCtr.h"

using namespace platform;

namespace dressup {

namespace {

using B = BigEquipTypeID;

const B kShoes = B::鞋子, kBag = B::包包, kCoat = B::外套, kAcc = B::装扮, kSocks = B::袜子,
        kFace = B::脸上装饰, kBackdrop = B::背景;

}  // namespace

std::string KindNoun(B type) {
  switch (type) {
    case B::鞋子:
      return "shoes";
    case B::包包:
      return "a bag";
    case B::外套:
      return "a coat";
    case B::装扮:
      return "an accessory";
    case B::袜子:
      return "socks";
    case B::脸上装饰:
      return "a face sticker";
    case B::背景:
      return "a backdrop";
    default:
      return "something more";
  }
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
      return p.id != ConstNumber::transparencyID;
  }
}

// Two colours go together when their hues are near (analogous) or opposite (complementary), or when one
// is nearly grey.
bool GoTogether(std::pair<float, float> a, std::pair<float, float> b) {
  if (a.second < 0.15f || b.second < 0.15f) return true;
  float d = std::fabs(a.first - b.first);
  if (d > 180) d = 360 - d;
  return d <= 45 || d >= 150;
}

}  // namespace

const std::vector<Theme>& Themes() {
  static const std::vector<Theme> themes = {
      {"Beach day", {"beach"}, {kShoes, kBag, kAcc}, "for the beach"},
      {"Winter ball", {"winter", "formal"}, {kCoat, kShoes, kAcc}, "for the ball"},
      {"Garden party", {"garden", "party"}, {kShoes, kBag, kAcc}, "for the garden party"},
      {"First day of school", {"school"}, {kShoes, kBag, kSocks}, "for school"},
      {"Snow day", {"winter", "cosy"}, {kCoat, kShoes, kSocks}, "for the snow"},
      {"Sports day", {"sporty"}, {kShoes, kSocks}, "for sports day"},
      {"Birthday party", {"party", "cute"}, {kShoes, kAcc, kBag}, "for the party"},
      {"Picnic in the park", {"garden", "casual"}, {kShoes, kBag}, "for the picnic"},
      {"Cosy night in", {"cosy"}, {kSocks, kAcc}, "for a night in"},
      {"Gala evening", {"formal"}, {kShoes, kBag, kAcc}, "for the gala"},
      {"Tea party", {"cute", "formal"}, {kShoes, kAcc}, "for tea"},
      {"Seaside stroll", {"beach", "casual"}, {kShoes, kAcc}, "for the seaside"},
      {"Flower festival", {"garden", "cute"}, {kAcc, kShoes}, "for the festival"},
      {"Rainy afternoon", {"cosy", "casual"}, {kCoat, kShoes}, "for the rain"},
      {"Dance recital", {"party", "formal"}, {kShoes, kAcc}, "for the recital"},
      {"Weekend errands", {"casual"}, {kBag, kShoes}, "for the errands"},
      {"Ski trip", {"winter", "sporty"}, {kCoat, kShoes, kAcc}, "for the slopes"},
      {"Pool party", {"beach", "party"}, {kAcc, kShoes}, "for the pool party"},
      {"Library visit", {"school", "cosy"}, {kBag, kSocks}, "for the library"},
      {"Morning jog", {"sporty", "casual"}, {kShoes, kSocks}, "for the jog"},
      {"Sweet sixteen", {"cute", "party"}, {kAcc, kShoes, kBag}, "for the big day"},
      {"Autumn walk", {"cosy", "garden"}, {kCoat, kShoes}, "for the walk"},
      {"Concert night", {"party"}, {kShoes, kFace, kAcc}, "for the concert"},
      {"Holiday market", {"winter", "cute"}, {kCoat, kBag}, "for the market"},
      {"Sunday brunch", {"casual", "cute"}, {kBag, kShoes}, "for brunch"},
      {"Class photo", {"school", "formal"}, {kShoes, kAcc}, "for the photo"},
      {"Camping trip", {"sporty", "garden"}, {kShoes, kBag}, "for camping"},
      {"Royal banquet", {"formal", "party"}, {kAcc, kShoes}, "for the banquet"},
      {"Pyjama party", {"cosy", "cute"}, {kSocks, kAcc}, "for the sleepover"},
      {"Summer fair", {"beach", "cute"}, {kBag, kAcc}, "for the fair"},
      {"Ice skating", {"winter", "sporty"}, {kCoat, kSocks, kShoes}, "for the rink"},
      {"Art class", {"casual", "school"}, {kBag, kFace}, "for art class"},
      {"Sunny terrace", {"beach", "garden"}, {kShoes, kBackdrop}, "for the terrace"},
  };
  return themes;
}

const Theme& ThemeOfDay(long long dayNumber) {
  const auto& themes = Themes();
  const long long n = static_cast<long long>(themes.size());
  return themes[static_cast<std::size_t>(((dayNumber % n) + n) % n)];
}

std::optional<long long> DayNumber(const std::string& day) {
  int y = 0, m = 0, d = 0;
  char extra = 0;
  if (std::sscanf(day.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3) return std::nullopt;
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 1970) return std::nullopt;
  // Days from the civil date (proleptic Gregorian), 1970-01-01 being day 0.
  y -= m <= 2;
  const long long era = y / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

Look ReadLook(Node* character) {
  Look look;
  if (character) {
    for (auto& child : character->children()) {
      if (child->destroyPending()) continue;
      auto* item = child->GetComponent<BodyItem>();
      if (!item || !item->myJsonObject) continue;
      const auto& r = *item->myJsonObject;
      look.pieces.push_back({r.dressupID, r.BigEquipTypeID, r.tintId});
      if (r.BigEquipTypeID == B::刘海) look.hairColour = r.colorId;
    }
  }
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
    if (!colour || !*colour) return std::nullopt;
    auto c = ParseHtmlColor("#" + (*colour)->colorLabel.value_or(""));
    if (!c) return std::nullopt;
    const float hi = std::max({c->r, c->g, c->b}), lo = std::min({c->r, c->g, c->b});
    const float chroma = hi - lo;
    float h = 0;
    if (chroma > 0) {
      if (hi == c->r)
        h = std::fmod((c->g - c->b) / chroma + 6, 6.0f);
      else if (hi == c->g)
        h = (c->b - c->r) / chroma + 2;
      else
        h = (c->r - c->g) / chroma + 4;
    }
    const float l = (hi + lo) / 2;
    const float s = chroma == 0 ? 0 : chroma / (1 - std::fabs(2 * l - 1));
    return std::make_pair(h * 60, s);
  };
  return data;
}

Verdict Judge(const Look& look, const Theme& theme, const JudgeData& data) {
  Verdict v;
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
    if (p.type == B::上衣) (data.dress(p.id) ? dress : top) = true;
    if (p.type == B::半身裙 || p.type == B::裤子) bottom = true;
  }
  v.tagPoints = std::min(3, matched) + (pieces > 0 && matched * 5 >= pieces * 3 ? 1 : 0);

  // Completeness: an outfit (a dress, or a top with a skirt or trousers), and the kinds the theme wants.
  const bool outfit = dress || (top && bottom);
  std::vector<B> missing;
  for (B want : theme.wanted)
    if (std::find(worn.begin(), worn.end(), want) == worn.end()) missing.push_back(want);
  const int have = int(theme.wanted.size() - missing.size());
  v.fitPoints = (outfit ? 1 : 0) + (theme.wanted.empty() ? 2 : 2 * have / int(theme.wanted.size()));

  // Colours: the hair colour and every tint in use.
  std::vector<std::pair<float, float>> colours;
  auto add = [&](std::int16_t id) {
    if (id == ConstNumber::DefaultColor) return;
    if (auto h = data.hue(id)) colours.push_back(*h);
  };
  add(look.hairColour);
  for (const auto& p : look.pieces) add(p.tint);
  if (colours.empty()) {
    v.colourPoints = 1;
  } else if (colours.size() == 1) {
    v.colourPoints = 2;
  } else {
    int pairs = 0, good = 0;
    for (std::size_t i = 0; i < colours.size(); ++i)
      for (std::size_t j = i + 1; j < colours.size(); ++j, ++pairs)
        good += GoTogether(colours[i], colours[j]);
    v.colourPoints = good == pairs ? 3 : good * 2 >= pairs ? 2 : 1;
  }

  const int total = v.tagPoints + v.fitPoints + v.colourPoints;
  v.stars = total >= 10 ? 5 : total >= 8 ? 4 : total >= 6 ? 3 : total >= 3 ? 2 : 1;

  // One line: what is best about it, then what would help most.
  std::string praise = v.colourPoints == 3 ? "Lovely colours"
                       : v.tagPoints == 4  ? "Just right " + theme.where
                       : v.fitPoints == 3  ? "A complete look"
                       : matched > 0       ? "A good start"
                                           : "A fresh idea";
  std::string tip;
  if (!outfit)
    tip = top ? "add a skirt or trousers" : "put on a top and a skirt, or a dress";
  else if (!missing.empty())
    tip = "add " + KindNoun(missing.front()) + " " + theme.where;
  else if (v.tagPoints < 4)
    tip = "try more " + theme.tags.front() + " pieces";
  else if (v.colourPoints < 3)
    tip = colours.empty() ? "tint her clothes to match" : "try colours that go together";
  if (tip.empty())
    v.line = praise + " — a perfect " + theme.name + " look!";
  else
    v.line = praise + " — " + tip;
  if (v.stars == 5 && !tip.empty()) v.line = praise + " — five stars! Next time, " + tip;
  return v;
}

ChallengePay PayFor(int stars) {
  // Set by the economy's simulation (tests/economy): with the calendar and the videos, a player who plays
  // every day affords every coin item in about a week and every diamond item in about three.
  stars = std::clamp(stars, 1, 5);
  static constexpr int kCoins[] = {40, 80, 130, 190, 250};
  return {kCoins[stars - 1], stars == 5 ? 35 : 0};
}

std::string GalleryFolder() {
  return Files::DataPath() + "/Challenges";
}

std::vector<GalleryEntry> ReadGallery() {
  std::vector<GalleryEntry> out;
  const std::string path = GalleryFolder() + "/gallery.json";
  if (!Files::Exists(path)) return out;
  auto text = Files::Read(path, Files::kSaveFileLimit);
  if (!text) return out;
  try {
    const auto list = nlohmann::json::parse(*text);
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
    out.clear();
  }
  return out;
}

std::string GalleryText(const std::vector<GalleryEntry>& entries) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : entries)
    list.push_back({{"day", e.day}, {"theme", e.theme}, {"stars", e.stars}, {"picture", e.picture}});
  return list.dump();
}

std::vector<GalleryEntry> WithLook(std::vector<GalleryEntry> entries, const GalleryEntry& look,
                                   std::vector<std::string>* dropped, bool* kept) {
  bool put = false;
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const GalleryEntry& e) { return e.day == look.day; });
  if (it == entries.end()) {
    entries.push_back(look);
    put = true;
  } else if (look.stars > it->stars) {
    if (dropped && it->picture != look.picture) dropped->push_back(it->picture);
    *it = look;
    put = true;
  }
  std::sort(entries.begin(), entries.end(), [](const GalleryEntry& a, const GalleryEntry& b) {
    return DayNumber(a.day).value_or(0) > DayNumber(b.day).value_or(0);
  });
  while (int(entries.size()) > kGalleryDays) {
    if (dropped) dropped->push_back(entries.back().picture);
    if (entries.back().day == look.day) put = false;
    entries.pop_back();
  }
  if (kept) *kept = put;
  return entries;
}

}  // namespace dressup
