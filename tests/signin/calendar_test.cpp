// The daily calendar through the real scene, with the day served by the local time server.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "economy/OpenShopButton.h"
#include "platform/host/android.h"
#include "shell/ui/PanelFader.h"
#include "signin/Ports.h"
#include "tests/signin/signin_fixture.h"

namespace lumoria_test {
namespace {

using namespace std::chrono;
using signin::kDoublePath;
using signin::kSigninPath;

const std::int64_t kToday = Millis(2026y / 12 / 24, 12);
const std::int64_t kTomorrow = Millis(2026y / 12 / 25, 9);
const char* kYesterday = "2026-12-23T18:00:00+00:00";

std::string LastToast() {
  const auto& all = platform::Toasts::history();
  return all.empty() ? "" : all.back();
}

// No answer a time can be read from: nothing listening, an empty, blank or garbage reply, one character.
struct OfflineCase {
  const char* name;
  const char* mode;  // nullptr: nothing listens
  const char* body;
};

class FirstRunOffline : public SignInScreen, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(FirstRunOffline, OpensAndPaysTwentyCoinsOnce) {
  const OfflineCase c = GetParam();
  if (c.mode) {
    Server().Command(std::string("mode ") + c.mode);
    if (c.body) Server().Command(std::string("body ") + c.body);
  } else {
    UseHost("http://127.0.0.1:1");
  }
  Launch();
  EXPECT_EQ(Calendar().urlTime, signin::kMinDateTime);
  EXPECT_TRUE(Open());
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_EQ(MarkCount(), 0);
  EXPECT_TRUE(ButtonAt(kSigninPath)->interactable);
  EXPECT_FALSE(ButtonAt(kDoublePath)->interactable) << "no video, no double";

  // Repeated taps, in one frame and a few frames apart, pay once.
  Script("tap Canvas/" + std::string(kSigninPath) + "\ntap Canvas/" + kSigninPath + "\nframes 3\ntap Canvas/" +
         kSigninPath + "\nframes 1\n");
  EXPECT_EQ(Store().Coin(), 20);
  EXPECT_EQ(Store().Diamond(), 0);
  EXPECT_EQ(StoredIndexRaw(), 0);
  EXPECT_EQ(Store().todayDouble, 20);
  EXPECT_EQ(StoredTimeText(), "0001-01-01T00:00:00");
  EXPECT_EQ(LastToast(), "Day 1: +20 coins");
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(ButtonAt(kSigninPath)->interactable);

  BackAndSettle();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StackSize(), 0u);

  // Still offline next launch: nothing proves a new day.
  Relaunch();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Store().Coin(), 20);

  // Once the time service answers, the next day is offered at once.
  ServeTime(kToday);
  Relaunch();
  EXPECT_TRUE(Open());
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(Store().Diamond(), 10);
  EXPECT_EQ(StoredIndexRaw(), 1);
  EXPECT_EQ(StoredTimeText(), "2026-12-24T12:00:00+00:00");
}

INSTANTIATE_TEST_SUITE_P(SignIn, FirstRunOffline,
                         ::testing::Values(OfflineCase{"Refused", nullptr, nullptr},
                                           OfflineCase{"Empty", "empty", nullptr},
                                           OfflineCase{"Blank", "time", " \t "},
                                           OfflineCase{"LoginPage", "garbage", nullptr},
                                           OfflineCase{"OneCharacter", "short", nullptr},
                                           OfflineCase{"NotDigits", "time", "t=12:00"},
                                           OfflineCase{"Before2020", "time", "t=1500000000000"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The week: what a new day pays after each stored index, and what the marks show before signing.
struct WeekCase {
  int stored;  // -1: never signed
  int index;   // the day signed now
  int coins, diamonds;
  int marksBefore;
};

class Week : public SignInScreen, public ::testing::WithParamInterface<WeekCase> {};

TEST_P(Week, PaysTheNextDayOfTheTable) {
  const WeekCase c = GetParam();
  if (c.stored >= 0) StoreSignIn(c.stored, kYesterday);
  ServeTime(kToday);
  Launch();
  ASSERT_TRUE(Open());
  EXPECT_EQ(MarkCount(), c.marksBefore);
  EXPECT_EQ(Calendar().TodayIndex(), c.index);
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(StoredIndexRaw(), c.index);
  EXPECT_EQ(Store().Coin(), c.coins);
  EXPECT_EQ(Store().Diamond(), c.diamonds);
  EXPECT_EQ(Store().todayDouble, c.coins + c.diamonds);
  EXPECT_EQ(MarkCount(), c.index + 1);
  EXPECT_EQ(Calendar().TodayIndex(), c.index);
}

// Day 7 (an entry of exactly 10) pays 100 diamonds, not 10 coins; after it the week starts again.
INSTANTIATE_TEST_SUITE_P(SignIn, Week,
                         ::testing::Values(WeekCase{-1, 0, 20, 0, 0}, WeekCase{0, 1, 0, 10, 1},
                                           WeekCase{1, 2, 20, 0, 2}, WeekCase{2, 3, 0, 20, 3},
                                           WeekCase{3, 4, 20, 0, 4}, WeekCase{4, 5, 20, 0, 5},
                                           WeekCase{5, 6, 0, 100, 6}, WeekCase{6, 0, 20, 0, 0}));

TEST_F(SignInScreen, DaySevenThenTheNextNewDayStartsTheWeekAgain) {
  StoreSignIn(5, kYesterday);
  ServeTime(kToday);
  Launch();
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(Store().Diamond(), 100);
  EXPECT_EQ(Store().todayDouble, 100);
  EXPECT_EQ(MarkCount(), 7);

  ServeTime(kTomorrow);
  Relaunch();
  ASSERT_TRUE(Open());
  EXPECT_EQ(MarkCount(), 0);
  EXPECT_EQ(Store().todayDouble, 0) << "nothing paid yet this run";
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(StoredIndexRaw(), 0);
  EXPECT_EQ(Store().Coin(), 20);
  EXPECT_EQ(Store().Diamond(), 100);
  EXPECT_EQ(MarkCount(), 1);
}

TEST_F(SignInScreen, TwoLaunchesOnOneDayOpenTheCalendarOnce) {
  ServeTime(kToday);
  Launch();
  Tap("Canvas/" + std::string(kSigninPath));
  ASSERT_EQ(Store().Coin(), 20);

  ServeTime(kToday + 11 * 3600 * 1000);  // 23:00 the same day
  Relaunch();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_FALSE(Calendar().signInDue());
  EXPECT_FALSE(ButtonAt(kSigninPath)->interactable);
  EXPECT_FALSE(ButtonAt(kDoublePath)->interactable);

  // Opened by hand it shows the day signed and pays nothing, however it is asked.
  TapAndSettle("SignInButton");
  EXPECT_TRUE(Open());
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(Marked(2));
  ButtonAt(kSigninPath)->interactable = true;
  Tap("Canvas/" + std::string(kSigninPath));
  Calendar().ToSignIn();
  Calendar().ToSignInDouble();
  EXPECT_EQ(Store().Coin(), 20);
  EXPECT_EQ(StoredIndexRaw(), 0);
  BackAndSettle();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(SignInScreen, OpeningByHandPutsOneBackEntryAndTheCloseButtonTakesIt) {
  StoreSignIn(2, "9999-12-31T23:59:59");
  ServeTime(kToday);
  Launch();
  ASSERT_TRUE(Closed());
  // Two taps in one frame, then one more while it opens.
  Script("tap Canvas/SignInButton\ntap Canvas/SignInButton\nframes 2\ntap Canvas/SignInButton\nframes 1\n");
  Wait(signin::kPanelSeconds + 0.1);
  EXPECT_TRUE(Open());
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_EQ(MarkCount(), 3);
  // A second tap on the close button as the panel fades must not reach the empty stack (the exit panel).
  Script("tap Canvas/SignInPanel/Card/Close\nframes 3\ntap Canvas/SignInPanel/Card/Close\n");
  Wait(signin::kPanelSeconds + 0.1);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_LT(At("Canvas/ExitPanel")->GetComponent<platform::CanvasGroup>()->alpha, 0.001f);
  // Reopened after closing, it registers again.
  TapAndSettle("SignInButton");
  EXPECT_EQ(StackSize(), 1u);
  BackAndSettle();
  EXPECT_TRUE(Closed());
  EXPECT_EQ(StackSize(), 0u);
}

TEST_F(SignInScreen, TheOpenCalendarFadesTheShopButtonAndKeepsTheShopShut) {
  StoreSignIn(2, "9999-12-31T23:59:59");
  ServeTime(kToday);
  Launch();
  const std::string bag = "Canvas/CurrencyBar/ShopButton";
  auto* bagGroup = At(bag)->GetComponent<platform::CanvasGroup>();
  auto* shop = At("Canvas/Store")->GetComponent<PanelFader>();
  ASSERT_TRUE(Closed());
  EXPECT_GT(bagGroup->alpha, 0.99f);

  TapAndSettle("SignInButton");
  ASSERT_TRUE(Open());
  EXPECT_LT(bagGroup->alpha, 0.01f);
  EXPECT_FALSE(bagGroup->interactable);
  // Taps where the bag was, in one frame and a few frames apart, and the bag's own action.
  Script("tap " + bag + "\ntap " + bag + "\nframes 3\ntap " + bag + "\nframes 1\n");
  At(bag)->GetComponent<OpenShopButton>()->OpenShop();
  Wait(0.5);
  EXPECT_LT(shop->shown(), 0.001f);
  EXPECT_EQ(StackSize(), 1u);

  BackAndSettle();
  ASSERT_TRUE(Closed());
  EXPECT_EQ(StackSize(), 0u);
  EXPECT_GT(bagGroup->alpha, 0.99f);
  Tap(bag);
  Wait(0.5);
  EXPECT_TRUE(shop->isOpen());
  EXPECT_EQ(StackSize(), 1u);
}

// The day test compares year, month and day each by itself.
struct DayCase {
  const char* stored;
  std::int64_t now;
  bool opens;
};

class StoredDay : public SignInScreen, public ::testing::WithParamInterface<DayCase> {};

TEST_P(StoredDay, OpensOnlyWhenAPartIsSmaller) {
  const DayCase c = GetParam();
  StoreSignIn(3, c.stored);
  ServeTime(c.now);
  Launch();
  EXPECT_EQ(Open(), c.opens) << c.stored;
  EXPECT_EQ(Calendar().signInDue(), c.opens);
  EXPECT_EQ(ButtonAt(kSigninPath)->interactable, c.opens);
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, StoredDay,
    ::testing::Values(DayCase{"2026-03-01T10:00:00+00:00", Millis(2026y / 2 / 5), true},  // later month
                      DayCase{"2026-02-06T10:00:00+00:00", Millis(2026y / 2 / 5), false},
                      DayCase{"2026-02-05T08:00:00+00:00", Millis(2026y / 2 / 5, 20), false},
                      DayCase{"2026-01-31T23:00:00+00:00", Millis(2026y / 2 / 1, 0), true},
                      DayCase{"2026-12-31T23:00:00+00:00", Millis(2027y / 1 / 1, 0), true},
                      // Unreadable: another locale's form, or no date at all.
                      DayCase{"24.12.2026 09:15:30", kToday, true}, DayCase{"12/24/2026 9:15:30 AM", kToday, true},
                      DayCase{"", kToday, true}));

TEST_F(SignInScreen, ADateInAnotherLocalesFormIsRewrittenInTheStoredForm) {
  StoreSignIn(2, "24.12.2026 09:15:30");
  ServeTime(kToday);
  Launch();
  ASSERT_TRUE(Open());
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(StoredIndexRaw(), 3);
  EXPECT_EQ(Store().Diamond(), 20);
  EXPECT_EQ(StoredTimeText(), "2026-12-24T12:00:00+00:00");
  Relaunch();
  EXPECT_TRUE(Closed()) << "the rewritten date reads back as today";
}

// A damaged index (out of the table, or not a number) counts as never signed in.
TEST_F(SignInScreen, ADamagedIndexStartsTheWeekAtDayOne) {
  for (int damaged : {9, 7, -1, 2147483647}) {
    SCOPED_TRACE(damaged);
    platform::Prefs::DeleteAll();
    StoreSignIn(damaged, "9999-12-31T23:59:59");
    ServeTime(kToday);
    Relaunch();
    ASSERT_TRUE(Open());
    EXPECT_EQ(MarkCount(), 0);
    const int coins = Store().Coin();
    Tap("Canvas/" + std::string(kSigninPath));
    EXPECT_EQ(StoredIndexRaw(), 0);
    EXPECT_EQ(Store().Coin(), coins + 20);
    EXPECT_EQ(MarkCount(), 1);
  }
  platform::Prefs::SetString(NetQiandao::kSignIn, "three");
  Relaunch();
  EXPECT_TRUE(Open());
  EXPECT_EQ(Calendar().TodayIndex(), 0);
}

TEST_F(SignInScreen, AnAwardOnAFullBalanceStopsAtTheLargestNumber) {
  Store().Coin(std::numeric_limits<int>::max() - 5);
  ServeTime(kToday);
  Launch();
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(Store().Coin(), std::numeric_limits<int>::max());
  Store().Diamond(std::numeric_limits<int>::max());
  ServeTime(kTomorrow);
  Relaunch();
  Tap("Canvas/" + std::string(kSigninPath));
  EXPECT_EQ(StoredIndexRaw(), 1);
  EXPECT_EQ(Store().Diamond(), std::numeric_limits<int>::max());
}

TEST_F(SignInScreen, ANewDayResetsTheVideoCountAndTheSameDayKeepsIt) {
  StoreSignIn(0, kYesterday);
  platform::Prefs::SetInt(DataManager::NewDay, 12);
  ServeTime(kToday);
  Launch();
  EXPECT_EQ(platform::Prefs::GetInt(DataManager::NewDay, -1), 0);
  Tap("Canvas/" + std::string(kSigninPath));
  platform::Prefs::SetInt(DataManager::NewDay, 5);
  Relaunch();
  EXPECT_EQ(platform::Prefs::GetInt(DataManager::NewDay, -1), 5);
}

TEST_F(SignInScreen, TheDoubleButtonWaitsForAVideoAndPaysOnce) {
  bool ready = false;
  int videos = 0;
  signin::ports.rewardedVideoReady = [&] { return ready; };
  signin::ports.playCoinDouble = [&] { ++videos; };
  StoreSignIn(5, kYesterday);
  ServeTime(kToday);
  Launch();
  EXPECT_FALSE(ButtonAt(kDoublePath)->interactable);
  Tap("Canvas/" + std::string(kDoublePath));
  EXPECT_EQ(Store().Diamond(), 0);

  ready = true;
  Wait(3.1);  // the video watch looks every 3 seconds
  ASSERT_TRUE(ButtonAt(kDoublePath)->interactable);
  Script("tap Canvas/" + std::string(kDoublePath) + "\ntap Canvas/" + kDoublePath + "\nframes 4\ntap Canvas/" +
         kDoublePath + "\nframes 1\n");
  EXPECT_EQ(Store().Diamond(), 100);
  EXPECT_EQ(Store().todayDouble, 100);
  EXPECT_EQ(videos, 1) << "one video for the one sign-in";
  EXPECT_FALSE(ButtonAt(kDoublePath)->interactable);
  EXPECT_FALSE(ButtonAt(kSigninPath)->interactable);
  // A later path to either action pays nothing more.
  Calendar().ToSignIn();
  Calendar().ToSignInDouble();
  Wait(3.1);
  EXPECT_FALSE(ButtonAt(kDoublePath)->interactable);
  EXPECT_EQ(Store().Diamond(), 100);
  EXPECT_EQ(StoredIndexRaw(), 6);
}

TEST_F(SignInScreen, SigningInFirstKeepsTheDoubleButtonOffWhenAVideoArrives) {
  bool ready = false;
  signin::ports.rewardedVideoReady = [&] { return ready; };
  ServeTime(kToday);
  Launch();
  Tap("Canvas/" + std::string(kSigninPath));
  ready = true;
  Wait(3.1);
  EXPECT_FALSE(ButtonAt(kDoublePath)->interactable);
  Calendar().ToSignInDouble();
  EXPECT_EQ(Store().Coin(), 20);
}

// Start-up never waits for the time service: the screen works while the answer is on its way.
TEST_F(SignInScreen, ASlowAnswerOpensTheCalendarWhenItComes) {
  Server().Command("delay 4");
  ServeTime(kToday);
  Boot();
  ASSERT_FALSE(Calendar().settled());
  EXPECT_TRUE(Closed());
  // Opened by hand meanwhile, it offers nothing yet.
  TapAndSettle("SignInButton");
  EXPECT_TRUE(Open());
  EXPECT_FALSE(ButtonAt(kSigninPath)->interactable);
  BackAndSettle();
  Tap("Canvas/ItemPanel/Tabs/Content/Tab_8/Button");
  Wait(0.5);
  EXPECT_TRUE(At("Canvas/ItemPanel/Grids/Panel_8")->activeInHierarchy()) << "the tops tab opened meanwhile";
  WaitSettled();
  EXPECT_TRUE(Open());
  EXPECT_EQ(StackSize(), 1u);
  EXPECT_EQ(Calendar().urlTime.Day, 24);
  EXPECT_TRUE(ButtonAt(kSigninPath)->interactable);
}

TEST_F(SignInScreen, NoAnswerAtAllEndsWithTheRequestsTimeout) {
  Server().Command("mode hang");
  const auto start = steady_clock::now();
  Boot();
  EXPECT_FALSE(Calendar().settled());
  WaitSettled(NetQiandao::kTimeoutSeconds + 5);
  EXPECT_GE(steady_clock::now() - start, seconds(9));
  EXPECT_EQ(Calendar().urlTime, signin::kMinDateTime);
  EXPECT_TRUE(Open()) << "a first-time player can still sign in";
}

}  // namespace
}  // namespace lumoria_test
