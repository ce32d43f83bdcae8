// The JSON shape of each record: its keys (the field names) in the order they are written.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/ColorJsonObject.h"
#include "data/FontJsonObejct.h"
#include "data/RoomJsonObject.h"
#include "data/TaoJsonObject.h"

// One row of a record's table: a key paired with the member that holds its value. The pointer to
// member held in the variant also fixes the value's C++ type, so no separate type tag is needed. A
// member whose type is not among the alternatives does not compile as a row.
template <class T>
struct JsonField {
  using Member = std::variant<std::int16_t T::*, std::int32_t T::*, float T::*, bool T::*,
                              std::optional<std::string> T::*, std::optional<std::vector<std::int32_t>> T::*,
                              std::optional<std::vector<std::int16_t>> T::*, std::shared_ptr<GroupItem> T::*,
                              BigEquipTypeID T::*, RoomEquipTypeID T::*>;
  // A view, not a copy: it must refer to text that outlives the table, as the string literals
  // below do.
  std::string_view name;
  Member member;
  // Written only when the value differs from a new record's, and absent means that value.
  bool onlyWhenSet = false;
};

// Every record kind that crosses the JSON boundary gives its table here.
template <class T>
struct JsonShape;

// The general template is only declared, so using the shape of a record kind without a
// specialization fails to compile. The catalogue lines, the saved outfits and the bought items all
// hold this record, so a renamed key affects all three.
template <>
struct JsonShape<BodyJsonObject> {
  static constexpr std::string_view kName = "BodyJsonObject";
  static const std::vector<JsonField<BodyJsonObject>>& Fields() {
    using T = BodyJsonObject;
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference. A row without a third value has onlyWhenSet false. With a new record's tintId the
    // output has 15 keys and ends at colorId; with another tintId it has 16.
    static const std::vector<JsonField<T>> fields = {
        {"dressupID", &T::dressupID},
        {"BigEquipTypeID", &T::BigEquipTypeID},
        {"isShowStore", &T::isShowStore},
        {"SmallEquipType", &T::SmallEquipType},
        {"isNew", &T::isNew},
        {"isUnlock", &T::isUnlock},
        {"productPrice", &T::productPrice},
        {"colorR", &T::colorR},
        {"colorG", &T::colorG},
        {"colorB", &T::colorB},
        {"layerIndex01", &T::layerIndex01},
        {"layerIndex02", &T::layerIndex02},
        {"tag", &T::tag},
        {"tagValue", &T::tagValue},
        {"colorId", &T::colorId},
        {"tintId", &T::tintId, true},
    };
    return fields;
  }
};

template <>
struct JsonShape<RoomJsonObject> {
  static constexpr std::string_view kName = "RoomJsonObject";
  static const std::vector<JsonField<RoomJsonObject>>& Fields() {
    using T = RoomJsonObject;
    // The key here is dressupId, while the body record spells it dressupID, so that row cannot be
    // copied between the two tables.
    static const std::vector<JsonField<T>> fields = {
        {"dressupId", &T::dressupId},
        {"categoryId", &T::categoryId},
        {"name", &T::name},
        {"myScale", &T::myScale},
        {"isShow", &T::isShow},
        {"layerIndex", &T::layerIndex},
        {"xPos", &T::xPos},
        {"yPos", &T::yPos},
        {"ratio", &T::ratio},
        {"FlipDir", &T::FlipDir},
        {"repeatLimit", &T::repeatLimit},
    };
    return fields;
  }
};

// Nested inside a suit, which holds it through the shared_ptr alternative of the variant.
template <>
struct JsonShape<GroupItem> {
  static constexpr std::string_view kName = "GroupItem";
  static const std::vector<JsonField<GroupItem>>& Fields() {
    using T = GroupItem;
    static const std::vector<JsonField<T>> fields = {{"itemId", &T::itemId}, {"type", &T::type}};
    return fields;
  }
};

template <>
struct JsonShape<TaoJsonObject> {
  static constexpr std::string_view kName = "TaoJsonObject";
  static const std::vector<JsonField<TaoJsonObject>>& Fields() {
    using T = TaoJsonObject;
    // dressType decides where the ids in group are looked up: 1 means the room records, other
    // values the body records.
    static const std::vector<JsonField<T>> fields = {
        {"packageId", &T::packageId},
        {"shopImg", &T::shopImg},
        {"dressType", &T::dressType},
        {"price", &T::price},
        {"sort", &T::sort},
        {"discount", &T::discount},
        {"discountPrice", &T::discountPrice},
        {"isNew", &T::isNew},
        {"isDressup", &T::isDressup},
        {"isDiamond", &T::isDiamond},
        {"group", &T::group},
        {"isShowIcon", &T::isShowIcon},
    };
    return fields;
  }
};

// These eight keys also occur in TaoJsonObject, in the same relative order; dressType, isDressup,
// isDiamond and isShowIcon have no row here.
template <>
struct JsonShape<RoomTaoJsonObject> {
  static constexpr std::string_view kName = "RoomTaoJsonObject";
  static const std::vector<JsonField<RoomTaoJsonObject>>& Fields() {
    using T = RoomTaoJsonObject;
    static const std::vector<JsonField<T>> fields = {
        {"packageId", &T::packageId}, {"shopImg", &T::shopImg},   {"price", &T::price},
        {"sort", &T::sort},           {"discount", &T::discount}, {"discountPrice", &T::discountPrice},
        {"isNew", &T::isNew},         {"group", &T::group},
    };
    return fields;
  }
};

template <>
struct JsonShape<ColorJsonObject> {
  static constexpr std::string_view kName = "ColorJsonObject";
  static const std::vector<JsonField<ColorJsonObject>>& Fields() {
    using T = ColorJsonObject;
    static const std::vector<JsonField<T>> fields = {
        {"rowId", &T::rowId}, {"type", &T::type}, {"colorLabel", &T::colorLabel}};
    return fields;
  }
};

template <>
struct JsonShape<FontJsonObejct> {
  static constexpr std::string_view kName = "FontJsonObejct";
  static const std::vector<JsonField<FontJsonObejct>>& Fields() {
    using T = FontJsonObejct;
    // iconName, fontName and saveText are optional strings, so the record can tell an unset text
    // from an empty one.
    static const std::vector<JsonField<T>> fields = {
        {"FontType", &T::FontType}, {"iconName", &T::iconName}, {"fontName", &T::fontName},
        {"xPos", &T::xPos},         {"yPos", &T::yPos},         {"zRot", &T::zRot},
        {"saveText", &T::saveText},
    };
    return fields;
  }
};
