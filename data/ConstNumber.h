// Game constants.
#pragma once
#include <cstdint>

#include "platform/core/scene.h"

class ConstNumber {
 public:
  static constexpr std::int16_t awardCoin = 20;
  static constexpr std::int16_t playChaTime = 150;
  static constexpr std::int16_t ClearBodyTime = 2;
  static constexpr std::int16_t RateTime = 15;
  static constexpr std::int16_t FBRateTime = 5;
  static inline std::int32_t CanvasWidth = 1080;
  static inline std::int32_t CanvasHeight = 1920;
  // Palette row meaning "no tint".
  static constexpr std::int16_t DefaultColor = 18;
  // Palette row the coat gets when the outfit is cleared.
  static constexpr std::int16_t ClearHand = 19;
  static constexpr std::int16_t DefaultEyesID = 990;
  static constexpr std::int16_t DefaultBackHairID = 990;
  static constexpr std::int16_t DefaultFrontHairID = 899;
  // The see-through dress-up item.
  static constexpr std::int16_t transparencyID = 991;
  static inline platform::Vec3 MoveOut{0, 5000, 0};
  static constexpr std::int16_t DefaultSubSuit = 3;
  // The suit earned by rating the game.
  static constexpr std::int16_t RateSuit = 13;
  static constexpr std::int16_t DefaultMoneySuit = 4;
  static constexpr std::int16_t FreeSuit = 6;
  static constexpr std::int16_t signinSuit = 25;
  // Scale of a room object when it is first placed.
  static constexpr float RoomSmall = 0.5f;
  static constexpr float RoomBodyScale = 0.5f;
  static constexpr float PanelTime = 0.0f;
  static constexpr const char* defaultHead = "head_01";
  static constexpr std::int32_t OpenFBUrl = 6;
  static constexpr std::int32_t RateNum = 13;
};
