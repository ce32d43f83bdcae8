// The automation interface: script commands in-process, the scene dump, and a script through the binary.
#include "platform/host/automation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/capture.h"
#include "platform/io/files.h"
#include "platform/device/input.h"
#include "platform/ui/physics.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

using namespace platform;
using json = nlohmann::json;

namespace {

// Counts the three drag callbacks and sums the movement, so a test can check both how often a
// gesture reported and how far it went. Inheriting the handler interfaces beside Component is what
// lets the pad take drag events.
struct DragLog : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  int begins = 0, drags = 0, ends = 0;
  Vec2 total;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  void OnDrag(PointerEventData& e) override {
    ++drags;
    total.x += e.delta.x;
    total.y += e.delta.y;
  }
  void OnEndDrag(PointerEventData&) override { ++ends; }
  // Adds the count to this component's entry in the scene dump, the way a game component would add
  // its own fields.
  void DumpFields(FieldWriter& w) const override { w.Number("drags", drags); }
};

// Runs automation scripts against a small scene built afresh for each test: a canvas with a
// button, a drag pad and an input field, plus a plain World node with an inactive child. SetUp
// keeps pointers to the parts that react, and the tests drive them through Run, then look at the
// counters, the text, the dump or the picture. Exact screen positions in the scripts follow from
// the sizes and anchors set here, so changing either means changing both.
class AutomationTest : public lumoria_test::EngineFixture {
 protected:
  int clicks = 0;
  Node* canvas = nullptr;
  DragLog* drag = nullptr;
  InputField* field = nullptr;
  // The base fixture is set up first, before LoadScene is used. The canvas pointer is filled
  // inside the LoadScene callback and used after it.
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) {
      canvas = s.CreateRoot("Canvas");
      Node* world = s.CreateRoot("World");
      // Inactive on purpose: the dump must still list the node, with active false.
      world->AddChild("Hidden")->SetActive(false);
    });
    canvas->AddComponent<Canvas>();
    Node* button = canvas->AddChild("Button");
    button->AddComponent<Image>();
    button->GetComponent<RectTransform>()->SetSize(200, 100);
    // Anchored positions count from the canvas centre with y up, while scripts count from the top
    // left with y down. On the 1080 by 1920 screen the centre is (540, 960), so the button's
    // centre lands at (240, 460) and its 200 by 100 rectangle starts at (140, 410).
    button->GetComponent<RectTransform>()->anchoredPosition({-300, 500});
    button->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
    Node* pad = canvas->AddChild("Pad");
    pad->AddComponent<Image>()->color = {0, 1, 0, 1};
    // Stays in the middle of the screen, covering x 340 to 740 and y 760 to 1160, so the scripted
    // drag from (440, 860) to (640, 1060) begins and ends on it.
    pad->GetComponent<RectTransform>()->SetSize(400, 400);
    drag = pad->AddComponent<DragLog>();
    Node* input = canvas->AddChild("Input");
    input->AddComponent<Image>();
    input->GetComponent<RectTransform>()->SetSize(400, 80);
    // Puts the field's centre at (540, 1560) on the screen, well below the pad's lower edge at
    // 1160.
    input->GetComponent<RectTransform>()->anchoredPosition({0, -600});
    field = input->AddComponent<InputField>();
  }
  // Runs the script under the name test.script, which is the prefix the error messages carry. A
  // result other than want is recorded as a failure but does not stop the test; the error text
  // comes back for closer checks.
  std::string Run(const std::string& script, int want) {
    std::string error;
    EXPECT_EQ(RunAutomationText(script, "test.script", &error), want) << error;
    return error;
  }
};

// Plays one script through every kind of input, then checks the effects in the scene, in the JSON
// dump and in the screenshot.
TEST_F(AutomationTest, TapDragTypeDumpAndShoot) {
  std::string dump = dataDir + "/scene.json", shot = dataDir + "/screen.png";
  Run("# comment and blank lines are skipped\n\n"
      "frames 2\n"
      "tap Canvas/Button\n"
      "tap-at 240 460\n"
      "drag 440 860 640 1060 10\n"
      "tap Canvas/Input\n"
      "text hello there\n"
      "key Backspace\n"
      "wait 0.5\n"
      "dump " +
          dump +
          "\n"
          "shot " +
          shot + "\n",
      0);
  EXPECT_EQ(clicks, 2) << "tap by path and tap at the button's centre";
  // Ten frames of movement are still one gesture, with a single begin and a single end.
  EXPECT_EQ(drag->begins, 1);
  EXPECT_EQ(drag->ends, 1);
  // The deltas must add up to the whole path, 640 - 440 = 200, however it is split over the
  // frames.
  EXPECT_NEAR(drag->total.x, 200, 0.5);
  EXPECT_NEAR(drag->total.y, -200, 0.5) << "down the screen is negative y";
  // The text command takes the rest of its line, space included, and Backspace then removes the
  // last letter.
  EXPECT_EQ(field->text(), "hello ther");

  auto doc = json::parse(*Files::Read(dump));
  EXPECT_EQ(doc["screen"], json::array({1080, 1920}));
  // Game time runs at 60 frames a second, so the wait of 0.5 alone takes 30 frames; the other
  // commands push the count above that.
  EXPECT_GT(doc["frame"].get<long>(), 30);
  EXPECT_GT(doc["time"].get<double>(), 0.5);
  std::map<std::string, json> byPath;
  for (auto& n : doc["nodes"]) byPath[n["path"]] = n;
  // Stops here if the node is absent, because operator[] on the map would quietly insert a null
  // entry.
  ASSERT_TRUE(byPath.count("Canvas/Button"));
  json b = byPath["Canvas/Button"];
  EXPECT_EQ(b["name"], "Button");
  EXPECT_EQ(b["siblingIndex"], 0);
  EXPECT_EQ(b["activeInHierarchy"], true);
  EXPECT_EQ(b["screenRect"], json::array({140, 410, 200, 100}));
  std::vector<std::string> types;
  for (auto& c : b["components"]) types.push_back(c["type"]);
  // RectTransform was never added by hand: it came with the Image, ahead of the Button. That is
  // why the component looked at below has index 2.
  EXPECT_EQ(types, (std::vector<std::string>{"Image", "RectTransform", "Button"}))
      << "in the order they were added";
  EXPECT_EQ(b["components"][2]["interactable"], true);
  EXPECT_TRUE(b["components"][0]["sprite"].is_null()) << "an image without a sprite";
  EXPECT_EQ(byPath["Canvas/Pad"]["components"][2]["type"], "DragLog")
      << "game components by their class name";
  EXPECT_EQ(byPath["Canvas/Input"]["components"][2]["text"], "hello ther");
  EXPECT_EQ(byPath["World/Hidden"]["active"], false);
  // World was given no component, so it has no rectangle to report.
  EXPECT_TRUE(byPath["World"]["screenRect"].is_null());
  // Hierarchy order: a node's children follow it.
  std::vector<std::string> paths;
  for (auto& n : doc["nodes"]) paths.push_back(n["path"]);
  EXPECT_EQ(paths.front(), "Canvas");
  EXPECT_EQ(paths.back(), "World/Hidden");

  Picture pic = Picture::Load(shot);
  ASSERT_EQ(pic.width(), 1080);
  // The exact middle of the screen, which the pad covers.
  EXPECT_NEAR(pic.GetPixel(540, 960).g, 1, 0.01) << "the pad in the shot";
}

// The byte C3 opens a two-byte UTF-8 character that never follows. JSON must be valid UTF-8, so
// the dump has to substitute U+FFFD (EF BF BD); with the raw byte in the file, the parse below
// would throw.
TEST_F(AutomationTest, DumpKeepsGoingPastTextCutInsideACharacter) {
  // Code that shortens a text by bytes can leave half a character at its end.
  field->text("caf\xC3");
  std::string dump = dataDir + "/scene.json";
  Run("frames 1\ndump " + dump + "\n", 0);
  auto doc = json::parse(*Files::Read(dump));
  std::string text;
  for (auto& n : doc["nodes"])
    if (n["path"] == "Canvas/Input") text = n["components"][2]["text"];
  EXPECT_EQ(text, "caf\xEF\xBF\xBD") << "the broken byte shows as the replacement character";
}

TEST_F(AutomationTest, FailingCommandsStopWithTheLineNamed) {
  // The message is only the start of the expected error, so a system reason may follow it. The
  // hour limit is 3600 * 60 = 216000 frames, which makes 216001 the first count refused.
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\ntap Canvas/Nope\nframes 1\n", "test.script:2: no node at path Canvas/Nope"},
      {"frames x\n", "test.script:1: not a number: x"},
      {"tap-at 10\n", "test.script:1: tap-at takes 2 arguments, got 1"},
      {"frames 1\n\nfly away\n", "test.script:3: unknown command fly"},
      {"key Hyper\n", "test.script:1: unknown key Hyper"},
      {"focus maybe\n", "test.script:1: focus takes lost or gained"},
      {"dump /nonexistent-dir/x/y.json\n", "test.script:1: cannot write"},
      // Nothing runs past an hour of game time.
      {"wait 1e9\n", "test.script:1: a wait of 1e9 seconds is more than an hour of game time"},
      {"frames 1\nwait 3600.5\n", "test.script:2: a wait of 3600.5 seconds is more than an hour"},
      {"frames 99999999\n", "test.script:1: 99999999 frames is more than an hour of game time"},
      {"frames 216001\n", "test.script:1: 216001 frames is more than an hour"},
      {"drag 0 0 10 10 99999999\n", "test.script:1: 99999999 frames is more than an hour"},
      // Lines of other blanks (form feeds, vertical tabs) are empty lines, and still counted.
      {"frames 1\n\v\f \n\t\v# note\nfly\n", "test.script:4: unknown command fly"},
  };
  for (auto& c : cases) {
    std::string error = Run(c.script, 1);
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
  // Read after the failing cases, since their leading frames commands have already advanced the
  // counter.
  long before = Time::frameCount();
  Run("frames 3\nquit\nframes 100\n", 0);
  EXPECT_EQ(Time::frameCount(), before + 3) << "quit ends the script";
}

TEST_F(AutomationTest, DumpAndShotWriteOnlyWhereNothingOrAPlainFileIs) {
  namespace fs = std::filesystem;
  const std::string kept = dataDir + "/kept.txt";
  std::ofstream(kept) << "precious";
  fs::create_symlink(kept, dataDir + "/to-file");
  fs::create_symlink("/dev/null", dataDir + "/to-device");
  // Opening a FIFO for writing normally blocks until a reader appears, so a dump that merely
  // opened its target would hang here.
  ASSERT_EQ(::mkfifo((dataDir + "/fifo").c_str(), 0644), 0);
  std::vector<std::string> refused = {dataDir + "/to-file", dataDir + "/to-device", dataDir + "/fifo",
                                      dataDir};
  // A device node of our own (the null device's numbers) where the system lets us make one.
  if (::mknod((dataDir + "/device").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0)
    refused.push_back(dataDir + "/device");
  for (const std::string& target : refused) {
    // symlink_status looks at the link itself rather than its target, so a link swapped for a
    // plain file shows up as a changed type.
    fs::file_status before = fs::symlink_status(target);
    for (const char* command : {"dump ", "shot "}) {
      std::string error = Run(command + target + "\n", 1);
      EXPECT_EQ(error.rfind("test.script:1: cannot write " + target + ": ", 0), 0u) << error;
      EXPECT_EQ(fs::symlink_status(target).type(), before.type()) << target << " was replaced";
    }
  }
  // The refused link pointed at this file, so its content shows that nothing was written through
  // the link.
  EXPECT_EQ(*Files::Read(kept), "precious");
  // A plain file is replaced, and a new one made.
  Run("dump " + kept + "\nshot " + dataDir + "/new.png\n", 0);
  EXPECT_TRUE(json::parse(*Files::Read(kept)).contains("nodes"));
  EXPECT_EQ(Picture::Load(dataDir + "/new.png").width(), 1080);
}

TEST_F(AutomationTest, ScriptThroughTheRealBinary) {
  namespace fs = std::filesystem;
  std::string script = dataDir + "/run.script", dump = dataDir + "/dump.json", shot = dataDir + "/shot.png";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the binary reads it.
  std::ofstream(script) << "frames 5\ntap-at 540 960\ndrag 300 1000 700 1000 8\ndump " << dump << "\nshot "
                        << shot << "\nquit\n";
  std::string cmd = std::string(LUMORIA_BINARY) + " --settings " LUMORIA_OFFLINE_SETTINGS " --headless --script " + script + " --data-dir " +
                    dataDir + "/bin-data --pictures-dir " + dataDir + "/bin-pictures 2>" + dataDir +
                    "/stderr.txt";
  int rc = std::system(cmd.c_str());
  // The exit status has a meaning only if the process ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 0) << Files::Read(dataDir + "/stderr.txt").value_or("");
  ASSERT_TRUE(fs::exists(dump));
  auto doc = json::parse(*Files::Read(dump));
  EXPECT_EQ(doc["screen"], json::array({1080, 1920}));
  EXPECT_GE(doc["frame"].get<long>(), 5);
  EXPECT_FALSE(doc["nodes"].empty());
  for (auto& n : doc["nodes"]) {
    ASSERT_TRUE(n.contains("components"));
    for (const char* key : {"path", "name", "active", "activeInHierarchy", "siblingIndex", "localPosition",
                            "position", "localScale", "rotation", "screenRect"})
      EXPECT_TRUE(n.contains(key)) << key;
  }
  EXPECT_EQ(Picture::Load(shot).width(), 1080);

  // A bad line fails the run with exit 1 and names the line.
  std::ofstream(script) << "frames 1\ntap No/Such/Node\n";
  // The same command reads the rewritten script, and its redirect truncates stderr.txt, so the
  // message found below belongs to this run.
  rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 1);
  EXPECT_NE(Files::Read(dataDir + "/stderr.txt").value_or("").find("run.script:2"), std::string::npos);
}

}  // namespace
