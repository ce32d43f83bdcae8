// The event hub: listener order, unsubscribing, failures, and the back-key stack.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/EventManager.h"
#include "data_fixture.h"

namespace {

// One list shared by all listeners, so the order of calls across different objects can be
// compared. It outlives a test, hence the clear in SetUp.
std::vector<std::string> g_calls;

// Has two recording methods with the same signature, so that unsubscribing has to match the method
// as well as the object; name tells the objects apart in g_calls.
struct Counter {
  explicit Counter(std::string name) : name(std::move(name)) {}
  void OnCoin(int sum) { g_calls.push_back(name + ".coin " + std::to_string(sum)); }
  void OnOther(int sum) { g_calls.push_back(name + ".other " + std::to_string(sum)); }
  void Boom(int) { throw std::runtime_error("listener failed"); }
  std::string name;
};

// A listener with no object behind it, subscribed and unsubscribed by its address alone.
void FreeListener(int sum) {
  g_calls.push_back("free " + std::to_string(sum));
}

// A component, so its lifetime belongs to the scene: the engine can destroy it while it is still
// subscribed.
class ColourListener : public platform::Component {
 public:
  void OnColor(BigEquipTypeID id, std::int16_t row, bool isClone) {
    g_calls.push_back("colour " + EnumName(id) + " " + std::to_string(row) + (isClone ? " clone" : ""));
  }
};

class EventHubTest : public data_test::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    g_calls.clear();
  }
  EventManager& hub() { return EventManager::Instance(); }
};

TEST_F(EventHubTest, ListenersRunInSubscriptionOrderAndUnsubscribeByObjectAndMethod) {
  Counter a("a"), b("b");
  hub().CoinChangeEvent.Subscribe(&a, &Counter::OnCoin);
  hub().CoinChangeEvent.Subscribe(&FreeListener);
  hub().CoinChangeEvent.Subscribe(&b, &Counter::OnCoin);
  // The same object a second time with another method: it joins at the end of the list and is not
  // grouped with its first entry.
  hub().CoinChangeEvent.Subscribe(&a, &Counter::OnOther);
  hub().OnCoinChange(5);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.coin 5", "free 5", "b.coin 5", "a.other 5"}));

  // Only the pair given goes: the same method on another object and another method on the same object stay.
  g_calls.clear();
  hub().CoinChangeEvent.Unsubscribe(&a, &Counter::OnCoin);
  hub().CoinChangeEvent.Unsubscribe(&FreeListener);
  hub().CoinChangeEvent.Unsubscribe(&b, &Counter::OnOther);  // never subscribed: nothing happens
  // Of the four entries two are gone, and the remaining two keep their order.
  hub().OnCoinChange(6);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.coin 6", "a.other 6"}));

  // The diamond event is its own list.
  g_calls.clear();
  hub().OnDiamondChange(7);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventHubTest, AThrowingListenerStopsTheRestAndReachesTheRaiser) {
  Counter a("a"), boom("boom"), c("c");
  hub().SaveBodyJsonEvent.Subscribe(&a, &Counter::OnCoin);
  hub().SaveBodyJsonEvent.Subscribe(&boom, &Counter::Boom);
  hub().SaveBodyJsonEvent.Subscribe(&c, &Counter::OnCoin);
  // The exception leaves through the raising call. What a did before it stands, and c, subscribed
  // after the failing listener, does not run.
  EXPECT_THROW(hub().OnClickSaveEvent(2), std::runtime_error);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.coin 2"}));
  EXPECT_NO_THROW(hub().OnClickSaveRoomEvent(2));  // no listener: nothing happens
}

TEST_F(EventHubTest, ADestroyedColourControllerIsNotReached) {
  platform::Node* node = scene().CreateRoot("palette");
  auto* first = node->AddComponent<ColourListener>();
  auto* second = node->AddChild("other")->AddComponent<ColourListener>();
  hub().BodyColorEvent.Subscribe(first, &ColourListener::OnColor);
  hub().BodyColorEvent.Subscribe(second, &ColourListener::OnColor);
  hub().BodyColorChange(BigEquipTypeID::刘海, 18, false);
  EXPECT_EQ(g_calls.size(), 2u);

  g_calls.clear();
  // Neither listener is unsubscribed by hand. A frame runs after the call so that the destruction
  // is complete before the event is raised again.
  platform::Destroy(second);
  platform::Engine::Get().RunFrame();
  hub().BodyColorChange(BigEquipTypeID::外套, 19, true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"colour 外套 19 clone"}));
  // The dead entry is removed from the list, not merely skipped: the count falls from 2 to 1.
  EXPECT_EQ(hub().BodyColorEvent.Count(), 1);
}

TEST_F(EventHubTest, RaiseOperationsPassTheirArgumentsToTheirEvent) {
  // Turns the arguments of three differently shaped events into text, so one comparison covers
  // which event was raised and what it carried.
  struct Probe {
    void Wear(std::shared_ptr<BodyJsonObject> j, platform::Node* t, bool c) {
      g_calls.push_back("wear " + std::to_string(j->dressupID) + " " + t->name() + (c ? " clone" : ""));
    }
    void Place(std::shared_ptr<RoomJsonObject> j) {
      g_calls.push_back("place " + std::to_string(j->dressupId));
    }
    void Pay(int price, IBuyBase* item) {
      g_calls.push_back("pay " + std::to_string(price) + (item ? "" : " none"));
    }
  } probe;
  hub().OnClickEvent.Subscribe(&probe, &Probe::Wear);
  hub().RoomOnClickEvent.Subscribe(&probe, &Probe::Place);
  hub().OnClickPayGridEvent.Subscribe(&probe, &Probe::Pay);
  auto item = std::make_shared<BodyJsonObject>();
  item->dressupID = 12;
  auto room = std::make_shared<RoomJsonObject>();
  room->dressupId = 1501;
  platform::Node* body = scene().CreateRoot("Body");
  hub().CreateBodyItemAtTransform(item, body, true);
  hub().RoomOnClick(room);
  // A null item is passed on as it is, so a listener of this event has to check for it.
  hub().OnClickPayGrid(80, nullptr);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"wear 12 Body clone", "place 1501", "pay 80 none"}));
}

TEST_F(EventHubTest, BackKeyClosesPanelsNewestFirstThenOffersToQuit) {
  // The fallback for a press with no panel open; it runs at the third press, after the two entries
  // have been used up.
  data::ports.openExitPanel = [] { g_calls.push_back("exit tween"); };
  hub().androidBack.push_back([] { g_calls.push_back("close first"); });
  hub().androidBack.push_back([] { g_calls.push_back("close second"); });
  hub().OnAndroidReturn();
  hub().OnAndroidReturn();
  hub().OnAndroidReturn();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"close second", "close first", "exit tween"}));
  EXPECT_TRUE(hub().androidBack.empty());
  // With the stack empty and the port cleared as well, a press has nothing to do and must not
  // fail.
  app::ResetPorts();
  EXPECT_NO_THROW(hub().OnAndroidReturn());
}

TEST_F(EventHubTest, AClosingPanelThatOpensAnotherKeepsTheNewOneOnTheStack) {
  auto& stack = hub().androidBack;
  stack.push_back([] { g_calls.push_back("close shop"); });
  // This callback pushes onto the stack that is being worked on. Its own entry must therefore be
  // off the stack before it runs; removing the last entry afterwards would throw away the new one.
  stack.push_back([this] {
    g_calls.push_back("close dialog");
    hub().androidBack.push_back([] { g_calls.push_back("close result"); });
  });
  hub().OnAndroidReturn();
  // Two entries went in, "close dialog" came off and "close result" was added, which leaves shop
  // and result, with result on top.
  ASSERT_EQ(stack.size(), 2u);
  hub().OnAndroidReturn();
  hub().OnAndroidReturn();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"close dialog", "close result", "close shop"}));
}

TEST_F(EventHubTest, SingletonsAreMadeOnFirstUse) {
  EventManager::ResetInstance();
  // Asking whether there is an instance must not create one; the first Instance() call does, and
  // later calls return the same object.
  EXPECT_FALSE(EventManager::HasInstance());
  EventManager& first = EventManager::Instance();
  EXPECT_EQ(&first, &EventManager::Instance());
  EXPECT_TRUE(first.androidBack.empty());
}

}  // namespace
