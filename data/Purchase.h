// Every purchase goes through here, so none can take the price and keep nothing, or give something
// for nothing, whatever fails or when the game is killed.
//
// The order: an intent record goes to the preferences; the owned record is written (its own file);
// then the charge and the removal of the intent are committed in one transaction. A purchase whose
// record cannot be written charges nothing. At the next start CompletePending() finishes an intent a
// kill left behind: charged when its record was stored, dropped when not. A purchase that only moves
// balances and preferences (a conversion, a slot) is one transaction and needs no intent.
#pragma once
#include <functional>
#include <string>

#include "data/Enums.h"
#include "platform/io/prefs.h"

struct PurchaseOrder {
  CoinType currency = CoinType::Gold;
  int price = 0;
  // Coins credited together with the charge (a conversion). A purchase whose coins would take the
  // balance past the largest int is refused (PurseFull): saturating would take the price for nothing.
  int coins = 0;
  // The owned record: its kind (registered with Purchase::RegisterKind), its id, and the write that
  // stores it durably (false or a throw: not stored). No store: nothing but balances changes.
  std::string kind;
  int id = 0;
  std::function<bool()> store;
  // Further preferences written in the same transaction as the charge (a bought slot's next price);
  // only for an order without a record.
  platform::PrefsBatch grant;
};

enum class PurchaseResult {
  Bought,        // charged and stored
  ShortBalance,  // the balance is below the price; nothing happened
  NotStored,     // the record (or the charge) could not be written; nothing was charged
  PurseFull,     // the coins it grants would not fit in the coin balance; nothing happened
};

class Purchase {
 public:
  // The preferences key of the purchase under way.
  static constexpr const char* kPendingKey = "PendingPurchase";
  // Kinds of the bought-items and bought-suits files, registered from the start.
  static constexpr const char* kBodyItem = "BodyItem";
  static constexpr const char* kSuit = "Suit";

  // Tells the start-up how to see whether a record of a kind is stored (owns reads its file).
  static void RegisterKind(const std::string& kind, std::function<bool(int id)> owns);
  // Buys order; on Bought the balances are stored and announced (change events, reward flight).
  static PurchaseResult Buy(const PurchaseOrder& order);
  // Finishes or drops the purchase a kill cut short (call once at start, after the kinds are registered).
  static void CompletePending();
};
