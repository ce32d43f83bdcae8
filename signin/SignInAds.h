// What the daily calendar asks of the rewarded videos. The advert manager fills these in when it starts
// (app/ wires them); until then no video is ever ready and the double button stays off.
#pragma once
#include <functional>

namespace signin {

struct SignInAds {
  // A rewarded video can be shown now.
  static inline std::function<bool()> rewardedVideoReady;

  static bool VideoReady() { return rewardedVideoReady && rewardedVideoReady(); }
};

}  // namespace signin
