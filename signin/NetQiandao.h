// The seven-day sign-in calendar on network time: asks the time service for today at start-up, opens
// itself on the first launch of a new day, and pays the day's coins or diamonds once.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/MyTime.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"
#include "platform/io/prefs.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "signin/SignInTime.h"

class NetQiandao : public platform::Component {
 public:
  static NetQiandao* _instance;

  // Preferences keys: the index (0..6) of the last day signed, and the time of that sign-in.
  static constexpr const char* kSignIn = "SignIn";
  static constexpr const char* kSingIntime = "SingIntime";
  // The day ("2026-12-24") the rewarded-video count last restarted: once a day, however often the
  // calendar opens itself before the player signs in.
  static constexpr const char* kVideoCountDay = "NewDayDate";
  // The device's clock in milliseconds since 1970, for the video count's day while the time service
  // gives no answer; tests set their own.
  static inline std::function<std::int64_t()> deviceMillis;
  // The time service's path and query, after the host of the setting "timeServiceHost".
  static constexpr const char* kTimePath = "/cgi-bin/gts/time5a.pr";
  static constexpr const char* kTimeQuery = "a=2";
  static constexpr float kTimeoutSeconds = 10.0f;
  static constexpr float kConnectSeconds = 3.0f;
  // A time reply is a few characters; anything longer is not one, and is not kept.
  static constexpr std::size_t kTimeReplyLimit = 4096;
  static constexpr int kDays = 7;

  // The day cells, day 1 to day 7 (display only); child 1 of each is its signed mark.
  std::array<platform::Ref<platform::Button>, kDays> signInButton;
  platform::Ref<platform::Button> Signin;
  // Its node carries a pulse tween, paused once the day is signed.
  platform::Ref<platform::Button> DoubleSignin;
  // Opens the calendar panel when played forward.
  platform::Ref<platform::TweenAnimation> qianDao;
  // A line under the cards saying what today holds (scene).
  platform::Ref<platform::Text> hintText;
  // The double button's label: the coins its video pays on today's gift.
  platform::Ref<platform::Text> doubleText;
  // Each day cell's picture, plain and as today's (scene).
  std::array<std::shared_ptr<platform::Sprite>, kDays> cellSprite, todaySprite;
  // Now, from the time service; kMinDateTime when it gave no answer.
  signin::DateTime urlTime = signin::kMinDateTime;

  ~NetQiandao() override;
  void Awake() override;
  void Start() override;

  // Fetches the network time into urlTime: the time service of "timeServiceHost" first when it is set,
  // then the NTP servers of "timeServers" in order (never longer than their timeouts).
  platform::Routine GetTime();
  // Where the last lookup of today stands: under way, answered, or failed (nothing answered).
  enum class TimeLookup { Asking, Answered, Failed };
  TimeLookup lookup() const { return lookup_; }
  // Asks for today again when the last lookup failed (the calendar opened by hand); an answer brings
  // the day's gift if it is due.
  void AskAgain();
  // The sign-in button: pays the day's award, at most once a day.
  void ToSignIn();
  // The double button: the same award, only while a rewarded video is ready; its video pays the extra.
  void ToSignInDouble();
  // Brings the day marks and the two buttons in line with the stored state.
  void SignInButtonManager();
  // True when before lies on an earlier day than urlTime, each of year, month and day compared alone.
  bool DateNext(const MyTime& beForTime) const;
  static MyTime GetFormatTime(const signin::DateTime& time);

  // Award table entry of a day index: above 10 it is coins, otherwise ten times it in diamonds.
  static int Award(int index);
  // What a day pays, in its own unit (coins above an entry of 10, else diamonds), and the coins the
  // double video adds to it (three times that amount).
  static int Paid(int index);
  static int DoubleCoins(int index) { return Paid(index) * 3; }
  // "+30 coins", in the player's language.
  static std::string CoinsText(int coins);
  // The stored day index, or none when never signed in (or the entry is damaged).
  static std::optional<int> StoredIndex();
  // The stored sign-in time, or none when never signed in (or the entry cannot be read).
  static std::optional<signin::DateTime> StoredTime();

  // Start-up has the time and the buttons are set.
  bool settled() const { return settled_; }
  // Today's award has not been paid yet.
  bool signInDue() const { return due_; }
  // The day cell that is today's: the one to sign, or the one signed today.
  int TodayIndex() const;

 private:
  platform::Routine StartUp();
  platform::Routine WatchVideo();
  platform::Routine LateAnswer();
  std::string VideoCountDay() const;
  // The video count as it stands for today (restarted on a new day), as writes for batch.
  void VideoCount(platform::PrefsBatch& batch) const;
  void NewDay();
  bool NewDayDue() const;
  void RestartVideoCount();
  void Pay(bool fromDouble);
  void SetCells();

  static constexpr std::array<int, kDays> coinAward{20, 1, 20, 2, 20, 20, 10};
  // Signed with the sign-in button during this run.
  bool isReady = false;
  bool due_ = false;
  bool settled_ = false;
  TimeLookup lookup_ = TimeLookup::Asking;
};
