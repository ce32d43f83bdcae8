// Categories and modes shared by every screen; each enumeration has a name table for the places that
// need an enumerator as text (analytics names, preview children).
#pragma once
#include <cstdint>
#include <string>

// Dress-up categories (4 is not used).
enum class BigEquipTypeID : std::int32_t {
  字体 = -2,
  None = -1,
  身体 = 0,
  五官 = 1,
  刘海 = 2,
  背景 = 3,
  半身裙 = 5,
  后头发 = 6,
  脸上装饰 = 7,
  上衣 = 8,
  裤子 = 9,
  外套 = 10,
  袜子 = 11,
  鞋子 = 12,
  包包 = 13,
  装扮 = 14,
};

// Room categories; Body is a saved character placed in the room.
enum class RoomEquipTypeID : std::int32_t {
  None = -1,
  墙面 = 13,
  地板 = 14,
  家具 = 15,
  门窗 = 16,
  地毯 = 17,
  灯饰 = 18,
  挂件 = 19,
  物品 = 20,
  Body = 100,
};

// Currency of a price or a reward: Gold is coins.
enum class CoinType : std::int32_t { Gold = 0, Diamond = 1 };

// Which reward a finished rewarded video pays.
enum class CurrentVideoFrom : std::int32_t { coinDouble = 0, active = 1, None = 2 };

// What a currency-shop button does.
enum class CurrentBuyType : std::int32_t { ActiveVideo = 2, None = 3 };

// Which view a screen capture takes.
enum class CameraType : std::int32_t { Body = 0, Head = 1, Room = 2, SaveBody = 3 };

// How often an analytics event is reported.
enum class FireBaseEventType : std::int32_t { Once = 0, More = 1 };

// Size of a coin-flight burst; GoldAnim takes it in as its nested Level (using Level = GoldAnimLevel).
enum class GoldAnimLevel : std::int32_t { Lv1 = 0, Lv2 = 1, Lv3 = 2, Lv4 = 3, Lv5 = 4 };

// Kind of advert clicked; AFSDK takes it in as its nested AdsType (using AdsType = AFSDKAdsType).
enum class AFSDKAdsType : std::int32_t {
  banner_click = 0,
  inters_click = 1,
  splash_click = 2,
  native_click = 3
};

enum class GirdType : std::int32_t { Body = 0, Room = 1 };

// The four corners of a room object's selection frame.
enum class SpriteAngleType : std::int32_t { 左上 = 0, 右上 = 1, 左下 = 2, 右下 = 3, None = 4 };

enum class TouchDir : std::int32_t { Up = 0, Down = 1, Left = 2, Right = 3, Begin = 4, End = 5, None = 6 };

// The enumerator's name ("上衣"); a value without an enumerator gives its decimal number.
std::string EnumName(BigEquipTypeID value);
std::string EnumName(RoomEquipTypeID value);
std::string EnumName(CoinType value);
std::string EnumName(CurrentVideoFrom value);
std::string EnumName(CurrentBuyType value);
std::string EnumName(CameraType value);
std::string EnumName(FireBaseEventType value);
std::string EnumName(GoldAnimLevel value);
std::string EnumName(AFSDKAdsType value);
std::string EnumName(GirdType value);
std::string EnumName(SpriteAngleType value);
std::string EnumName(TouchDir value);
