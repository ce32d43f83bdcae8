// Names of the event-analytics events, and the few numbers that go with them.
#pragma once
#include <cstdint>

class EventContent {
 public:
  static constexpr const char* PopularProduct = "PopularProduct";
  static constexpr const char* PopularProduct_Suit = "PopularProduct_suit";
  static constexpr const char* PopularProduct_Room = "PopularProduct_Room";
  static constexpr const char* Remain_Start = "Remain_Start";
  static constexpr const char* Remain_Room = "Remain_Room";
  static constexpr const char* Remain_Rate = "Remain_Rate";
  static constexpr const char* Remain_Save_Body = "Remain_Save_Body";
  static constexpr const char* Remain_Save_Room = "Remain_Save_Room";
  static constexpr const char* Remain_St_Body = "Remain_St_Body";
  static constexpr const char* Remain_St_Head = "Remain_St_Head";
  static constexpr const char* Remain_St_Room = "Remain_St_Room";
  static constexpr const char* Remain_Share = "Remain_Share";
  static constexpr const char* Remain_Reward = "Remain_Reward";
  static constexpr const char* Revenue_Reward = "Revenue_Reward";
  static constexpr const char* Remain_Interstitial = "Remain_Interstitial";
  static constexpr const char* Revenue_Interstitial = "Revenue_Interstitial";
  static constexpr const char* Remain_Shop_Item = "Remain_Shop_Item";
  static constexpr const char* Remain_Shop_Gold = "Remain_Shop_Gold";
  static constexpr const char* Remain_H5 = "Remain_H5";
  static constexpr const char* Revenue_H5 = "Revenue_H5";
  static constexpr const char* Revenue_sub = "Revenue_Sub";
  // Seconds away on the store page that earn the rate suit.
  static constexpr std::int16_t RateTime = 20;
  // Preferences keys of the saved outfit sizes, kept here as well for the callers that look for them.
  static constexpr const char* SaveBodyLineX = "SaveBodyLineX";
  static constexpr const char* SaveBodyLineY = "SaveBodyLineY";
};
