/*
 * Carries out an order in at most two commits with the record write between them, and settles an
 * interrupted order at the next start. Buy writes the intent text that ParseIntent later reads
 * back, so the two formats have to change together. Both paths use the same table of kinds, and
 * both tell the store of a new balance only after the commit that holds it has succeeded.
 */
#include "data/Purchase.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "data/DataManager.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"

namespace {

// Null entries in the list are skipped; idOf picks the id field, which has a different name in
// each record type.
template <class List, class Id>
bool Holds(const List& list, int id, Id idOf) {
  return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r && idOf(*r) == id; });
}

std::map<std::string, std::function<bool(int)>>& Kinds() {
  // Built on the first call, so a kind can be registered whatever has run before. The two built-in
  // checks read the store's lists when they are called, not when they are registered.
  static std::map<std::string, std::function<bool(int)>> kinds{
      {Purchase::kBodyItem,
       [](int id) {
         return Holds(DataManager::Instance().AlreadyBody(), id,
                      [](const BodyJsonObject& r) { return int{r.dressupID}; });
       }},
      {Purchase::kSuit, [](int id) {
         return Holds(DataManager::Instance().AlreadyTao(), id,
                      [](const TaoJsonObject& r) { return int{r.packageId}; });
       }}};
  return kinds;
}

struct Pending {
  std::string kind;
  int id = 0;
  CoinType currency = CoinType::Gold;
  int price = 0;
};

// "kind id currency price": the currency as 0 (coins) or 1 (diamonds).
std::string IntentText(const PurchaseOrder& order) {
  std::ostringstream out;
  // Spaces separate the fields, which is why Buy refuses a kind that is empty or contains one.
  // Suit 12 for 300 diamonds becomes "Suit 12 1 300".
  out << order.kind << ' ' << order.id << ' ' << (order.currency == CoinType::Diamond ? 1 : 0) << ' '
      << order.price;
  return out.str();
}

std::optional<Pending> ParseIntent(const std::string& text) {
  std::istringstream in(text);
  Pending p;
  int currency = -1;
  // A negative price is rejected because CompletePending subtracts it, which would raise the
  // balance. Text after the fourth field is not looked at.
  if (!(in >> p.kind >> p.id >> currency >> p.price) || (currency != 0 && currency != 1) || p.price < 0)
    return std::nullopt;
  p.currency = currency == 1 ? CoinType::Diamond : CoinType::Gold;
  return p;
}

// Turns an exception from the store callback into false, so Buy has a single failure path that
// removes the intent.
bool Stored(const PurchaseOrder& order) {
  try {
    return order.store();
  } catch (const std::exception& e) {
    platform::LogError() << "the " << order.kind << " record " << order.id << " was not stored: " << e.what();
    return false;
  }
}

}  // namespace

void Purchase::RegisterKind(const std::string& kind, std::function<bool(int id)> owns) {
  Kinds()[kind] = std::move(owns);
}

PurchaseResult Purchase::Buy(const PurchaseOrder& order) {
  DataManager& store = DataManager::Instance();
  const int price = std::max(order.price, 0);
  const int oldCoin = store.Coin(), oldDiamond = store.Diamond();
  int coin = oldCoin, diamond = oldDiamond;
  // Refers to one of the two local copies, so the subtraction below touches nothing in the store.
  int& paid = order.currency == CoinType::Gold ? coin : diamond;
  if (paid < price) return PurchaseResult::ShortBalance;
  paid -= price;
  // Tested after the price is taken off, so an order paid in coins can use the room its price
  // frees. With a 32-bit int and 100 coins granted, a balance of 2147483547 passes and 2147483548
  // is refused.
  if (order.coins > 0 && coin > std::numeric_limits<int>::max() - order.coins) return PurchaseResult::PurseFull;
  coin = DataManager::SaturatingAdd(coin, order.coins);

  if (order.store && !order.grant.empty())
    throw std::logic_error("a purchase stores a record or grants preferences, not both");
  if (order.store) {
    // CompletePending drops an intent of an unknown kind, so such a record could end up stored and
    // not charged.
    if (order.kind.empty() || order.kind.find(' ') != std::string::npos || !Kinds().count(order.kind))
      throw std::logic_error("a purchase record of kind \"" + order.kind + "\" is not registered");
    platform::PrefsBatch intent;
    intent.SetString(kPendingKey, IntentText(order));
    // The intent must be stored before the record: the other way round, a kill between the two
    // would leave an owned record that no later start charges for.
    if (!platform::Prefs::Commit(intent)) return PurchaseResult::NotStored;
    if (!Stored(order)) {
      platform::Prefs::DeleteKey(kPendingKey);
      return PurchaseResult::NotStored;
    }
  }

  // The charge, any coins granted and the end of the intent land together.
  platform::PrefsBatch charge;
  charge.SetString(DataManager::CoinKey, DataManager::StoredBalance(coin));
  charge.SetString(DataManager::DiamondKey, DataManager::StoredBalance(diamond));
  charge.Append(order.grant);
  // Were the key removed in a separate step, a kill in between would make the next start charge
  // again.
  if (order.store) charge.DeleteKey(kPendingKey);
  if (!platform::Prefs::Commit(charge)) {
    // With a record stored the intent stays and the next start charges it; without one nothing was bought.
    if (!order.store) return PurchaseResult::NotStored;
    platform::LogError() << "the charge for " << order.kind << " " << order.id << " waits for the next start";
    return PurchaseResult::Bought;
  }
  // Only a balance that moved is announced: converting 10 diamonds into 100 coins announces both,
  // diamonds first, while a free order without coins announces neither.
  if (diamond != oldDiamond) store.BalanceCommitted(CoinType::Diamond, diamond);
  if (coin != oldCoin) store.BalanceCommitted(CoinType::Gold, coin);
  return PurchaseResult::Bought;
}

void Purchase::CompletePending() {
  if (!platform::Prefs::HasKey(kPendingKey)) return;
  const std::string text = platform::Prefs::GetString(kPendingKey);
  const std::optional<Pending> pending = ParseIntent(text);
  auto kind = pending ? Kinds().find(pending->kind) : Kinds().end();
  if (!pending || kind == Kinds().end()) {
    platform::LogWarning() << "an unfinished purchase \"" << text
                           << "\" cannot be read; nothing is charged for it";
    platform::Prefs::DeleteKey(kPendingKey);
    return;
  }
  if (!kind->second(pending->id)) {
    platform::Log() << "an unfinished purchase of " << pending->kind << " " << pending->id
                    << " was not stored; nothing is charged for it";
    platform::Prefs::DeleteKey(kPendingKey);
    return;
  }
  DataManager& store = DataManager::Instance();
  // The intent holds no balance, so the price comes off the present one: 500 with a price of 120
  // gives 380. ParseIntent has ruled out negative prices, so the negation cannot overflow.
  const int charged = DataManager::SaturatingAdd(store.Balance(pending->currency), -pending->price);
  platform::PrefsBatch charge;
  charge.SetString(DataManager::BalanceKey(pending->currency), DataManager::StoredBalance(charged));
  charge.DeleteKey(kPendingKey);
  // The intent is still stored after a failed commit, so the next start tries again.
  if (!platform::Prefs::Commit(charge)) return;
  platform::Log() << "finished the purchase of " << pending->kind << " " << pending->id << " for "
                  << pending->price;
  store.BalanceCommitted(pending->currency, charged);
}
