// The daily styling challenge: each network day a theme asks for a look; the look she wears is judged
// from one to five stars by the style tags it carries, how well its colours go together and how complete
// it is, with one line saying why. The first look of a day pays coins (and diamonds for five stars); the
// best look of each day is kept with a small picture in a gallery of the last days.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "platform/core/scene.h"

namespace dressup {

// Names and endings are the English of the code (the gallery keeps the name so); they are translated
// where they are shown.
struct Theme {
  std::string name;                    // "Beach day"
  std::vector<std::string> tags;       // the style tags the look should carry
  std::vector<BigEquipTypeID> wanted;  // the kinds of piece it should have besides the outfit
  std::string where;                   // "for the beach": the tip's ending
};
// "shoes", "a bag", "a coat", ...: a kind of piece as a tip names it (English; translate to show).
std::string KindNoun(BigEquipTypeID type);
// A style tag ("beach", "cosy") as the player reads it, in the language in use.
std::string StyleWord(const std::string& tag);
// Every theme, in the order the days take them (at least thirty).
const std::vector<Theme>& Themes();
// The day's theme: days count from 1970-01-01, so every player sees the same theme on the same day.
const Theme& ThemeOfDay(long long dayNumber);
// The day number of a "yyyy-mm-dd" day; none when the text is no such day.
std::optional<long long> DayNumber(const std::string& day);

// What she wears, as the judge sees it.
struct LookPiece {
  int id = 0;
  BigEquipTypeID type = BigEquipTypeID::None;
  std::int16_t tint = 18;  // the palette colour of a tinted piece; 18: its own colours
};
struct Look {
  std::vector<LookPiece> pieces;  // the backdrop among them
  std::int16_t hairColour = 18;
};
// Reads the look off a character node, with the backdrop on show.
Look ReadLook(platform::Node* character);

struct Verdict {
  int stars = 1;
  int tagPoints = 0;     // 0..4: pieces that carry the theme's tags
  int fitPoints = 0;     // 0..3: an outfit, and the kinds of piece the theme wants
  int colourPoints = 0;  // 0..3: how the tints and the hair colour go together
  // What the line says: the best of the look, then what would help most (the kind of piece missing).
  enum class Praise { FreshIdea, GoodStart, Complete, JustRight, Colours } praise = Praise::FreshIdea;
  enum class Tip { None, Bottom, Outfit, Piece, Style, Tint, Colours } tip = Tip::None;
  BigEquipTypeID missing = BigEquipTypeID::None;
  std::string line;  // "Lovely colours — add shoes for the beach", in the language in use when judged
};
// The verdict's line in the language in use.
std::string VerdictLine(const Verdict& v, const Theme& theme);
// The tags of an item and the hue (degrees) and saturation of a palette colour; the game's own catalogue
// and palette unless a test gives others.
struct JudgeData {
  std::function<const std::vector<std::string>&(int id)> tags;
  std::function<std::optional<std::pair<float, float>>(std::int16_t colourId)> hue;
  std::function<bool(int id)> dress;  // a dress is a top and a skirt in one
};
JudgeData GameJudgeData();
// Deterministic: the same look and theme always get the same verdict.
Verdict Judge(const Look& look, const Theme& theme, const JudgeData& data);

// What a day's first look pays.
struct ChallengePay {
  int coins = 0;
  int diamonds = 0;
};
ChallengePay PayFor(int stars);

// One day of the gallery: its best look.
struct GalleryEntry {
  std::string day;  // "yyyy-mm-dd"
  std::string theme;
  int stars = 0;
  std::string picture;  // file name in the gallery folder
};
inline constexpr int kGalleryDays = 30;
// The gallery's folder in the data folder, and its record ("gallery.json" in it).
std::string GalleryFolder();
std::vector<GalleryEntry> ReadGallery();
// The record text of entries, newest first; the inverse of ReadGallery.
std::string GalleryText(const std::vector<GalleryEntry>& entries);
// The entries with one day's best look put in (a better look replaces the day's, a worse one changes
// nothing), newest first and at most kGalleryDays; dropped tells which pictures are no longer kept.
std::vector<GalleryEntry> WithLook(std::vector<GalleryEntry> entries, const GalleryEntry& look,
                                   std::vector<std::string>* dropped, bool* kept);

// The preferences key of the last day paid.
inline constexpr const char* kChallengePaidDay = "ChallengePaidDay";

}  // namespace dressup
