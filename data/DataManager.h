// The game-state store: catalogues by id, owned items and suits, the two balances, save slots and
// prices, and the scene nodes that grids and slots register on their first frame.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/ColorJsonObject.h"
#include "data/Enums.h"
#include "data/OrderedMap.h"
#include "data/RoomJsonObject.h"
#include "data/SingleTon.h"
#include "data/TaoJsonObject.h"
#include "platform/core/scene.h"

class DataManager : public SingleTon<DataManager> {
 public:
  using NodeRef = platform::Ref<platform::Node>;

  DataManager();

  // Content node of each dress-up category grid.
  std::map<BigEquipTypeID, NodeRef> GridEquipToTransform;
  // Parent node in the room of each room category.
  std::map<RoomEquipTypeID, NodeRef>& RoomBodyEquipToTransform() { return roomBodyEquipToTransform_; }
  // Content node of each room category grid.
  std::map<RoomEquipTypeID, NodeRef> RoomGridEquipToTransform;
  // The room object that dragging moves.
  NodeRef CurrentRaySelect;
  // Highest drawing order handed out to a room object so far.
  int LayerMaxIndex = 0;
  // The selected dress-up cell per SmallEquipType.
  std::map<std::int16_t, platform::Ref<platform::Component>>& BodyGridChongTu() { return bodyGridChongTu_; }
  // Preview node of each room slot, by slot number.
  std::map<std::int16_t, NodeRef>& RoomIDAndTargetParent() { return roomIDAndTargetParent_; }
  // Selected outfit and room slots; -1 = none.
  std::int16_t SelectSaveID = -1;
  std::int16_t SelectRoomSaveID = -1;
  // Preview node of each outfit slot, by slot number.
  std::map<std::int16_t, NodeRef>& SaveIDAndTargetTransform() { return saveIDAndTargetTransform_; }

  // Balances, stored enciphered in the preferences store. A write raises the hub's change event and,
  // for a rise, starts the reward flight towards the new total. A balance is never below 0: a negative
  // write stores 0, and a stored value that is negative or does not decipher reads as 0, the stored
  // text kept aside first under "<key>.unreadable" so it can be recovered.
  int Coin();
  void Coin(int value);
  int Diamond();
  void Diamond(int value);
  int Balance(CoinType type) { return type == CoinType::Gold ? Coin() : Diamond(); }
  // Adds amount (a negative amount takes away), stopping at 0 and at the largest int.
  void AddCoin(int amount);
  void AddDiamond(int amount);
  static int SaturatingAdd(int balance, int amount);
  // Preferences keys of the balances and their stored form (enciphered decimal text).
  static constexpr const char* CoinKey = "Coin";
  static constexpr const char* DiamondKey = "Diamond";
  static const char* BalanceKey(CoinType type) { return type == CoinType::Gold ? CoinKey : DiamondKey; }
  static std::string StoredBalance(int value);
  // Takes a balance that has just been committed to the preferences (by a purchase's transaction):
  // raises the change event and, for a rise, the reward flight.
  void BalanceCommitted(CoinType type, int value);

  // Amount paid by today's sign-in.
  int todayDouble = 0;
  // Which reward the rewarded video in progress pays.
  CurrentVideoFrom currentVideoFrom = CurrentVideoFrom::coinDouble;

  // Suits bought, in order of purchase; read from the bought-suits file on first use.
  std::vector<std::shared_ptr<TaoJsonObject>>& AlreadyTao();
  // Dress-up catalogue by dressupID, in line order.
  OrderedMap<int, std::shared_ptr<BodyJsonObject>>& BodyJson() { return bodyJson_; }
  // Room catalogue by dressupId, in line order.
  OrderedMap<int, std::shared_ptr<RoomJsonObject>>& RoomJson() { return roomJson_; }
  // Single dress-up items bought, in order of purchase; read from the bought-items file on first use.
  std::vector<std::shared_ptr<BodyJsonObject>>& AlreadyBody();

  // Full path of the last screenshot written to the gallery.
  std::string currentScreenPath;
  // Screen size in pixels, taken when the store is first made.
  static inline int wide = 0;
  static inline int height = 0;
  // Running maxima of the picture sizes while an outfit is saved.
  float SaveLineXMax = 200;
  float SaveLineYMax = 1000;
  // Palette by rowId; loaded from "total_color" on first use.
  OrderedMap<std::int16_t, std::shared_ptr<ColorJsonObject>>& ColorData();

  // Preferences keys.
  static constexpr const char* LockBody = "LockBody";
  static constexpr const char* LockRoom = "LockRoom";
  static constexpr const char* NewDay = "NewDay";
  static constexpr const char* BodySavePrice = "BodySavePrice";
  static constexpr const char* RoomSavePrice = "RoomSavePrice";
  // Title and link sent with a shared picture (the store host is a setting).
  static constexpr const char* ShareTitle = "Lumoria";
  static std::string ShareUrl();

  // Price of the next slot of a kind (key BodySavePrice or RoomSavePrice); 50 until one is bought.
  int GetSavePrice(const std::string& saveName);
  // Raises the price of the next slot of a kind by 50 after one was bought.
  void SetSavePrice(const std::string& saveName);
  // What SetSavePrice stores: the stored price + 50 (at most the largest int), or 50 when none is stored.
  int RaisedSavePrice(const std::string& saveName);
  void ResetSaveLine();
  // Largest picture size of the outfit saved in slot index.
  void SetLineXY(platform::Vec2 vector2, int index);
  platform::Vec2 GetLineXY(int index);
  // Fills ColorData from "total_color" (one record per line).
  void ColorDataHelper();

  // Outfit pictures: append the slot number and ".jpg".
  static std::string BodyPngIOPath();
  static std::string BodyPngWWWPath();

  // The balance cipher's key text (setting "currencyKey"); throws when it is missing or malformed.
  static std::string CurrencyKey();

 private:
  int ReadBalance(const char* key, int& field);
  void WriteBalance(const char* key, int& field, int value, CoinType type);
  void Announce(int& field, int value, CoinType type);

  std::map<RoomEquipTypeID, NodeRef> roomBodyEquipToTransform_;
  std::map<std::int16_t, platform::Ref<platform::Component>> bodyGridChongTu_;
  std::map<std::int16_t, NodeRef> roomIDAndTargetParent_;
  std::map<std::int16_t, NodeRef> saveIDAndTargetTransform_;
  int coin_ = 0;
  int diamond_ = 0;
  bool alreadyTaoRead_ = false;
  std::vector<std::shared_ptr<TaoJsonObject>> alreadyTao_;
  OrderedMap<int, std::shared_ptr<BodyJsonObject>> bodyJson_;
  OrderedMap<int, std::shared_ptr<RoomJsonObject>> roomJson_;
  bool alreadyBodyRead_ = false;
  std::vector<std::shared_ptr<BodyJsonObject>> alreadyBody_;
  bool colorDataRead_ = false;
  OrderedMap<std::int16_t, std::shared_ptr<ColorJsonObject>> colorData_;
};
