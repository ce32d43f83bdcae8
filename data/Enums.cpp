/*
 * Turns enumerators into text through one constant table per enumeration. Each EnumName overload
 * passes its own table to the shared NameIn template, which searches it row by row. The argument's
 * static type picks the overload, and so the table: 13 gives "包包" as a BigEquipTypeID but "墙面" as
 * a RoomEquipTypeID. The tables are kept by hand beside the enumerations, so a new enumerator
 * needs a row here too; without one the code still compiles and yields a number.
 */
#include "data/Enums.h"

#include <string_view>
#include <utility>

namespace {

// Taking the table by array reference lets the compiler deduce N, so rows can be added without
// updating a count. E must agree between table and value, so passing another enumeration's table
// does not compile.
template <class E, std::size_t N>
std::string NameIn(const std::pair<E, std::string_view> (&table)[N], E value) {
  for (const auto& [e, name] : table)
    if (e == value) return std::string(name);
  // Reached when no row matches: BigEquipTypeID 4 has no enumerator, so it gives "4". The cast
  // loses nothing, as these enumerations are all based on int32_t.
  return std::to_string(static_cast<std::int32_t>(value));
}

using B = BigEquipTypeID;
// Row order does not affect the result, since the search compares values and each value has one
// row.
constexpr std::pair<B, std::string_view> kBigEquipTypeID[] = {
    {B::字体, "字体"},         {B::None, "None"}, {B::身体, "身体"},     {B::五官, "五官"},
    {B::刘海, "刘海"},         {B::背景, "背景"}, {B::半身裙, "半身裙"}, {B::后头发, "后头发"},
    {B::脸上装饰, "脸上装饰"}, {B::上衣, "上衣"}, {B::裤子, "裤子"},     {B::外套, "外套"},
    {B::袜子, "袜子"},         {B::鞋子, "鞋子"}, {B::包包, "包包"},     {B::装扮, "装扮"},
};

using R = RoomEquipTypeID;
constexpr std::pair<R, std::string_view> kRoomEquipTypeID[] = {
    {R::None, "None"}, {R::墙面, "墙面"}, {R::地板, "地板"}, {R::家具, "家具"}, {R::门窗, "门窗"},
    {R::地毯, "地毯"}, {R::灯饰, "灯饰"}, {R::挂件, "挂件"}, {R::物品, "物品"}, {R::Body, "Body"},
};

constexpr std::pair<CoinType, std::string_view> kCoinType[] = {{CoinType::Gold, "Gold"},
                                                               {CoinType::Diamond, "Diamond"}};

constexpr std::pair<CurrentVideoFrom, std::string_view> kCurrentVideoFrom[] = {
    {CurrentVideoFrom::coinDouble, "coinDouble"},
    {CurrentVideoFrom::active, "active"},
    {CurrentVideoFrom::None, "None"},
};

// The enumerators start at 2, so a CurrentBuyType of 0 or 1 comes back as "0" or "1".
constexpr std::pair<CurrentBuyType, std::string_view> kCurrentBuyType[] = {
    {CurrentBuyType::ActiveVideo, "ActiveVideo"}, {CurrentBuyType::None, "None"}};

constexpr std::pair<CameraType, std::string_view> kCameraType[] = {{CameraType::Body, "Body"},
                                                                   {CameraType::Head, "Head"},
                                                                   {CameraType::Room, "Room"},
                                                                   {CameraType::SaveBody, "SaveBody"}};

constexpr std::pair<FireBaseEventType, std::string_view> kFireBaseEventType[] = {
    {FireBaseEventType::Once, "Once"}, {FireBaseEventType::More, "More"}};

// Names run one ahead of the values: 0 gives "Lv1" and 4 gives "Lv5", while 5 has no row and gives
// "5".
constexpr std::pair<GoldAnimLevel, std::string_view> kGoldAnimLevel[] = {
    {GoldAnimLevel::Lv1, "Lv1"}, {GoldAnimLevel::Lv2, "Lv2"}, {GoldAnimLevel::Lv3, "Lv3"},
    {GoldAnimLevel::Lv4, "Lv4"}, {GoldAnimLevel::Lv5, "Lv5"},
};

constexpr std::pair<AFSDKAdsType, std::string_view> kAFSDKAdsType[] = {
    {AFSDKAdsType::banner_click, "banner_click"},
    {AFSDKAdsType::inters_click, "inters_click"},
    {AFSDKAdsType::splash_click, "splash_click"},
    {AFSDKAdsType::native_click, "native_click"},
};

constexpr std::pair<GirdType, std::string_view> kGirdType[] = {{GirdType::Body, "Body"},
                                                               {GirdType::Room, "Room"}};

using S = SpriteAngleType;
constexpr std::pair<S, std::string_view> kSpriteAngleType[] = {
    {S::左上, "左上"}, {S::右上, "右上"}, {S::左下, "左下"}, {S::右下, "右下"}, {S::None, "None"}};

using T = TouchDir;
constexpr std::pair<T, std::string_view> kTouchDir[] = {
    {T::Up, "Up"},       {T::Down, "Down"}, {T::Left, "Left"}, {T::Right, "Right"},
    {T::Begin, "Begin"}, {T::End, "End"},   {T::None, "None"}};

}  // namespace

std::string EnumName(BigEquipTypeID value) {
  return NameIn(kBigEquipTypeID, value);
}
std::string EnumName(RoomEquipTypeID value) {
  return NameIn(kRoomEquipTypeID, value);
}
std::string EnumName(CoinType value) {
  return NameIn(kCoinType, value);
}
std::string EnumName(CurrentVideoFrom value) {
  return NameIn(kCurrentVideoFrom, value);
}
std::string EnumName(CurrentBuyType value) {
  return NameIn(kCurrentBuyType, value);
}
std::string EnumName(CameraType value) {
  return NameIn(kCameraType, value);
}
std::string EnumName(FireBaseEventType value) {
  return NameIn(kFireBaseEventType, value);
}
std::string EnumName(GoldAnimLevel value) {
  return NameIn(kGoldAnimLevel, value);
}
std::string EnumName(AFSDKAdsType value) {
  return NameIn(kAFSDKAdsType, value);
}
std::string EnumName(GirdType value) {
  return NameIn(kGirdType, value);
}
std::string EnumName(SpriteAngleType value) {
  return NameIn(kSpriteAngleType, value);
}
// Text alone does not identify the enumeration: TouchDir 6 and SpriteAngleType 4 both give "None".
std::string EnumName(TouchDir value) {
  return NameIn(kTouchDir, value);
}
