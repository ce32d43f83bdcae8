// The shop's own pictures: currency icons, flight pictures, light rays, sparkles. Each comes from the
// resources and is drawn here when it is missing, so the screens never show a hole.
#pragma once
#include <memory>
#include <string>

#include "shell/ui/UiArt.h"
#include "data/Enums.h"
#include "platform/render/render.h"

namespace economy::art {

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
