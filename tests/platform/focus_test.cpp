// Keyboard focus: the ring, reading order, the arrows' neighbours, modal panels, pressing, paging, and
// the keys a text field or the game keeps for itself.
#include <gtest/gtest.h>

#include "platform/device/input.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Starts each test with a scene holding one Canvas. Keys and taps go in through Input and take
// effect when Frames runs the engine, so a test must let a frame pass before it looks at the
// focus. Buttons made here write their name into clicked, which shows both which were pressed and
// in what order.
class FocusTest : public lumoria_test::EngineFixture {
 protected:
  Node* canvas = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) { canvas = s.CreateRoot("Canvas"); });
    canvas->AddComponent<Canvas>();
  }
  // The callback is shared static state; left in place it would keep the arrows from the focus in
  // later tests.
  void TearDown() override {
    KeyboardFocus::SetArrowsTaken(nullptr);
    EngineFixture::TearDown();
  }
  Node* Panel(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent->AddChild(name);
    n->AddComponent<Image>();
    auto* rt = n->GetComponent<RectTransform>();
    rt->SetSize(size.x, size.y);
    rt->anchoredPosition(pos);
    return n;
  }
  Button* MakeButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size = {150, 150}) {
    auto* b = Panel(parent, name, pos, size)->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicked.push_back(name); });
    return b;
  }
  // A frame runs between press and release, so the engine sees the key go down before it comes up.
  // Shift goes down first and up last, so it is held while the key is.
  void Key(KeyCode k, bool shift = false) {
    if (shift) Input::InjectKey(KeyCode::Shift, true);
    Input::InjectKey(k, true);
    Frames(1);
    Input::InjectKey(k, false);
    if (shift) Input::InjectKey(KeyCode::Shift, false);
    Frames(1);
  }
  // Canvas positions count from the centre with y upwards, the mouse from the top left with y
  // downwards. The centre lies at (540, 960), so {300, 500} becomes (840, 460).
  void Tap(Vec2 canvasPos) {
    const float x = 540 + canvasPos.x, y = 960 - canvasPos.y;
    Input::InjectMouseMove(x, y);
    Input::InjectMouseButton(x, y, true);
    Frames(1);
    Input::InjectMouseButton(x, y, false);
    Frames(1);
  }
  static std::string Focused() {
    Selectable* s = KeyboardFocus::current();
    return s ? s->node()->name() : "";
  }
  Node* Ring() { return scene().Find("FocusRing"); }
  bool RingShown() { return Ring() && Ring()->activeInHierarchy(); }
  // The ring's frame surrounds the node on the screen.
  bool RingAround(const std::string& path) {
    // Strict comparisons on all four sides: a ring of the same size as the control, or one still
    // around another control, gives false. So does a missing frame or node.
    Node* frame = scene().Find("FocusRing/Frame");
    Node* n = scene().Find(path);
    if (!frame || !n) return false;
    Rect f = frame->GetComponent<RectTransform>()->screenRect();
    Rect r = n->GetComponent<RectTransform>()->screenRect();
    return f.x < r.x && f.y < r.y && f.x + f.width > r.x + r.width && f.y + f.height > r.y + r.height;
  }
  std::vector<std::string> clicked;
};

TEST_F(FocusTest, TheRingWaitsForAKeyFollowsTheFocusAndGoesAtATap) {
  // A row of three along the top, one below.
  MakeButton(canvas, "A", {-300, 500});
  // Sorting by height alone would put B, 20 units higher, before A; the order checked below shows
  // that small differences stay within a row.
  MakeButton(canvas, "B", {0, 520});
  MakeButton(canvas, "C", {300, 500});
  MakeButton(canvas, "D", {0, 0});
  Frames(2);
  EXPECT_FALSE(RingShown()) << "no ring before any key";

  Key(KeyCode::Tab);
  EXPECT_TRUE(RingShown());
  EXPECT_EQ(Focused(), "A") << "the first key shows the focus on the first control in reading order";
  EXPECT_TRUE(RingAround("Canvas/A"));
  EXPECT_TRUE(clicked.empty());

  // Reading order: the top row from the left (B sits a little higher, still in A's row), then D.
  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Key(KeyCode::Tab);
    order.push_back(Focused());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"B", "C", "D", "A"})) << "Tab wraps round";
  EXPECT_TRUE(RingAround("Canvas/A"));
  Key(KeyCode::Tab, true);
  EXPECT_EQ(Focused(), "D") << "Shift+Tab goes back";
  EXPECT_TRUE(RingAround("Canvas/D"));

  Tap({300, 500});
  EXPECT_EQ(clicked, (std::vector<std::string>{"C"}));
  EXPECT_FALSE(RingShown()) << "a tap puts the ring away";
  Key(KeyCode::Tab);
  EXPECT_TRUE(RingShown());
  EXPECT_EQ(Focused(), "C") << "the keys go on from what was tapped";
  // Escape is the game's back key, never the focus's.
  Key(KeyCode::Escape);
  EXPECT_EQ(Focused(), "C");
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(FocusTest, ReturnAndSpacePressTheFocusedControlAsATapWould) {
  MakeButton(canvas, "A", {-200, 0});
  // Off lies in A's row and would be next after it, so reaching Toggle below shows that it is
  // skipped.
  Button* off = MakeButton(canvas, "Off", {200, 0});
  off->interactable = false;
  auto* toggle = Panel(canvas, "Toggle", {0, -400}, {150, 150})->AddComponent<Toggle>();
  Frames(2);
  Key(KeyCode::Return);
  EXPECT_TRUE(clicked.empty()) << "the first key only shows the ring";
  EXPECT_EQ(Focused(), "A");
  Key(KeyCode::Return);
  Key(KeyCode::Space);
  EXPECT_EQ(clicked, (std::vector<std::string>{"A", "A"}));
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Toggle") << "a control that cannot be pressed is passed by";
  Key(KeyCode::Space);
  EXPECT_TRUE(toggle->isOn());
  Key(KeyCode::Return);
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(FocusTest, ArrowsGoToTheNearestControlInTheirDirection) {
  // A 3 x 3 grid with a wide bar under it, and one button far up to the right.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      MakeButton(canvas, "R" + std::to_string(row) + "C" + std::to_string(col),
                 {-250.0f + col * 250, 300.0f - row * 250});
  MakeButton(canvas, "Bar", {0, -500}, {800, 120});
  MakeButton(canvas, "Far", {450, 800}, {120, 120});
  Frames(2);
  // Focus sets the start without showing the ring, so the first key after it is spent on showing
  // it and the walk starts at R1C1.
  KeyboardFocus::Focus(scene().Find("Canvas/R1C1")->GetComponent<Selectable>());
  Key(KeyCode::Right);  // shows the ring
  // Each step starts where the last one ended, so the order matters. Far sits to the right of R0C2
  // and is still its neighbour above; from the wide Bar, Up goes to R2C1, straight over its
  // centre. The last step finds nothing to the left and stays at R2C0.
  struct Step {
    KeyCode key;
    const char* to;
  };
  const Step steps[] = {{KeyCode::Right, "R1C2"}, {KeyCode::Up, "R0C2"},  {KeyCode::Up, "Far"},
                        {KeyCode::Down, "R0C2"},  {KeyCode::Left, "R0C1"}, {KeyCode::Down, "R1C1"},
                        {KeyCode::Down, "R2C1"},  {KeyCode::Down, "Bar"},  {KeyCode::Up, "R2C1"},
                        {KeyCode::Left, "R2C0"},  {KeyCode::Left, "R2C0"}};
  for (const Step& s : steps) {
    std::string from = Focused();
    Key(s.key);
    EXPECT_EQ(Focused(), s.to) << "from " << from;
  }
  EXPECT_TRUE(clicked.empty());

  // Held, an arrow walks on at the system's key repeat.
  Input::InjectKey(KeyCode::Right, true);
  Frames(1);
  // The third argument marks a key repeat. The press moves from R2C0 to R2C1 and the repeat goes
  // on to R2C2.
  Input::InjectKey(KeyCode::Right, true, true);
  Frames(1);
  Input::InjectKey(KeyCode::Right, false);
  Frames(1);
  EXPECT_EQ(Focused(), "R2C2");

  // While the game keeps the arrows (an object picked in the room), they leave the focus alone.
  KeyboardFocus::SetArrowsTaken([] { return true; });
  Key(KeyCode::Left);
  EXPECT_EQ(Focused(), "R2C2");
  Key(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Bar") << "Tab still walks";
}

TEST_F(FocusTest, AnOpenPanelKeepsTheFocusAndGivesItBackWhenItCloses) {
  MakeButton(canvas, "Under1", {-200, 600});
  MakeButton(canvas, "Under2", {200, 600});
  // A modal panel: a dim over the whole screen that swallows taps, a card with two buttons.
  Node* modal = canvas->AddChild("Modal");
  modal->AddComponent<RectTransform>()->Stretch();
  modal->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  MakeButton(modal, "Yes", {-150, 0});
  MakeButton(modal, "No", {150, 0});
  modal->SetActive(false);
  Frames(2);
  Key(KeyCode::Tab);
  Key(KeyCode::Tab);
  ASSERT_EQ(Focused(), "Under2");

  modal->SetActive(true);
  Frames(1);
  EXPECT_EQ(Focused(), "Yes") << "the focus moves into the panel that opened over it";
  EXPECT_TRUE(RingAround("Canvas/Modal/Yes"));
  std::vector<std::string> seen;
  // Even rounds press Tab, odd ones Up. Tab goes from Yes to No, Up finds nothing above inside the
  // panel and stays, Tab wraps to Yes, and Up stays again.
  for (int i = 0; i < 4; ++i) {
    Key(i % 2 ? KeyCode::Up : KeyCode::Tab);
    seen.push_back(Focused());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"No", "No", "Yes", "Yes"}))
      << "Tab wraps inside the panel, and nothing under its dim is above it";

  modal->SetActive(false);
  Frames(1);
  EXPECT_EQ(Focused(), "Under2") << "the focus goes back to where it was before the panel";
  EXPECT_TRUE(RingAround("Canvas/Under2"));
}

TEST_F(FocusTest, KeysScrollTheGridToTheFocusAndPageThroughIt) {
  // A 400 x 400 view over a two-column grid of 200 x 200 cells, ten rows.
  Node* view = Panel(canvas, "Scroll", {0, 0}, {400, 400});
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = view->AddChild("Content");
  auto* crt = content->AddComponent<RectTransform>();
  // Anchored and pivoted at the top edge of the view, so anchoredPosition.y is the distance
  // scrolled: 0 shows the first row. Ten rows of 200 make 2000 units, of which 400 show, leaving
  // 1600 to scroll.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->sizeDelta = {0, 0};
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 200};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  scroll->content = crt;
  for (int i = 0; i < 20; ++i) MakeButton(content, "Cell" + std::to_string(i), {0, 0}, {10, 10});
  MakeButton(canvas, "Below", {0, -600});
  Frames(2);
  EXPECT_EQ(KeyboardFocus::Reachable().size(), 21u) << "cells out of sight count: the keys scroll to them";

  // Two columns put Cell2 in row 1 and Cell4 in row 2, at 400 to 600 units from the top. The first
  // Down only shows the ring; the second moves there, and the view of 400 must scroll by 200 to
  // show it whole.
  KeyboardFocus::Focus(scene().Find("Canvas/Scroll/Content/Cell2")->GetComponent<Selectable>());
  Key(KeyCode::Down);
  Key(KeyCode::Down);
  EXPECT_EQ(Focused(), "Cell4") << "the next row, not the button under the view";
  EXPECT_NEAR(crt->anchoredPosition().y, 200, 1) << "scrolled just enough to show it";
  Key(KeyCode::Return);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Cell4"}));

  // The offset goes from 200 to 600. Cell4 stood 200 below the top of the view, and 600 + 200 =
  // 800 is where row 4 starts, the row of Cell8.
  Key(KeyCode::PageDown);
  EXPECT_NEAR(crt->anchoredPosition().y, 600, 1) << "one view's height further";
  EXPECT_EQ(Focused(), "Cell8") << "the cell now where the focused one was";
  // From 600 to 1000, 1400, then 1600 where the content ends instead of 1800.
  for (int i = 0; i < 3; ++i) Key(KeyCode::PageDown);
  EXPECT_NEAR(crt->anchoredPosition().y, 1600, 1) << "no further than the end";
  EXPECT_TRUE(RingAround("Canvas/Scroll/Content/" + Focused()));
  Key(KeyCode::PageUp);
  EXPECT_NEAR(crt->anchoredPosition().y, 1200, 1);
}

TEST_F(FocusTest, WhileAFieldIsTypedIntoTheKeysAreItsOwn) {
  MakeButton(canvas, "A", {-200, 400});
  Node* fieldNode = Panel(canvas, "Field", {0, 0}, {400, 120});
  auto* field = fieldNode->AddComponent<InputField>();
  Node* textNode = fieldNode->AddChild("Text");
  textNode->AddComponent<RectTransform>()->Stretch();
  field->textComponent = textNode->AddComponent<Text>();
  Frames(2);
  // Keyboard focus on a field and typing in it are two states: Focus sets the first, and isFocused
  // reports the second, which begins with Return.
  KeyboardFocus::Focus(field);
  Key(KeyCode::Tab);  // shows the ring
  Key(KeyCode::Return);
  ASSERT_TRUE(field->isFocused()) << "Return starts the typing and does not end it at once";
  for (KeyCode k : {KeyCode::Tab, KeyCode::Up, KeyCode::Space, KeyCode::Left}) Key(k);
  EXPECT_EQ(Focused(), "Field") << "Tab and the arrows do not take the focus away from the text";
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(clicked.empty());
  // Text arrives through InjectText, apart from key presses: the Space above leaves no character,
  // as the text read back is just hi.
  Input::InjectText("hi");
  Frames(1);
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused()) << "Return ends the typing";
  EXPECT_EQ(field->text(), "hi");
  Key(KeyCode::Up);
  EXPECT_EQ(Focused(), "A") << "then the keys walk again";
}

}  // namespace
