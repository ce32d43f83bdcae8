#include "signin/NetQiandao.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

#include "shell/screen/SmallTools.h"
#include "data/DataManager.h"
#include "platform/io/http_date.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"
#include "signin/QiandaoRegister.h"
#include "signin/Ports.h"

using namespace platform;
using signin::DateTime;

NetQiandao* NetQiandao::_instance = nullptr;

namespace {

constexpr float kVideoPollSeconds = 3.0f;

// A full purse stays full instead of wrapping round to a debt.
int Added(int balance, int amount) {
  return balance > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() : balance + amount;
}

}  // namespace

NetQiandao::~NetQiandao() {
  if (_instance == this) _instance = nullptr;
}

void NetQiandao::Awake() {
  _instance = this;
}

void NetQiandao::Start() {
  // The screen is live at once; only the calendar waits for the time service.
  StartCoroutine(StartUp());
}

Routine NetQiandao::StartUp() {
  co_await StartCoroutine(GetTime());
  if (NewDayDue()) NewDay();
  SignInButtonManager();
  settled_ = true;
}

Routine NetQiandao::GetTime() {
  urlTime = signin::kMinDateTime;
#ifdef __EMSCRIPTEN__
  // In the browser the day comes from the page's own server: the Date header of a request to the page's
  // origin, or of the HTTPS address the setting "webTimeSource" names (it must expose Date to the page).
  std::string source = Settings::Text("webTimeSource");
  if (source.empty()) {
    source = "./";
  } else if (source.rfind("https://", 0) != 0) {
    Log() << "webTimeSource is not an https:// address; asking the page's own server";
    source = "./";
  }
  auto page = WebRequest::Get(source, kTimeoutSeconds);
  co_await page;
  if (auto millis = platform::ParseHttpDate(page->dateHeader())) {
    urlTime = signin::LocalTimeOf(*millis);
    Log() << "the page's server says it is " << page->dateHeader();
  } else {
    Log() << "the page's server gave no usable Date (\"" << page->dateHeader()
          << "\"); going on without network time";
  }
  co_return;
#endif
  std::string host = Settings::Text("timeServiceHost");
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty()) co_return;
  auto request = WebRequest::Get(host + kTimePath + "?" + kTimeQuery, kTimeoutSeconds);
  co_await request;
  if (auto millis = signin::ParseTimeReply(request->text())) {
    urlTime = signin::LocalTimeOf(*millis);
  } else if (!request->text().empty()) {
    Log() << "the time service's reply is not a time; going on without network time";
  }
}

MyTime NetQiandao::GetFormatTime(const DateTime& t) {
  MyTime m;
  m.Year = t.Year;
  m.Month = t.Month;
  m.Day = t.Day;
  m.Hour = t.Hour;
  m.Minute = t.Minute;
  m.Second = t.Second;
  return m;
}

bool NetQiandao::DateNext(const MyTime& before) const {
  const MyTime now = GetFormatTime(urlTime);
  return before.Year < now.Year || before.Month < now.Month || before.Day < now.Day;
}

int NetQiandao::Award(int index) {
  return coinAward.at(static_cast<std::size_t>(index));
}

std::optional<int> NetQiandao::StoredIndex() {
  if (!Prefs::HasKey(kSignIn)) return std::nullopt;
  // A damaged entry (out of the table, or not a number) counts as never signed in.
  const int index = Prefs::GetInt(kSignIn, -1);
  if (index < 0 || index >= kDays) return std::nullopt;
  return index;
}

std::optional<DateTime> NetQiandao::StoredTime() {
  if (!Prefs::HasKey(kSingIntime)) return std::nullopt;
  return signin::ParseDateTime(Prefs::GetString(kSingIntime));
}

bool NetQiandao::NewDayDue() const {
  if (!StoredIndex()) return true;
  auto stored = StoredTime();
  // An unreadable date cannot prove today was signed.
  return !stored || DateNext(GetFormatTime(*stored));
}

void NetQiandao::NewDay() {
  due_ = true;
  if (Signin) Signin->interactable = true;
  if (qianDao) qianDao->DOPlayForward();
  if (QiandaoRegister::_instance) QiandaoRegister::_instance->QD();
  RestartVideoCount();
  StartCoroutine(WatchVideo());
}

void NetQiandao::RestartVideoCount() {
  DateTime today = urlTime;
  if (today == signin::kMinDateTime) {
    const auto millis = deviceMillis ? deviceMillis()
                                     : std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::system_clock::now().time_since_epoch())
                                           .count();
    today = signin::LocalTimeOf(millis);
  }
  char day[16];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", today.Year, today.Month, today.Day);
  if (Prefs::HasKey(DataManager::NewDay) && Prefs::GetString(kVideoCountDay) == day) return;
  Prefs::SetInt(DataManager::NewDay, 0);
  Prefs::SetString(kVideoCountDay, day);
}

Routine NetQiandao::WatchVideo() {
  while (true) {
    if (signin::ports.rewardedVideoReady()) {
      if (!isReady && due_ && DoubleSignin) {
        DoubleSignin->interactable = true;
        if (auto* pulse = DoubleSignin->node()->GetComponent<TweenAnimation>()) pulse->DOPlay();
      }
      co_return;
    }
    co_await WaitSeconds{kVideoPollSeconds};
  }
}

void NetQiandao::ToSignIn() {
  Pay(false);
}

void NetQiandao::ToSignInDouble() {
  if (!signin::ports.rewardedVideoReady()) return;
  Pay(true);
}

void NetQiandao::Pay(bool fromDouble) {
  // One award a day, whichever button, however often it is tapped.
  if (!due_) return;
  due_ = false;
  if (!fromDouble) isReady = true;
  auto stored = StoredIndex();
  const int index = stored ? (*stored + 1) % kDays : 0;
  DataManager& store = DataManager::Instance();
  const int entry = Award(index);
  int amount = entry;
  std::string what;
  // Paid before the day is recorded: a crash in between offers the day again rather than losing it.
  if (entry > 10) {
    store.Coin(Added(store.Coin(), entry));
    what = std::to_string(amount) + " coins";
  } else {
    amount = entry * 10;
    store.Diamond(Added(store.Diamond(), amount));
    what = std::to_string(amount) + " diamonds";
  }
  store.todayDouble = amount;
  Prefs::SetString(kSingIntime, signin::FormatDateTime(urlTime));
  Prefs::SetInt(kSignIn, index);
  SignInButtonManager();
  if (SmallTools::_instance) SmallTools::_instance->ShowToast("Day " + std::to_string(index + 1) + ": +" + what, 0);
}

int NetQiandao::TodayIndex() const {
  auto stored = StoredIndex();
  if (!stored) return 0;
  return due_ ? (*stored + 1) % kDays : *stored;
}

void NetQiandao::SignInButtonManager() {
  auto stored = StoredIndex();
  for (int i = 0; i < kDays; ++i) {
    Button* cell = signInButton[i].get();
    if (!cell) continue;
    cell->interactable = false;
    Node* mark = cell->node()->childCount() > 1 ? cell->node()->GetChild(1) : nullptr;
    const bool signed_ = stored && i <= *stored;
    if (mark) mark->SetActive(signed_);
    if (signed_) {
      if (Signin) Signin->interactable = false;
      if (DoubleSignin) {
        DoubleSignin->interactable = false;
        if (auto* pulse = DoubleSignin->node()->GetComponent<TweenAnimation>()) pulse->DORewind();
      }
    }
  }
  SetCells();
  if (!stored) return;
  auto time = StoredTime();
  if (time && !DateNext(GetFormatTime(*time))) return;
  // A new day is due: after day 7 the week starts again.
  if (*stored == kDays - 1)
    for (auto& cell : signInButton)
      if (cell && cell->node()->childCount() > 1) cell->node()->GetChild(1)->SetActive(false);
  if (Signin) Signin->interactable = due_;
  if (DoubleSignin) DoubleSignin->interactable = due_ && !isReady && signin::ports.rewardedVideoReady();
}

void NetQiandao::SetCells() {
  const int today = TodayIndex();
  if (hintText) {
    const std::string day = "Day " + std::to_string(today + 1);
    if (due_)
      hintText->text("Today's gift is waiting: " + day);
    else if (urlTime == signin::kMinDateTime)
      hintText->text("Go online to see today's gift.");
    else
      hintText->text("Signed in! Come back tomorrow.");
  }
  for (int i = 0; i < kDays; ++i) {
    Button* cell = signInButton[i].get();
    if (!cell) continue;
    if (auto* image = cell->node()->GetComponent<Image>()) {
      auto& sprite = i == today ? todaySprite[i] : cellSprite[i];
      if (sprite) image->sprite = sprite;
    }
  }
}
