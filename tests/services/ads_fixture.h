// The real "Start" scene with its house adverts, driven like a player; the game clock is moved on with
// AdvanceClock, so cool-downs and countdowns take no real time.
#pragma once
#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "platform/device/analytics.h"
#include "platform/host/android.h"
#include "platform/core/app.h"
#include "platform/io/prefs.h"
#include "services/AdsPanel.h"
#include "services/HouseAds.h"
#include "services/Upltvmgr.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {

class AdsScreen : public GameFixture {
 protected:
  static constexpr const char* kWatch = "Canvas/AdsPanel/BG/Image/AdsButton";
  static constexpr const char* kPanelClose = "Canvas/AdsPanel/BG/Image/Close";
  static constexpr const char* kSkip = "AdCanvas/Rewarded/Bar/Skip";
  static constexpr const char* kInterClose = "AdCanvas/Interstitial/Card/Close";
  static constexpr const char* kVideoOffer = "Canvas/Store/GoldContent/VideoOffer/BuyGoldButton";

  void TearDown() override;

  // Changes settings before Boot (the house adverts read theirs when the scene is built).
  static void Patch(const nlohmann::json& changes);
  // Boots and waits until the first adverts have loaded.
  void BootReady() {
    Boot();
    Ready();
  }
  void Ready() {
    platform::Engine::Get().AdvanceClock(House().settings().loadDelay);
    Frames(2);
  }
  // Lets the video on screen run to its end, then closes it with its button.
  void WatchToTheEnd() {
    ASSERT_EQ(House().page(), services::HouseAds::Page::Rewarded);
    platform::Engine::Get().AdvanceClock(House().settings().rewardedCountdown);
    Frames(3);
    Tap(kSkip);
    Frames(1);
  }
  // Opens the shop and closes it with the back key (its close action asks for an interstitial).
  void OpenAndCloseShop() {
    Tap("Canvas/CurrencyBar/ShopButton");
    Wait(0.4);
    Key("Escape");
    Wait(0.4);
  }
  void Advance(double seconds) {
    platform::Engine::Get().AdvanceClock(seconds);
    Frames(2);
  }

  static Upltvmgr& Manager() { return *Upltvmgr::_instance; }
  static services::HouseAds& House() { return dynamic_cast<services::HouseAds&>(*Manager().ads); }
  static AdsPanel& Panel() { return *AdsPanel::_instance; }
  static DataManager& Store() { return DataManager::Instance(); }
  static std::size_t StackSize() { return EventManager::Instance().androidBack.size(); }
  static int VideoCount() { return platform::Prefs::GetInt(DataManager::NewDay, -1); }
  static int Toasted(const std::string& text) {
    auto& all = platform::Toasts::history();
    return int(std::count(all.begin(), all.end(), text));
  }
  // Lines of a sink naming the event.
  static int Sent(const std::string& sink, const std::string& event) {
    std::ifstream in(platform::AnalyticsFile(sink));
    std::string line;
    int n = 0;
    while (std::getline(in, line))
      if (line.find("\"event\": \"" + event + "\"") != std::string::npos) ++n;
    return n;
  }
  static int Logged(const std::string& event) { return Sent("events", event); }
  static int Tracked(const std::string& event) { return Sent("attribution", event); }
  // The params of the last attribution line naming the event ("" when none).
  static std::string LastParams(const std::string& event);
};

}  // namespace lumoria_test
