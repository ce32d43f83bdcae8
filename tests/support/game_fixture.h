// Drives the real game headless: "Loading", then "Start" with its catalogue, and taps through the
// automation input path (press and release on a node's centre), like a player.
#pragma once
#include <string>

#include "tests/support/engine_fixture.h"

namespace lumoria_test {

class GameFixture : public EngineFixture {
 protected:
  // A small logical screen keeps the software renderer quick; the layout scales from 1080 x 1920.
  GameFixture() {
    options.screenWidth = 360;
    options.screenHeight = 640;
  }
  void SetUp() override;
  void TearDown() override;

  // The player has signed in today already, so the daily calendar stays shut; set false in the derived
  // constructor to meet the calendar.
  bool signedInToday = true;

  // Opens the app from the loading scene and waits until "Start" has its grids and palette (seconds of
  // game time after the switch).
  void Boot(double settle = 1.2);
  // Quits and opens the app again on the same data folder.
  void Restart();
  // Quits and opens the app again as a new installation: no preferences (but signed in today, when the
  // fixture is) and no save files; then boots as Boot does.
  void Reinstall(double settle = 1.2);
  // Runs automation lines; fails the test with the runner's message on error.
  void Script(const std::string& lines);
  void Tap(const std::string& path);
  void Key(const std::string& name);
  void Wait(double seconds);
  // Runs frames until every web and file request has been delivered (they finish on a worker thread,
  // so on a busy machine they can land after any fixed wait), at most a few seconds of real time.
  void SettleRequests();
  // Event-analytics lines naming this event.
  static int Logged(const std::string& event);
  // A node of the active scene by "/"-joined path; fails the test when missing.
  platform::Node* At(const std::string& path);

 private:
  void SignInToday();
  void StartEngine();
  void ResetGameState();
};

}  // namespace lumoria_test
