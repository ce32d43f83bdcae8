// UI: hit-testing and clicks, canvas groups, buttons, toggles, scroll views, texts, rect conversions.
#include "platform/ui/ui.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/device/input.h"
#include "platform/ui/ui_internal.h"
#include "tests/support/engine_fixture.h"

using namespace platform;

namespace {

// Gives each test a scene with one root Canvas, plus helpers that build nodes under it and drive
// it through injected input. Injection by itself only supplies the event; the tests run Frames
// before they look at the outcome, so the pointer helpers always end with a frame.
class UiTest : public lumoria_test::EngineFixture {
 protected:
  Node* canvas = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) { canvas = s.CreateRoot("Canvas"); });
    canvas->AddComponent<Canvas>();
  }
  // A node with an image of the given size at a canvas position (centre origin, y up).
  Node* Panel(Node* parent, const std::string& name, Vec2 pos, Vec2 size, Color c = {1, 1, 1, 1}) {
    // The RectTransform is never added here: it comes with the Image, so it can only be fetched
    // after that component is in place. Tests that add a Text rely on the same thing.
    Node* n = parent->AddChild(name);
    auto* img = n->AddComponent<Image>();
    img->color = c;
    auto* rt = n->GetComponent<RectTransform>();
    rt->SetSize(size.x, size.y);
    rt->anchoredPosition(pos);
    return n;
  }
  // The listener keeps the raw clicks pointer, so the counter must live as long as the button can
  // still be clicked. The tests use locals that outlast their last tap.
  Button* MakeButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, int* clicks) {
    Node* n = Panel(parent, name, pos, size);
    auto* b = n->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Screen coordinates for the automation path are top-left; the canvas is the 1080 x 1920 screen.
  static Vec2 Screen(Vec2 canvasPos) { return {540 + canvasPos.x, 960 - canvasPos.y}; }
  void Tap(Vec2 canvasPos) {
    // Canvas y points up and screen y points down, so the sign flips: canvas (150, 150) becomes
    // screen (690, 810).
    Vec2 s = Screen(canvasPos);
    Input::InjectMouseMove(s.x, s.y);
    Input::InjectMouseButton(s.x, s.y, true);
    // Press and release get a frame each, so the target goes through a held state in between, as
    // with a real tap.
    Frames(1);
    Input::InjectMouseButton(s.x, s.y, false);
    Frames(1);
  }
  // Moves in equal steps, one per frame, so steps sets the speed: 300 units in 10 steps is 30 a
  // frame. The last step lands exactly on the end point, and the release comes in a frame of its
  // own after it.
  void Drag(Vec2 from, Vec2 to, int steps) {
    Vec2 a = Screen(from), b = Screen(to);
    Input::InjectMouseMove(a.x, a.y);
    Input::InjectMouseButton(a.x, a.y, true);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Input::InjectMouseMove(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      Frames(1);
    }
    Input::InjectMouseButton(b.x, b.y, false);
    Frames(1);
  }
};

TEST_F(UiTest, ClickReachesTheTopmostTargetAndSkipsGroupsThatBlockNothing) {
  int back = 0, front = 0;
  MakeButton(canvas, "Back", {0, 0}, {400, 400}, &back);
  Node* overlay = canvas->AddChild("Overlay");
  // The overlay spans the whole canvas but carries no graphic, so it takes no taps itself; only
  // the button inside it does.
  overlay->AddComponent<RectTransform>()->Stretch();
  auto* group = overlay->AddComponent<CanvasGroup>();
  Button* frontButton = MakeButton(overlay, "Front", {0, 0}, {200, 200}, &front);
  Frames(1);
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0) << "the button underneath gets nothing";
  // Front reaches 100 units from the centre and Back reaches 200, so a point at 150 is over Back
  // alone.
  Tap({150, 150});
  EXPECT_EQ(back, 1) << "outside the front button the back one is topmost";

  // The flag is changed between taps with nothing rebuilt: hit-testing has to read the group's
  // current state.
  group->blocksRaycasts = false;
  Tap({0, 0});
  EXPECT_EQ(front, 1) << "a group that blocks nothing lets the click through";
  EXPECT_EQ(back, 2);

  // Blocking and reacting are separate: with blocksRaycasts on and interactable off, the tap is
  // swallowed, so neither count moves.
  group->blocksRaycasts = true;
  group->interactable = false;
  Tap({0, 0});
  EXPECT_EQ(front, 1) << "a non-interactable group still blocks but does not click";
  EXPECT_EQ(back, 2);

  group->interactable = true;
  // Now the group allows input and the button itself refuses it; either flag alone is enough to
  // stop a click.
  frontButton->interactable = false;
  Tap({0, 0});
  EXPECT_EQ(front, 1);
  // Invoke calls the listeners directly and does not look at interactable, which is still false
  // here.
  frontButton->onClick.Invoke();
  EXPECT_EQ(front, 2) << "code can invoke the handlers";
}

TEST_F(UiTest, AGroupThatIgnoresItsParentsBlocksInsideOneThatLetsThrough) {
  int back = 0, inner = 0;
  MakeButton(canvas, "Back", {0, 0}, {400, 400}, &back);
  Node* outer = canvas->AddChild("Outer");
  outer->AddComponent<RectTransform>()->Stretch();
  // This flag reaches down to every descendant, including the inner group, until that group opts
  // out through ignoreParentGroups.
  outer->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Node* own = outer->AddChild("Own");
  own->AddComponent<RectTransform>()->Stretch();
  // The inner group's own blocksRaycasts stays at its default, which must be to block: once the
  // parents are ignored, it alone decides that Inner takes the tap.
  auto* ownGroup = own->AddComponent<CanvasGroup>();
  MakeButton(own, "Inner", {0, 0}, {200, 200}, &inner);
  Frames(1);
  Tap({0, 0});
  EXPECT_EQ(inner, 0) << "without its own say the inner group follows the outer one";
  EXPECT_EQ(back, 1);
  ownGroup->ignoreParentGroups = true;
  Tap({0, 0});
  EXPECT_EQ(inner, 1) << "a group that ignores its parents blocks on its own";
  EXPECT_EQ(back, 1);
}

TEST_F(UiTest, CanvasesOfOneSortingOrderDrawAndHitInHierarchyOrder) {
  // Made in the opposite order of the hierarchy: creation order must not decide.
  Node* second = nullptr;
  Node* first = nullptr;
  // This load replaces the scene made in SetUp, so its canvas is gone and just the two made here
  // are counted below.
  LoadScene([&](Scene& s) {
    Node* holder = s.CreateRoot("Holder");
    second = holder->AddChild("Second");
    first = holder->AddChild("First");
    // Second was created first and also gets its Canvas first below; only this call puts First
    // ahead, so an order taken from creation would fail the test.
    first->SetAsFirstSibling();
  });
  auto* b = second->AddComponent<Canvas>();
  auto* a = first->AddComponent<Canvas>();
  Frames(1);
  auto order = CanvasesInDrawOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], a) << "the first in the hierarchy draws first";
  EXPECT_EQ(order[1], b);
  // The sorting order is compared before the hierarchy: -1 puts b ahead of a, whose order is
  // untouched, although a is still the earlier sibling.
  b->sortingOrder = -1;
  Frames(1);
  order = CanvasesInDrawOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], b) << "a lower sorting order still draws first";
}

TEST_F(UiTest, PressedLookAndPressThatLeavesTheButton) {
  int clicks = 0;
  Button* b = MakeButton(canvas, "B", {0, 0}, {200, 200}, &clicks);
  Frames(1);
  Vec2 s = Screen({0, 0});
  Input::InjectMouseMove(s.x, s.y);
  Input::InjectMouseButton(s.x, s.y, true);
  Frames(1);
  EXPECT_TRUE(b->pressed());
  // The tint has its full pressed value after a single frame, so the change is immediate and not a
  // fade.
  EXPECT_EQ(b->targetGraphic->tint, b->pressedColor);
  // Released elsewhere: no click.
  Input::InjectMouseMove(s.x + 400, s.y);
  // The move and the release fall in the same frame, 400 units from the centre of a button that
  // reaches only 100. The release must be judged at the new position, not at the one from the
  // previous frame.
  Input::InjectMouseButton(s.x + 400, s.y, false);
  Frames(1);
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(b->targetGraphic->tint, b->normalColor);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, PressedSpriteGivesWayToASpriteSetByTheClick) {
  auto picture = [](const std::string& name) {
    return Sprite::Create(Texture::Create(4, 4), {0, 0, 4, 4}, {0.5f, 0.5f}, 100, name);
  };
  auto normal = picture("bg"), down = picture("pressdown"), locked = picture("lock");
  int clicks = 0;
  Button* b = MakeButton(canvas, "Slot", {0, 0}, {200, 200}, &clicks);
  auto* image = b->node()->GetComponent<Image>();
  image->sprite = normal;
  // The held look replaces image->sprite itself. On release the button has to put the normal
  // sprite back, yet must not overwrite one that a click handler has set in the meantime.
  b->pressedSprite = down;
  b->onClick.AddListener([&] { image->sprite = locked; });
  Frames(1);
  Vec2 s = Screen({0, 0});
  Input::InjectMouseMove(s.x, s.y);
  Input::InjectMouseButton(s.x, s.y, true);
  Frames(1);
  EXPECT_EQ(image->sprite, down) << "shown while held";
  Input::InjectMouseButton(s.x, s.y, false);
  // The second frame would expose a restore that comes late and covers the sprite chosen by the
  // click.
  Frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->sprite, locked) << "the click's own sprite stays";
  Tap({0, 0});
  EXPECT_EQ(image->sprite, locked);
  // Without a change by the click the normal sprite comes back.
  b->onClick.RemoveAllListeners();
  // Removing the listeners also dropped the click counter, so from here on only the sprite is
  // checked.
  image->sprite = normal;
  Tap({0, 0});
  EXPECT_EQ(image->sprite, normal);
}

TEST_F(UiTest, PointerOverUiFollowsBlockingTargets) {
  Node* panel = Panel(canvas, "Panel", {0, 0}, {400, 400});
  Frames(1);
  // Hovers without pressing. The frame after the move lets the UI take in the new position before
  // it is asked.
  auto over = [&](Vec2 canvasPos) {
    Vec2 s = Screen(canvasPos);
    Input::InjectMouseMove(s.x, s.y);
    Frames(1);
    return EventSystem::IsPointerOverGameObject(0);
  };
  EXPECT_TRUE(over({0, 0}));
  EXPECT_FALSE(over({300, 300}));
  panel->GetComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(over({0, 0}));
  // The target is switched on again first, so the group added next is the only thing that can let
  // the pointer through.
  panel->GetComponent<Image>()->raycastTarget = true;
  panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_FALSE(over({0, 0}));
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
  auto* group = canvas->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  // Counts every notification per toggle, whether it turned on or off.
  std::vector<int> changes(3, 0);
  for (int i = 0; i < 3; ++i) {
    // The centres are -300, 0 and 300 with a width of 200, so a tap at the canvas centre can only
    // hit toggle 1.
    Node* n = Panel(canvas, "T" + std::to_string(i), {float(i * 300 - 300), 0}, {200, 200});
    auto* t = n->AddComponent<Toggle>();
    t->onValueChanged.AddListener([&changes, i](bool) { ++changes[i]; });
    t->group(group);
    toggles.push_back(t);
  }
  toggles[0]->isOn(true);
  Frames(1);
  Tap({0, 0});
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  // Two changes: on by code, then off when toggle 1 took over. Joining the group has therefore
  // notified nobody.
  EXPECT_EQ(changes[0], 2);
  EXPECT_EQ(changes[1], 1);
  // Tapping a toggle that is on would turn it off, but the group refuses because allowSwitchOff is
  // not set yet.
  Tap({0, 0});
  EXPECT_TRUE(toggles[1]->isOn()) << "the last one on stays on";
  group->allowSwitchOff = true;
  Tap({0, 0});
  EXPECT_FALSE(toggles[1]->isOn());
  // The value changes without a callback, so the count for toggle 2 stays at zero although it is
  // now on.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes[2], 0);
}

TEST_F(UiTest, ScrollViewClipsItsCellsAndScrolls) {
  // A 400 x 400 view over a two-column grid of 200 x 200 cells, ten rows.
  Node* view = Panel(canvas, "Scroll", {0, 0}, {400, 400}, {0, 0, 0, 1});
  auto* scroll = view->AddComponent<ScrollRect>();
  Node* content = view->AddChild("Content");
  auto* crt = content->AddComponent<RectTransform>();
  // Anchored to the view's top edge with the pivot at the top, the content has y = 0 when scrolled
  // to the top, and y grows by the distance scrolled down the list.
  crt->anchorMin = {0, 1};
  crt->anchorMax = {1, 1};
  crt->pivot = {0.5f, 1};
  // No height is given: the layout has to supply it. Twenty cells in two columns make ten rows of
  // 200, hence the 2000 expected below.
  crt->sizeDelta = {0, 0};
  crt->anchoredPosition({0, 0});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = {200, 200};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  scroll->content = crt;
  std::vector<int> clicks(20, 0);
  for (int i = 0; i < 20; ++i) {
    // The position and the 10 x 10 size passed here do not matter, since the grid places the cells
    // and sizes them to cellSize.
    Node* cell = Panel(content, "Cell" + std::to_string(i), {0, 0}, {10, 10}, {0, 1, 0, 1});
    cell->AddComponent<Button>()->onClick.AddListener([&clicks, i] { ++clicks[i]; });
  }
  Frames(1);
  EXPECT_FLOAT_EQ(crt->rect().height, 2000);
  // One picture taken before any tap; the at helper reads from this copy, so it does not show
  // later scrolling.
  Picture shot = ReadScreen();
  auto at = [&](Vec2 canvasPos) {
    Vec2 s = Screen(canvasPos);
    return shot.GetPixel(int(s.x), int(s.y));
  };
  EXPECT_NEAR(at({-100, 100}).g, 1, 0.02) << "first cell inside the view";
  // The rows go down from y = 200, so the third spans -200 to -400 and its centre is -300, while
  // the view ends at -200. Cells are green and the view black, so the green channel tells them
  // apart.
  EXPECT_NEAR(at({-100, -300}).g, 0, 0.02) << "third row is clipped below the view";
  // A clipped cell cannot be tapped either.
  Tap({-100, -300});
  // Row 2, column 0 in a two-column grid is index 2 * 2 + 0 = 4.
  EXPECT_EQ(clicks[4], 0);
  Tap({-100, 100});
  EXPECT_EQ(clicks[0], 1);

  // Drag up by 300: content follows, no cell gets a click.
  Drag({-100, -100}, {-100, 200}, 10);
  // The content moves one to one with the pointer, 200 - (-100) = 300, and this is read right
  // after the release, before inertia has carried it noticeably further.
  EXPECT_NEAR(crt->anchoredPosition().y, 300, 1);
  for (int c : clicks) EXPECT_LE(c, 1);
  // The drag began at (-100, -100), the centre of cell 2, so that cell did receive the press.
  EXPECT_EQ(clicks[2], 0) << "a drag cancels the press on the cell under it";

  // A fling keeps moving after release and slows down.
  Drag({100, -100}, {100, 0}, 2);
  // The drag before this covers 100 units in only two frames, so the release happens at speed;
  // this is the position from which the glide is measured.
  float released = crt->anchoredPosition().y;
  Frames(10);
  float later = crt->anchoredPosition().y;
  EXPECT_GT(later, released + 10) << "inertia";
  Frames(300);
  // The furthest scroll is the content height less the view height: 2000 - 400 = 1600.
  EXPECT_LE(crt->anchoredPosition().y, 1600 + 0.5f) << "never past the end";
  EXPECT_NEAR(scroll->velocity().y, 0, 1);

  // The wheel scrolls back towards the top, clamped there.
  Vec2 s = Screen({0, 0});
  Input::InjectMouseMove(s.x, s.y);
  // From the far end at 1600, eighty notches reach the top if each moves 20 units or more; any
  // surplus has to be clamped.
  for (int i = 0; i < 80; ++i) {
    Input::InjectWheel(1);
    Frames(1);
  }
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5f);
  // The normalized position runs the other way from the content's y: it is 1 at the top, where y
  // is 0.
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3);
}

TEST_F(UiTest, TypingReachesTheFocusedInputField) {
  Node* n = Panel(canvas, "Input", {0, 0}, {600, 100});
  auto* field = n->AddComponent<InputField>();
  Node* textNode = n->AddChild("Text");
  auto* text = textNode->AddComponent<Text>();
  textNode->GetComponent<RectTransform>()->Stretch();
  // The field does not draw its own string; it copies it into this linked Text, which is why both
  // are compared below.
  field->textComponent = text;
  std::string ended;
  field->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
  Frames(1);
  // Text that arrives without focus is dropped, not queued: after the tap the field holds just
  // what is typed from then on.
  Input::InjectText("ignored");
  Frames(1);
  EXPECT_EQ(field->text(), "") << "no focus, no typing";
  Tap({0, 0});
  EXPECT_TRUE(field->isFocused());
  Input::InjectText("Hi (＝^ω^＝)");
  Frames(1);
  EXPECT_EQ(field->text(), "Hi (＝^ω^＝)");
  EXPECT_EQ(text->text(), "Hi (＝^ω^＝)");
  // The last character is a fullwidth bracket, three bytes in UTF-8. Removing a single byte would
  // leave an invalid string, so the field has to step back over the whole character.
  Input::InjectKey(KeyCode::Backspace, true);
  Frames(1);
  Input::InjectKey(KeyCode::Backspace, false);
  Frames(1);
  EXPECT_EQ(field->text(), "Hi (＝^ω^＝") << "backspace removes one whole character";
  Input::InjectKey(KeyCode::Return, true);
  Frames(1);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, "Hi (＝^ω^＝");
  field->text("set by code");
  EXPECT_EQ(field->text(), "set by code");
  // The limit also applies to text assigned by code: "abcdefg" is cut to its first four
  // characters.
  field->characterLimit = 4;
  field->text("abcdefg");
  EXPECT_EQ(field->text(), "abcd");
}

// The system's text input (an input method, an on-screen keyboard) is on only while a field is typed into.
TEST_F(UiTest, TextInputIsOnOnlyWhileAFieldIsFocused) {
  auto on = [] {
    // SDL is asked only when its video part is running; otherwise our flag is compared with itself
    // and the check passes trivially.
    const bool sdl = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_IsTextInputActive() == SDL_TRUE : Input::textInputOn();
    EXPECT_EQ(sdl, Input::textInputOn()) << "our flag and SDL's agree";
    return Input::textInputOn();
  };
  Node* n = Panel(canvas, "Input", {0, 0}, {600, 100});
  auto* field = n->AddComponent<InputField>();
  Frames(1);
  EXPECT_FALSE(on()) << "off at start";
  Tap({0, 0});
  EXPECT_TRUE(on()) << "a tap on the field";
  // The field reaches 50 units above and below the centre, so y = 700 is empty canvas.
  Tap({0, 700});
  EXPECT_FALSE(on()) << "a tap elsewhere ends the edit";
  field->ActivateInputField();
  // No frame runs before this check: activating a field by code turns text input on at once.
  EXPECT_TRUE(on());
  // A node that goes inactive gets no tap or Return to end the edit, so focus and text input have
  // to be released for it.
  n->SetActive(false);
  Frames(1);
  EXPECT_FALSE(on()) << "the focused field went away";
}

TEST_F(UiTest, MissingGlyphsComeFromTheFallbackFont) {
  std::string dejavu = FontFile("DejaVuSans"), droid = FontFile("DroidSansFallbackFull");
  ASSERT_FALSE(dejavu.empty());
  ASSERT_FALSE(droid.empty());
  // Full-width brackets are not in DejaVu Sans: with fallback they draw exactly as Droid draws them.
  TextBlock a = RenderTextBlock("（＝）", dejavu, 40, 0, TextAnchor::UpperLeft);
  TextBlock b = RenderTextBlock("（＝）", droid, 40, 0, TextAnchor::UpperLeft);
  ASSERT_TRUE(a.texture && b.texture);
  Picture pa = a.texture->ReadPixels(), pb = b.texture->ReadPixels();
  // Equal widths keep the pixel loop inside both pictures. The heights may differ between the
  // fonts, so only the rows they share are compared.
  ASSERT_EQ(pa.width(), pb.width());
  int ink = 0, differ = 0;
  for (int y = 0; y < std::min(pa.height(), pb.height()); ++y)
    for (int x = 0; x < pa.width(); ++x) {
      ink += pa.GetPixel(x, y).a > 0.5f;
      differ += std::abs(pa.GetPixel(x, y).a - pb.GetPixel(x, y).a) > 0.01f;
    }
  // Two blank pictures would also be identical; requiring some ink rules that out.
  EXPECT_GT(ink, 20);
  EXPECT_EQ(differ, 0);
  // Mixed text takes Latin from the primary font and is wider than either part.
  TextBlock face = RenderTextBlock("（*>.<*）", dejavu, 40, 0, TextAnchor::UpperLeft);
  TextBlock latin = RenderTextBlock("*>.<*", dejavu, 40, 0, TextAnchor::UpperLeft);
  // The Droid block holds three fullwidth characters of equal width, so a third of it is one
  // bracket. The mixed text must be the Latin part plus two of those.
  EXPECT_EQ(face.width, latin.width + 2 * (b.width / 3)) << "two brackets of equal width";
}

TEST_F(UiTest, TextWrapsAndAligns) {
  Node* n = canvas->AddChild("Label");
  auto* text = n->AddComponent<Text>();
  text->font = Font::Load(FontFile("DejaVuSans"));
  ASSERT_TRUE(text->font);
  text->fontSize = 40;
  text->color = {1, 1, 1, 1};
  text->alignment = TextAnchor::MiddleRight;
  text->text("wrap these words please");
  n->GetComponent<RectTransform>()->SetSize(300, 300);
  Frames(1);
  Picture shot = ReadScreen();
  // Ink lies only inside the rect, touches its right edge area and spans more than one line.
  int minX = 10000, maxX = -1, minY = 10000, maxY = -1;
  // The 300 x 300 rect covers x 390 to 690 and y 810 to 1110 on screen. The scan goes well beyond
  // it on every side, so ink that spills out is found too.
  for (int y = 700; y < 1220; ++y)
    for (int x = 300; x < 800; ++x)
      if (shot.GetPixel(x, y).r > 0.5f) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // With no ink maxX is still -1 and the other bounds keep their start values, so the checks below
  // would mean nothing; this one has to stop the test first.
  ASSERT_GE(maxX, 0) << "text drew";
  EXPECT_GE(minX, 390);
  EXPECT_LE(maxX, 690);
  EXPECT_GT(maxX, 660) << "right aligned";
  EXPECT_GT(maxY - minY, 70) << "wrapped onto a second line (one line of ink is under 50 pixels)";
  EXPECT_NEAR((minY + maxY) / 2.0, 960, 40) << "middle aligned";
}

// A fitting label keeps inside its rect: it wraps at spaces when it may, then shrinks step by step to
// its floor; a one-line label only shrinks; what is drawn is what was laid out.
TEST_F(UiTest, AFittingTextWrapsThenShrinksInsideItsRect) {
  struct Case {
    const char* name;
    const char* text;
    Vec2 rect;
    // The first two fields below are inputs and expectations mixed: wrap is set on the text, while
    // lines, shrinks and fits are what the layout must report for a font size of 40.
    bool wrap;
    int lines;
    bool shrinks;
    bool fits;
  } cases[] = {
      {"fits as it is", "Shop", {400, 80}, true, 1, false, true},
      {"wraps at a space", "Save your room now", {300, 200}, true, 2, false, true},
      {"one line shrinks", "Save your room now", {300, 80}, false, 1, true, true},
      {"two lines that do not fit shrink", "Tap a room to move in. The heart saves it.", {600, 80}, true, 2, true, true},
      {"a long word shrinks rather than breaks", "Kleiderschrankschublade", {300, 200}, true, 1, true, true},
      {"past the floor it does not fit", "A far too long label for so small a plate", {120, 30}, false, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = canvas->AddChild(c.name);
    auto* text = n->AddComponent<Text>();
    text->font = Font::Load(FontFile("DejaVuSans"));
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;
    text->wrap = c.wrap;
    text->shrinkToFit = true;
    text->text(c.text);
    n->GetComponent<RectTransform>()->SetSize(c.rect.x, c.rect.y);
    Frames(1);
    (void)ReadScreen();
    const TextLayout L = text->LayoutAt(1);
    EXPECT_EQ(L.lines, c.lines);
    // Compares two booleans, so it works both ways: a label that has to shrink must be below 40,
    // and one that fits must stay at 40.
    EXPECT_EQ(L.fontSize < 40, c.shrinks) << L.fontSize;
    EXPECT_EQ(L.fits, c.fits) << L.size.x << " x " << L.size.y;
    // Only a fitting layout is held to the rect. The last case may stick out, because at the floor
    // size the text can shrink no further.
    if (L.fits) {
      EXPECT_LE(L.size.x, c.rect.x + 0.5f);
      EXPECT_LE(L.size.y, c.rect.y + 0.5f);
    }
    EXPECT_GE(L.fontSize, Text::kMinFontFloor - 0.5f) << "never under the floor";
    // The layout kept from drawing is compared with the one asked for directly, so measuring and
    // drawing cannot drift apart.
    const TextLayout drawn = text->lastLayout();
    EXPECT_EQ(drawn.lines, L.lines) << "drawn as laid out";
    EXPECT_EQ(drawn.pixelSize, L.pixelSize) << "drawn as laid out";
    // All cases share one canvas; hiding the label keeps it out of the next case's picture.
    n->SetActive(false);
  }
}

// Lines break between East Asian characters but never inside a kaomoji's fullwidth brackets or before
// closing punctuation.
TEST_F(UiTest, EastAsianTextBreaksBetweenCharactersAndAKaomojiStaysWhole) {
  const std::string font = FontFile("DejaVuSans");
  const std::vector<std::string> chinese = WrapLines("保存你的房间吗？你的改变还没有保存。", font, 40, 300);
  // Eighteen fullwidth characters at size 40 need about 720 pixels, so a width of 300 must break
  // them. With a single line the loop below would prove little.
  ASSERT_GT(chinese.size(), 1u);
  for (const std::string& line : chinese) {
    // rfind with position 0 can match only at the very start, so a result of 0 means the line
    // begins with that mark.
    EXPECT_NE(line.rfind("？", 0), 0u) << "a line starts with closing punctuation";
    EXPECT_NE(line.rfind("。", 0), 0u) << "a line starts with closing punctuation";
  }
  // Narrow enough that the kaomoji would split anywhere it could.
  for (float width : {500.0f, 420.0f, 380.0f}) {
    const std::vector<std::string> lines = WrapLines("Create a ceiling （*>.<*）", font, 40, width);
    bool whole = false;
    // The whole kaomoji must be found inside a single line; if it were split, no line would
    // contain it.
    for (const std::string& line : lines) whole = whole || line.find("（*>.<*）") != std::string::npos;
    EXPECT_TRUE(whole) << "the kaomoji split at width " << width;
  }
}

TEST_F(UiTest, ScreenPointToWorldPointOnARect) {
  Node* square = Panel(canvas, "Square", {100, -200}, {256, 256});
  auto* rt = square->GetComponent<RectTransform>();
  Frames(1);
  Vec3 world;
  // Screen points are bottom-left: canvas (100, -200) is screen (640, 760).
  ASSERT_TRUE(RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, {640, 760}, nullptr, world));
  // World units are a hundredth of canvas units: canvas (100, -200) is world (1, -2).
  EXPECT_NEAR(world.x, 1.0, 1e-3);
  EXPECT_NEAR(world.y, -2.0, 1e-3);
  Vec2 local;
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640 + 28, 760 - 128}, nullptr, local));
  // Local points count from the centre of the 256-unit square, so 128 below it is exactly the
  // bottom edge and still gives a valid result.
  EXPECT_NEAR(local.x, 28, 1e-2);
  EXPECT_NEAR(local.y, -128, 1e-2);
  // Moving a node to that world point puts its anchored position there.
  Node* handle = Panel(square, "Handle", {0, 0}, {10, 10});
  // The world point is the square's own centre and the handle is its child, so the anchored
  // position comes out as zero.
  handle->position(world);
  EXPECT_NEAR(handle->GetComponent<RectTransform>()->anchoredPosition().x, 0, 1e-3);
}

TEST_F(UiTest, SlicedImagesLeaveNoSeamsAtFractionalSizes) {
  auto sprite = lumoria_test::SolidSprite(120, 120, {1, 1, 1, 1});
  // A border of 40 on each side cuts the 120-pixel sprite into nine 40-pixel pieces. Drawn sliced
  // at 800 x 560, the corners keep their size and the seams lie 360 and 240 units from the centre.
  for (float& b : sprite->border) b = 40;
  Node* panel = Panel(canvas, "Card", {0, 0}, {800, 560}, {1, 1, 1, 1});
  auto* image = panel->GetComponent<Image>();
  image->sprite = sprite;
  image->type = Image::Type::Sliced;
  // A card popping in passes through scales and positions that put the seams between pixels.
  for (float scale : {0.97f, 0.913f, 1.0f}) {
    for (float offset : {0.3f, 0.6f, 0.9f}) {
      panel->localScale({scale, scale, 1});
      panel->GetComponent<RectTransform>()->anchoredPosition({offset, offset});
      Frames(1);
      Picture shot = ReadScreen();
      // The scan stops 20 units short of the card's edge, at 380 of 400 and 260 of 280, so a soft
      // outline does not count as a gap, yet it still crosses the seams at 360 and 240. At scale
      // 0.97 that is a reach of 368 against a seam near 349.
      int halfW = int(380 * scale), halfH = int(260 * scale);
      for (int x = 540 - halfW; x <= 540 + halfW; ++x)
        ASSERT_GT(shot.GetPixel(x, 960).r, 0.9f) << "gap at x = " << x << ", scale " << scale;
      // The row above crosses the vertical seams; this column crosses the horizontal ones.
      for (int y = 960 - halfH; y <= 960 + halfH; ++y)
        ASSERT_GT(shot.GetPixel(540, y).r, 0.9f) << "gap at y = " << y << ", scale " << scale;
    }
  }
}

}  // namespace
