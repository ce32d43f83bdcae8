// The dress-up screen with its purchase dialog, counters and shop, driven through taps like a player.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/BodySmallItem.h"
#include "shell/ui/PanelFader.h"
#include "economy/PayController.h"
#include "platform/device/analytics.h"
#include "platform/ui/ui.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {

class EconomyScreen : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
  }

  static constexpr int kTops = 8;
  // Tops of the catalogue: 803 and 805 cost 40 and 60 coins, 806 costs 15 diamonds.
  static std::string Cell(int id, int category = kTops) {
    return "Canvas/ItemPanel/Grids/Panel_" + std::to_string(category) + "/Content/Item" + std::to_string(id);
  }
  BodySmallItem* CellOf(int id) { return At(Cell(id))->GetComponent<BodySmallItem>(); }
  void OpenTops() {
    Tap("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
    Wait(0.4);
  }
  // Taps and lets the panels it opens or closes finish their fades.
  void TapAndSettle(const std::string& path) {
    Tap(path);
    Wait(0.4);
  }
  void BackAndSettle() {
    Key("Escape");
    Wait(0.4);
  }
  void OfferCell(int id) { TapAndSettle(Cell(id)); }
  void ConfirmOffer() { TapAndSettle("Canvas/PayPanel/Card/BuyButton"); }

  // How far a panel ("PayPanel", "PaySucceed", "BuyFail", "Store") is shown, 0 … 1.
  float Shown(const std::string& panel) { return At("Canvas/" + panel)->GetComponent<PanelFader>()->shown(); }
  bool Open(const std::string& panel) { return Shown(panel) >= 0.999f; }
  bool Closed(const std::string& panel) { return Shown(panel) <= 0.001f; }
  static std::size_t StackSize() { return EventManager::Instance().androidBack.size(); }
  static DataManager& Store() { return DataManager::Instance(); }
  std::string Label(const std::string& path) { return At(path)->GetComponent<platform::Text>()->text(); }

  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

}  // namespace lumoria_test
