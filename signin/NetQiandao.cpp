/*
 * Runs the daily sign-in: it learns the date from the network, decides whether a new day is due
 * and pays that day's gift. Start launches StartUp, which awaits GetTime; when a day is due,
 * NewDay sets due_ and opens the panel, and Pay clears due_ again. The last signed index and its
 * date are kept in Prefs, and SignInButtonManager and SetCells redraw the cards from them, so call
 * these after either has changed. After a failed lookup AskAgain repeats the question through
 * LateAnswer.
 */
#include "signin/NetQiandao.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "shell/screen/SmallTools.h"
#include "shell/ui/PanelFader.h"
#include "data/DataManager.h"
#include "platform/io/http_date.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/io/ntp.h"
#include "platform/io/prefs.h"
#include "platform/io/settings.h"
#include "platform/io/web.h"
#include "platform/ui/translated.h"
#include "shell/screen/SmallTools.h"
#include "signin/Ports.h"
#include "signin/QiandaoRegister.h"

using namespace platform;
using signin::DateTime;

NetQiandao* NetQiandao::_instance = nullptr;

namespace {

// The wait between two looks at whether a rewarded video has loaded.
constexpr float kVideoPollSeconds = 3.0f;

}  // namespace

// Clears the shared pointer only if it still points here, so a newer calendar that has taken it
// over stays registered.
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

// NewDay comes before SignInButtonManager because that reads due_ to decide whether the buttons
// are live. settled_ is set last, so AskAgain does nothing while the first lookup or the wait for
// a dialog is still going on.
Routine NetQiandao::StartUp() {
  co_await StartCoroutine(GetTime());
  if (NewDayDue()) {
    // A slow answer may find a dialog open (an offer, the shop): the calendar waits its turn rather
    // than open beneath it, where the back key would close it unseen.
    WaitUntil clear{[] { return PanelFader::ModalShown() <= 0; }};
    co_await clear;
    NewDay();
  }
  SignInButtonManager();
  settled_ = true;
}

// Leaves its result in urlTime and lookup_. Without an answer urlTime stays at kMinDateTime, the
// mark by which VideoCountDay knows to use the device's clock.
Routine NetQiandao::GetTime() {
  urlTime = signin::kMinDateTime;
  lookup_ = TimeLookup::Asking;
  // Shows the "checking" hint while the request is under way.
  SetCells();
  std::optional<std::int64_t> millis;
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
  WebLimits limits;
  limits.timeoutSeconds = kTimeoutSeconds;
  limits.maxBytes = kTimeReplyLimit;
  auto page = WebRequest::Get(source, limits);
  co_await page;
  millis = platform::ParseHttpDate(page->dateHeader());
  if (millis && signin::PlausibleMillis(*millis)) {
    Log() << "the page's server says it is " << page->dateHeader();
  } else {
    // Drops a date that parsed but isn't plausible, so the lookup counts as failed below.
    millis.reset();
    Log() << "the page's server gave no usable Date (\"" << page->dateHeader()
          << "\"); going on without network time";
  }
#else
  std::string host = Settings::Text("timeServiceHost");
  while (!host.empty() && host.back() == '/') host.pop_back();
  // A search from position 0 backwards can match only at the start, so this tests the prefix.
  if (host.rfind("http://", 0) == 0 || host.rfind("https://", 0) == 0) {
    WebLimits limits;
    limits.timeoutSeconds = kTimeoutSeconds;
    limits.connectTimeoutSeconds = kConnectSeconds;
    limits.maxBytes = kTimeReplyLimit;
    auto request = WebRequest::Get(host + kTimePath + "?" + kTimeQuery, limits);
    co_await request;
    millis = signin::ParseTimeReply(request->text());
    if (!millis && !request->text().empty())
      Log() << "the time service's reply is not a time; asking the time servers";
  } else if (!host.empty()) {
    LogWarning() << "the time service " << host << " is not an http address; asking the time servers";
  }
  // Reached with no time when the host is empty, isn't an http address, or gave no usable reply;
  // the time servers are the second source.
  if (!millis) {
    std::vector<std::string> servers = Settings::TextList("timeServers");
    if (!servers.empty()) {
      auto query = NtpQuery::Start(std::move(servers));
      co_await query;
      const NtpQuery::Result result = query->result();
      // The same sanity as the time service's: a clock set decades off is no answer either.
      if (result.millis && signin::PlausibleMillis(*result.millis)) {
        millis = result.millis;
      } else if (!result.error.empty()) {
        Log() << "no network time: " << result.error;
      }
    }
  }
#endif
  if (millis) urlTime = signin::LocalTimeOf(*millis);
  lookup_ = millis ? TimeLookup::Answered : TimeLookup::Failed;
  SetCells();
}

void NetQiandao::AskAgain() {
  // Only after a lookup that really failed, and never two at once.
  if (!settled_ || lookup_ != TimeLookup::Failed) return;
  StartCoroutine(LateAnswer());
}

// If this lookup fails too, lookup_ is Failed again and AskAgain may try once more. A day already
// on offer isn't announced twice: NewDay would open the panel again and start a second WatchVideo.
Routine NetQiandao::LateAnswer() {
  co_await StartCoroutine(GetTime());
  if (lookup_ != TimeLookup::Answered) co_return;
  // The start-up's test, now that the day is known.
  if (!due_ && NewDayDue()) NewDay();
  SignInButtonManager();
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

// The index counts from 0, and at() throws for one outside the table.
int NetQiandao::Award(int index) {
  return coinAward.at(static_cast<std::size_t>(index));
}

// Table entries up to 10 are diamonds in tens and larger ones are coins as they stand: 5 pays 50
// diamonds, 20 pays 20 coins. Pay and the day cards apply the same rule, so change them together.
int NetQiandao::Paid(int index) {
  const int entry = Award(index);
  return entry > 10 ? entry : entry * 10;
}

// The index, from 0, of the last day signed; empty when there is none.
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

// A player with no stored index is due at once, even when no network time came.
bool NetQiandao::NewDayDue() const {
  if (!StoredIndex()) return true;
  auto stored = StoredTime();
  // An unreadable date cannot prove today was signed.
  return !stored || DateNext(GetFormatTime(*stored));
}

void NetQiandao::NewDay() {
  // Set before WatchVideo starts, which enables the bonus button only while a day is due.
  due_ = true;
  if (Signin) Signin->interactable = true;
  if (qianDao) qianDao->DOPlayForward();
  if (QiandaoRegister::_instance) QiandaoRegister::_instance->QD();
  RestartVideoCount();
  StartCoroutine(WatchVideo());
}

// The day as text, such as 2024-03-05, used as a key to tell whether the video count belongs to
// today. It is only compared for equality.
std::string NetQiandao::VideoCountDay() const {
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
  return day;
}

// Adds the count to the caller's batch without committing, so Pay can store it along with the
// award. A count from today is carried over; one from another day, or none, becomes 0.
void NetQiandao::VideoCount(PrefsBatch& batch) const {
  const std::string day = VideoCountDay();
  const bool counting = Prefs::HasKey(DataManager::NewDay) && Prefs::GetString(kVideoCountDay) == day;
  batch.SetInt(DataManager::NewDay, counting ? Prefs::GetInt(DataManager::NewDay, 0) : 0);
  batch.SetString(kVideoCountDay, day);
}

void NetQiandao::RestartVideoCount() {
  const std::string day = VideoCountDay();
  // Nothing to write when the count already belongs to today.
  if (Prefs::HasKey(DataManager::NewDay) && Prefs::GetString(kVideoCountDay) == day) return;
  PrefsBatch batch;
  VideoCount(batch);
  Prefs::Commit(batch);
}

// Polls until a video is ready, then ends. If the day was signed in the meantime, it ends without
// touching the button.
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

// Pays the day's ordinary gift, the same amount as ToSignIn; the video's bonus isn't added here.
// With no video ready the tap does nothing and the day stays due.
void NetQiandao::ToSignInDouble() {
  if (!signin::ports.rewardedVideoReady()) return;
  Pay(true);
}

void NetQiandao::Pay(bool fromDouble) {
  // One award a day, whichever button, however often it is tapped.
  if (!due_) return;
  // Cleared before anything is paid, so a second tap stops at the test above; a failed store sets
  // it back.
  due_ = false;
  if (!fromDouble) isReady = true;
  auto stored = StoredIndex();
  // The first sign-in is index 0, and the week wraps: after a stored 6, (6 + 1) % 7 gives 0, day 1
  // again.
  const int index = stored ? (*stored + 1) % kDays : 0;
  DataManager& store = DataManager::Instance();
  const int entry = Award(index);
  const bool coins = entry > 10;
  const int amount = coins ? entry : entry * 10;
  const CoinType type = coins ? CoinType::Gold : CoinType::Diamond;
  // Worked out in a local, so the store's balance is untouched if the commit fails.
  const int balance = DataManager::SaturatingAdd(store.Balance(type), amount);
  // The award, the day it pays and the day's video count land together or not at all: a kill anywhere
  // in between neither pays the day twice nor loses it.
  PrefsBatch pay;
  pay.SetString(DataManager::BalanceKey(type), DataManager::StoredBalance(balance));
  pay.SetString(kSingIntime, signin::FormatDateTime(urlTime));
  pay.SetInt(kSignIn, index);
  VideoCount(pay);
  if (!Prefs::Commit(pay)) {
    LogError() << "the sign-in of day " << index + 1 << " could not be stored; it is offered again";
    due_ = true;
    if (!fromDouble) isReady = false;
    if (SmallTools::_instance) SmallTools::_instance->ShowToast(N_("Today's gift could not be saved. Try again."), 0);
    return;
  }
  // The store hears of the new balance only once it is on disk. SignInButtonManager follows, as it
  // reads the index and date just committed.
  store.todayDouble = amount;
  store.BalanceCommitted(type, balance);
  SignInButtonManager();
  const std::string said =
      i18n::Fill(coins ? i18n::TrN("Day {day}: +{n} coin", "Day {day}: +{n} coins", amount)
                       : i18n::TrN("Day {day}: +{n} diamond", "Day {day}: +{n} diamonds", amount),
                 {{"day", std::to_string(index + 1)}, {"n", std::to_string(amount)}});
  if (SmallTools::_instance) SmallTools::_instance->ShowToast(said, 0);
}

std::string NetQiandao::CoinsText(int coins) {
  return i18n::Fill(i18n::TrN("+{n} coin", "+{n} coins", coins), {{"n", std::to_string(coins)}});
}

// The day to highlight: with index 2 stored it is 3 while a gift is due and 2 once it is signed.
int NetQiandao::TodayIndex() const {
  auto stored = StoredIndex();
  if (!stored) return 0;
  return due_ ? (*stored + 1) % kDays : *stored;
}

// Works in two passes: the loop marks the signed days and turns both buttons off, then the end
// turns them on again if a new day is due.
void NetQiandao::SignInButtonManager() {
  auto stored = StoredIndex();
  for (int i = 0; i < kDays; ++i) {
    Button* cell = signInButton[i].get();
    if (!cell) continue;
    cell->interactable = false;
    // Child 1 is the check mark that DayCell builds after the content; keep that order.
    Node* mark = cell->node()->childCount() > 1 ? cell->node()->GetChild(1) : nullptr;
    // A stored index of 2 marks cells 0, 1 and 2.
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
  // Nobody has signed yet, so the loop disabled nothing and the buttons stay as NewDay left them.
  if (!stored) return;
  auto time = StoredTime();
  // An unreadable date goes on as a new day, as in NewDayDue.
  if (time && !DateNext(GetFormatTime(*time))) return;
  // A new day is due: after day 7 the week starts again.
  if (*stored == kDays - 1)
    for (auto& cell : signInButton)
      if (cell && cell->node()->childCount() > 1) cell->node()->GetChild(1)->SetActive(false);
  if (Signin) Signin->interactable = due_;
  if (DoubleSignin) DoubleSignin->interactable = due_ && !isReady && signin::ports.rewardedVideoReady();
}

// Redraws the hint, the bonus text and the card pictures; the marks and buttons belong to
// SignInButtonManager. due_ is tested first, so a waiting gift is announced even when the lookup
// failed.
void NetQiandao::SetCells() {
  const int today = TodayIndex();
  if (hintText) {
    const std::string day = std::to_string(today + 1);
    if (due_)
      ShowComposed(hintText.get(), [day] { return i18n::Fill(i18n::Tr("Today's gift is waiting: Day {day}"), {{"day", day}}); });
    else if (lookup_ == TimeLookup::Asking)
      ShowTranslated(hintText.get(), "Checking today's date…");
    else if (lookup_ == TimeLookup::Failed)
      ShowTranslated(hintText.get(), "Go online to see today's gift.");
    else
      ShowTranslated(hintText.get(), "Signed in! Come back tomorrow.");
  }
  // The number is captured by value, so the wording doesn't depend on this object later.
  if (doubleText) ShowComposed(doubleText.get(), [coins = DoubleCoins(today)] { return CoinsText(coins); });
  for (int i = 0; i < kDays; ++i) {
    Button* cell = signInButton[i].get();
    if (!cell) continue;
    if (auto* image = cell->node()->GetComponent<Image>()) {
      auto& sprite = i == today ? todaySprite[i] : cellSprite[i];
      // A cell without a sprite for its state keeps the picture it has.
      if (sprite) image->sprite = sprite;
    }
  }
}
