// Every port of the lower layers: its default is safe to call and answers neutrally (nothing made,
// nothing raised, false, none), and the test fixture puts every port back to that default.
#include "data/Ports.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Wiring.h"
#include "data/EventManager.h"
#include "dressup/Ports.h"
#include "economy/Ports.h"
#include "room/Ports.h"
#include "saves/Ports.h"
#include "shell/Ports.h"
#include "signin/Ports.h"
#include "tests/support/engine_fixture.h"

namespace lumoria_test {
namespace {

bool IsNeutral(bool answer) {
  return !answer;
}
template <class T>
bool IsNeutral(T* answer) {
  return answer == nullptr;
}
// An optional that holds false or 0 still counts as an answer; only an empty one is neutral. It
// has no implicit conversion to bool, so the first overload could not take it.
template <class T>
bool IsNeutral(const std::optional<T>& answer) {
  return !answer.has_value();
}

// The return type picks the branch at compile time. A void port has nothing to judge, so coming
// back from the call is enough; any other result goes to the matching IsNeutral overload, which
// must exist for the type.
template <class Call>
bool CallNeutral(Call call) {
  if constexpr (std::is_void_v<std::invoke_result_t<Call>>) {
    call();
    return true;
  } else {
    return IsNeutral(call());
  }
}

// Replaces a port with one that counts its calls, whatever its signature.
template <class R, class... A>
void Mark(std::function<R(A...)>& port, int& hits) {
  // The counter is held by reference, so it must stay alive for as long as the port may still be
  // called with this replacement.
  port = [&hits](A...) -> R {
    ++hits;
    // R{} is false, null or an empty optional, so a marked port answers as neutrally as a default
    // one and only the count tells them apart.
    if constexpr (!std::is_void_v<R>) return R{};
  };
}

struct PortCase {
  std::string name;
  std::function<bool()> callNeutral;  // calls the port as it is; true when the answer is the neutral one
  std::function<void(int& hits)> mark;
};

// Both lambdas look the port up when they run, not when the case is built, so a list made before
// or after Mark reaches whatever the port holds then. Capturing by value keeps the shared objects
// passed as arguments alive after AllPorts returns.
#define PORT(ns, member, ...)                                                                         \
  PortCase {                                                                                          \
#ns "::ports." #member, [=] { return CallNeutral([=] { return ns::ports.member(__VA_ARGS__); }); }, \
        [](int& hits) { Mark(ns::ports.member, hits); } \
  }

// The list is kept by hand: a port without a line here is checked by neither test that walks it.
std::vector<PortCase> AllPorts() {
  const auto body = std::make_shared<BodyJsonObject>();
  const auto room = std::make_shared<RoomJsonObject>();
  const auto suit = std::make_shared<TaoJsonObject>();
  return {
      PORT(data, rewardFlight, 120, CoinType::Gold),
      PORT(data, createBodyItem, body, true),
      PORT(data, createRoomItem, room, false),
      PORT(data, createSuitItem, suit),
      PORT(data, clearRoom),
      PORT(data, setRoomDefault),
      PORT(data, roomChangeImage, room),
      PORT(data, openExitPanel),
      PORT(shell, bodyWearer, body, nullptr, false),
      PORT(shell, roomPlacer, room),
      PORT(shell, backKeyTaken),
      PORT(shell, showInterstitial),
      PORT(shell, socialEvent, "af_purchase"),
      PORT(shell, roomChanging, nullptr),
      PORT(room, saveRoom),
      PORT(dressup, noBuyButton),
      PORT(dressup, hideSuitPreview),
      PORT(dressup, challengeDay),
      PORT(dressup, askForDay),
      PORT(economy, clearCharacter),
      PORT(economy, showCharacter),
      PORT(economy, playJiLi, CurrentVideoFrom::active),
      PORT(saves, currentOutfit),
      PORT(saves, currentRoom),
      PORT(saves, clearCharacter, nullptr),
      PORT(saves, followPalette, nullptr, true),
      PORT(saves, declineButton),
      PORT(saves, roomSaveImage, room, nullptr),
      PORT(saves, clearRoomObjects, nullptr),
      PORT(saves, outfitPictureSaved, 3),
      PORT(saves, settleTryOns, std::function<void()>{}),
      PORT(signin, rewardedVideoReady),
  };
}

class Ports : public EngineFixture {};

TEST_F(Ports, EveryDefaultIsSafeAndNeutral) {
  platform::Scene& s = LoadScene([](platform::Scene& scene) { scene.CreateRoot("Stage"); });
  // Starts from an empty stack, so that an entry found in the loop comes from a port called there.
  EventManager::Instance().androidBack.clear();
  for (const PortCase& port : AllPorts()) {
    EXPECT_TRUE(port.callNeutral()) << port.name;
    EXPECT_EQ(s.roots().size(), 1u) << port.name << " made something";
    EXPECT_TRUE(EventManager::Instance().androidBack.empty()) << port.name << " pushed a back-key entry";
  }
  // Anything a port put off to a later frame would show up only now.
  Frames(2);
  EXPECT_EQ(s.roots().size(), 1u);
}

TEST_F(Ports, WithNothingTriedOnASaveOrPhotoGoesOnAtOnce) {
  int ran = 0;
  // No frame passes before the check, so the callback has to run inside the call itself.
  saves::ports.settleTryOns([&ran] { ++ran; });
  EXPECT_EQ(ran, 1);
}

TEST_F(Ports, TheFixturePutsEveryPortBackToItsDefault) {
  int hits = 0;
  for (const PortCase& port : AllPorts()) port.mark(hits);
  for (const PortCase& port : AllPorts()) port.callNeutral();
  // Without this, the zero at the end would prove nothing, as the ports might never have been
  // marked.
  ASSERT_EQ(hits, int(AllPorts().size())) << "every port was replaced";

  // As between two tests.
  TearDown();
  // The framework calls TearDown again after the test body, so the fixture must be set up once
  // more.
  SetUp();
  hits = 0;
  for (const PortCase& port : AllPorts()) EXPECT_TRUE(port.callNeutral()) << port.name;
  EXPECT_EQ(hits, 0) << "a port kept what the test before set";
}

}  // namespace
}  // namespace lumoria_test
