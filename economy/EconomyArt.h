// The shop's own pictures: currency icons, flight pictures, light rays, sparkles. Each comes from the
// resources and is drawn here when it is missing, so the screens never show a hole.
#pragma once
#include <memory>
#include <string>

#include "shell/ui/UiArt.h"
#include "data/Enums.h"
#include "platform/render/render.h"

namespace economy::art {

// Darker partners of the house palette (shell/UiArt.h) for lips, ribbons and badges.
inline constexpr platform::Color kInk = ui_art::kInk;
inline constexpr platform::Color kWhite = ui_art::kWhite;
inline constexpr platform::Color kCream = ui_art::kCream;
inline constexpr platform::Color kPink = ui_art::kPink;
inline constexpr platform::Color kLilac = ui_art::kLilac;
inline constexpr platform::Color kButter = ui_art::kButter;
inline constexpr platform::Color kSky = ui_art::kSky;
inline constexpr platform::Color kMint = ui_art::kMint;
inline constexpr platform::Color kPinkDark{0xE0 / 255.f, 0x6A / 255.f, 0x90 / 255.f, 1};
inline constexpr platform::Color kSkyDark{0x58 / 255.f, 0xA6 / 255.f, 0xDA / 255.f, 1};
inline constexpr platform::Color kButterDark{0xE3 / 255.f, 0xA8 / 255.f, 0x3A / 255.f, 1};
inline constexpr platform::Color kMintDark{0x5F / 255.f, 0xBF / 255.f, 0x94 / 255.f, 1};
inline constexpr platform::Color kLilacDark{0x9E / 255.f, 0x80 / 255.f, 0xD6 / 255.f, 1};

// The coin ("StaticImage/Gold") or diamond ("StaticImage/Diamond") icon; drawn here when it is missing.
std::shared_ptr<platform::Sprite> CurrencyIcon(CoinType type);
// The small picture of a reward flight ("UI/Fly/coin", "UI/Fly/diamond").
std::shared_ptr<platform::Sprite> FlyIcon(CoinType type);
// Light rays for the bought item ("UI/Fly/shine" or drawn).
std::shared_ptr<platform::Sprite> Shine();
// A four-point sparkle (drawn).
std::shared_ptr<platform::Sprite> Sparkle();
// A ribbon banner drawn at exactly w x h pixels (a pill with a darker lip and a soft top highlight);
// drawn whole, so it has no slice seams.
std::shared_ptr<platform::Sprite> Banner(int w, int h, platform::Color face);
// A golden five-point star (drawn), the mark of the rate-us reward.
std::shared_ptr<platform::Sprite> Star();
// The shop icon ("UI/Icon/shop" or a drawn bag).
std::shared_ptr<platform::Sprite> ShopIcon();

}  // namespace economy::art
