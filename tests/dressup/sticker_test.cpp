// The text sticker: style buttons show it, the player types into it, drags, scales and turns it with its
// frame, and its delete corner hides it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/FontItem.h"
#include "dressup/TextSticker.h"
#include "platform/device/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_internal.h"
#include "room/RoomPlacer.h"
#include "room/RoomScreen.h"
#include "shell/pieces/MyRayCast.h"
#include "shell/pieces/RoomItem.h"
#include "shell/pieces/SelectionFrame.h"
#include "shell/pieces/SpriteAngleButton.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {
namespace {

using platform::Node;
using platform::Vec2;
using platform::Vec3;

// Boots the game and works the text sticker through scripted taps, drags and keys, then reads the
// sticker's own components to see what came of them. The sticker is reached through
// FontItem::_instance, and its frame, a RoomItem, sits on the same node. A test taps a style
// before it does anything else to the sticker, because the sticker is hidden until then. Selection
// shows in two places that must agree: the frame's GetState and the node in DataManager's
// CurrentRaySelect. Later parts cover typing, keyboard focus and how emoji are drawn.
class Sticker : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
  }
  // Script lines carry whole pixels, so a coordinate is rounded to the nearest one rather than
  // cut: 99.6 becomes "100".
  static std::string N(float v) { return std::to_string(int(std::lround(v))); }
  // Types count from 1 and StickerStyles() from 0, so TapStyle(3) picks StickerStyles()[2].
  void TapStyle(int type) {
    auto* row = At("Canvas/ItemPanel/Tabs")->GetComponent<platform::ScrollRect>();
    // Scrolls the tab row to its far end and gives it a frame to move, so that the sticker tab is
    // in view when it is tapped.
    row->horizontalNormalizedPosition(1);
    Script("frames 1\n");
    Tap("Canvas/ItemPanel/Tabs/Content/Tab_-2/Button");
    Tap("Canvas/ItemPanel/Grids/Panel_-2/Content/Style" + std::to_string(type));
  }
  FontItem* Font() { return FontItem::_instance; }
  RoomItem* Item() { return Font()->node()->GetComponent<RoomItem>(); }
  Node* Node_() { return Font()->node(); }
  // The camera measures y up from the bottom while scripts measure it down from the top, hence the
  // flip. Rounding here makes a drag start on a whole pixel, so its length in pixels is exactly
  // the dx and dy asked for.
  Vec2 ScreenOf(Vec3 world) {
    Vec3 s = platform::Camera::main()->WorldToScreenPoint(world);
    return {std::round(s.x), std::round(float(platform::ScreenHeight()) - s.y)};
  }
  // Works from where the corner is now. Scaling, turning and typing all move the corners, so call
  // it again after such a step instead of keeping an old result.
  Vec2 CornerAt(SpriteAngleType c) { return ScreenOf(CornerOf(*Item(), c)->position()); }
  // Spreads the move over several steps, as a real drag would. With dx -90 and 5 steps the pointer
  // visits -18, -36, -54, -72 and -90, then is released at -90. The last frame lets the release
  // take effect before a test reads the result.
  void Drag(Vec2 from, float dx, float dy, int steps = 5) {
    std::string s = "press " + N(from.x) + " " + N(from.y) + "\n";
    for (int i = 1; i <= steps; ++i) s += "move " + N(from.x + dx * i / steps) + " " + N(from.y + dy * i / steps) + "\n";
    s += "release " + N(from.x + dx) + " " + N(from.y + dy) + "\nframes 1\n";
    Script(s);
  }
  // A spot on the character: no collider and no panel there.
  Vec2 Empty() { return ScreenOf({-0.5f, 2.5f, 0}); }
};

TEST_F(Sticker, AStyleShowsTheStickerWithItsFontAngleAndText) {
  EXPECT_FALSE(Font()->shown()) << "hidden until a style is chosen";
  TapStyle(3);
  const FontJsonObejct& style = dressup::StickerStyles()[2];
  ASSERT_TRUE(Font()->shown());
  EXPECT_TRUE(Font()->textNode->activeSelf());
  EXPECT_EQ(Font()->inputField->text(), *style.saveText);
  EXPECT_EQ(Font()->fontText->text(), *style.saveText);
  EXPECT_NE(Font()->fontText->font->filePath().find(*style.fontName), std::string::npos);
  EXPECT_FLOAT_EQ(Node_()->localEulerAngles().z, style.zRot);
  EXPECT_TRUE(Item()->GetState()) << "shown selected, ready to move";
  EXPECT_EQ(DataManager::Instance().CurrentRaySelect.get(), Node_());
  // The text follows the sticker on the screen.
  Script("frames 1\n");
  // The text is a node of its own, apart from the sticker's, and catches up during a frame, which
  // is why one runs before the positions are compared.
  EXPECT_NEAR(Font()->textNode->position().x, Node_()->position().x, 1e-4);
  EXPECT_NEAR(Font()->textNode->position().y, Node_()->position().y, 1e-4);
  // A style with its place moves it there and keeps the text.
  Font()->inputField->text("mine");
  // Calls CreateInit directly, without the tap on a style button. The typed "mine" must survive
  // while place and angle come from the fifth style.
  Font()->CreateInit(dressup::StickerStyles()[4]);
  EXPECT_FLOAT_EQ(Node_()->localPosition().x, dressup::StickerStyles()[4].xPos);
  EXPECT_FLOAT_EQ(Node_()->localPosition().y, dressup::StickerStyles()[4].yPos);
  EXPECT_FLOAT_EQ(Node_()->localEulerAngles().z, dressup::StickerStyles()[4].zRot);
  EXPECT_EQ(Font()->inputField->text(), "mine");
}

TEST_F(Sticker, ItDragsScalesAndTurnsWithItsFrame) {
  TapStyle(1);
  Vec3 start = Node_()->localPosition();
  // Away from the panel's fold button, and short of the left column's buttons.
  Drag(Empty(), -90, 0);
  // A 90 pixel drag moves the sticker 0.45 world units, so one unit is 200 pixels here. The drag
  // starts beside the sticker, which shows that a selected sticker need not be grabbed itself.
  EXPECT_NEAR(Node_()->localPosition().x, start.x - 0.45f, 1e-4);
  EXPECT_NEAR(Node_()->localPosition().y, start.y, 1e-4);

  const float before = Node_()->localScale().x;
  Vec3 at = Node_()->localPosition();
  Drag(CornerAt(SpriteAngleType::右下), 50, 0);
  // 50 pixels to the right add 0.1 to the scale, with 1.0 as the ceiling: from 0.7 it would reach
  // 0.8, and from 0.95 it would stop at 1.0.
  EXPECT_NEAR(Node_()->localScale().x, std::min(1.0f, before + 0.1f), 1e-4);
  EXPECT_EQ(Node_()->localPosition(), at) << "the handle holds it in place";
  // The corner has moved with the new scale, so it is looked up again before the second pull. At
  // the same rate 120 pixels would add 0.24.
  Drag(CornerAt(SpriteAngleType::右下), 120, 0);
  EXPECT_FLOAT_EQ(Node_()->localScale().x, 1.0f) << "no bigger than the limit";

  const float angle = Node_()->localEulerAngles().z;
  // The top right corner turns the sticker and the bottom right one scales it. Turning clockwise
  // lowers the z angle.
  Vec2 turn = CornerAt(SpriteAngleType::右上);
  Drag(turn, 0, 120);  // down the screen: clockwise about the middle
  EXPECT_LT(Node_()->localEulerAngles().z, angle - 10);
  EXPECT_EQ(Node_()->localPosition(), at) << "turning keeps it in place";
}

TEST_F(Sticker, ATapOnTheSelectedStickerOpensItForTyping) {
  TapStyle(2);
  Vec2 on = ScreenOf(Node_()->position());
  // The style tap has left the sticker selected, so a single tap on it is enough to start typing.
  Script("tap-at " + N(on.x) + " " + N(on.y) + "\nframes 1\n");
  ASSERT_TRUE(Font()->inputField->isFocused());
  Script("key backspace\nkey backspace\ntext \"！你好 ☺\"\nframes 1\n");
  std::string want = *dressup::StickerStyles()[1].saveText;
  // The resize counts bytes, so it matches two backspaces only while the style's text ends in two
  // single-byte characters. A style ending in Chinese text would be cut in the middle of a
  // character.
  want.resize(want.size() - 2);  // two backspaces: two characters of this plain style text
  want += "！你好 ☺";
  EXPECT_EQ(Font()->inputField->text(), want);
  EXPECT_EQ(Font()->fontText->text(), want);
  Script("key return\nframes 1\n");
  EXPECT_FALSE(Font()->inputField->isFocused());
  // The frame grew with the text.
  Script("frames 1\n");
  EXPECT_GT(std::abs(Item()->rightTopButton->localPosition().x - Item()->leftTopButton->localPosition().x), 2.0f);
}

TEST_F(Sticker, DeleteHidesItAndAStyleBringsItBackWhereItWas) {
  TapStyle(4);
  Drag(Empty(), 60, -40);
  Vec3 moved = Node_()->localPosition();
  // The top left corner is the delete button.
  Script("tap-at " + N(CornerAt(SpriteAngleType::左上).x) + " " + N(CornerAt(SpriteAngleType::左上).y) +
         "\nframes 1\n");
  EXPECT_FALSE(Font()->shown()) << "the delete corner hides the content";
  EXPECT_FALSE(Font()->textNode->activeSelf());
  EXPECT_NE(FontItem::_instance, nullptr) << "the sticker itself stays";
  EXPECT_FALSE(DataManager::Instance().CurrentRaySelect);
  // The same kind of drag moved the sticker while it was selected. Here it must do nothing, and
  // the exact comparison with the earlier position proves it.
  Drag(Empty(), 100, 0);
  EXPECT_EQ(Node_()->localPosition(), moved) << "a hidden sticker does not move";
  TapStyle(5);
  EXPECT_TRUE(Font()->shown());
  // Choosing a style by tap leaves the sticker where the player dragged it, and the text becomes
  // that of the fifth style.
  EXPECT_EQ(Node_()->localPosition(), moved);
  EXPECT_EQ(Font()->inputField->text(), *dressup::StickerStyles()[4].saveText);
}

TEST_F(Sticker, ItsFrameSkipsTheOrderWorkItHasNoPictureFor) {
  TapStyle(1);
  const int top = DataManager::Instance().LayerMaxIndex;
  auto* corner = CornerOf(*Item(), SpriteAngleType::左上)->GetComponent<SpriteAngleButton>();
  // Calls the frame's buttons directly. The sticker has no picture to reorder or mirror, so both
  // calls must return without raising the shared LayerMaxIndex.
  corner->OnClickLayerTopButton();
  corner->OnClickReverseXButton();
  EXPECT_EQ(DataManager::Instance().LayerMaxIndex, top);
  Item()->DisableLine();
  EXPECT_FALSE(Item()->GetState());
  // Selects the sticker again, so that the deselection checked at the end has something to undo.
  Item()->ShowLine();
  // Placing a room object deselects the sticker without touching a picture it does not have.
  Tap(room::kRoomButtonPath);
  Script("frames 1\n");
  // Places a copy, so the placement works on its own record and not on the one in the shared
  // table.
  auto record = DataManager::Instance().RoomJson()[2703]->Clone();
  Node* placed = room::RoomChangeImage(record);
  ASSERT_NE(placed, nullptr);
  Script("frames 2\n");
  EXPECT_FALSE(Item()->GetState());
  EXPECT_EQ(DataManager::Instance().CurrentRaySelect.get(), placed);
}

}  // namespace
}  // namespace lumoria_test

namespace lumoria_test {
namespace {

// Adds nothing to the fixture; it gives the typing tests a suite name of their own to filter by.
class StickerTyping : public Sticker {};

TEST_F(StickerTyping, PastedLinesKeepASpaceAndALongTextKeepsItsHandlesOnTheScreen) {
  TapStyle(1);
  Font()->inputField->text("");
  Font()->inputField->ActivateInputField();
  platform::Input::InjectText("Hello\nsunny\r\nday");
  Script("frames 1\n");
  // The lone \n and the \r\n pair each turn into one space, which makes 15 characters.
  EXPECT_EQ(Font()->inputField->text(), "Hello sunny day") << "a line break parts the words";
  int cut = 0;
  Font()->inputField->onLimitReached.AddListener([&cut] { ++cut; });
  platform::Input::InjectText(" and a very long walk in the park");
  Script("frames 2\n");
  // 15 characters plus 33 more would be 48, so 18 are dropped. size() counts bytes, which equals
  // letters here because the text is plain ASCII.
  EXPECT_EQ(Font()->inputField->text().size(), 30u) << "thirty letters at most";
  // The limit is reported once for the whole paste, not once for each lost letter.
  EXPECT_EQ(cut, 1) << "and the cut is told";
  // All four corners stay in reach on the screen.
  for (SpriteAngleType c : {SpriteAngleType::左上, SpriteAngleType::右上, SpriteAngleType::右下}) {
    const Vec2 p = CornerAt(c);
    EXPECT_GE(p.x, 0) << int(c);
    EXPECT_LE(p.x, float(platform::ScreenWidth())) << int(c);
    EXPECT_GE(p.y, 0) << int(c);
    EXPECT_LE(p.y, float(platform::ScreenHeight())) << int(c);
  }
}

TEST_F(StickerTyping, ATapBesideTheStickerLetsItGoAndADragStillMovesIt) {
  TapStyle(1);
  ASSERT_TRUE(Item()->GetState());
  const Vec3 start = Node_()->localPosition();
  Drag(Empty(), 60, 0);
  // 60 pixels at 200 to the unit give 0.3.
  EXPECT_NEAR(Node_()->localPosition().x, start.x + 0.3f, 1e-3) << "a drag beside it still moves it";
  EXPECT_TRUE(Item()->GetState());
  Script("tap-at " + N(Empty().x) + " " + N(Empty().y) + "\nframes 1\n");
  EXPECT_FALSE(Item()->GetState()) << "a tap beside it lets it go";
  EXPECT_TRUE(Font()->shown()) << "and keeps it";
}

// By keyboard: Tab reaches the sticker's text, Return starts the typing, and then every key is the
// text's (Tab, the arrows and Space move and press nothing) until Escape ends the typing, and only that.
TEST_F(Sticker, TheKeysTypeIntoTheStickerUntilEscape) {
  TapStyle(1);
  Script("frames 2\n");
  auto* field = At("StickerCanvas/StickerText")->GetComponent<platform::InputField>();
  // Pressed only while typing is on, since Escape otherwise serves as the back key.
  if (field->isFocused()) Key("Escape");
  ASSERT_FALSE(field->isFocused());
  Key("Tab");
  // The bound ends the walk if Tab never reaches the field, so the assertion below fails instead
  // of the test hanging.
  for (int i = 0; i < 200 && platform::KeyboardFocus::current() != field; ++i) Key("Tab");
  ASSERT_EQ(platform::KeyboardFocus::current(), field) << "Tab reaches the sticker's text";
  Key("Return");
  ASSERT_TRUE(field->isFocused());
  // Taken while typing is on, to show later that Escape left the stack of back handlers alone.
  const std::size_t back = EventManager::Instance().androidBack.size();
  const std::string before = field->text();
  Script("text Hi\nframes 1\n");
  for (const char* key : {"Tab", "Left", "Down", "Space", "Delete"}) Key(key);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(platform::KeyboardFocus::current(), field) << "the focus stays on the text while it is typed";
  // The named keys must leave the text as it was, Space included: characters arrive through the
  // text command.
  EXPECT_EQ(field->text(), before + "Hi");
  EXPECT_TRUE(Font()->shown()) << "Delete does not take the sticker away while typing";
  Key("Escape");
  EXPECT_FALSE(field->isFocused()) << "Escape ends the typing";
  EXPECT_EQ(EventManager::Instance().androidBack.size(), back) << "and does nothing else";
  EXPECT_TRUE(Font()->shown());
  Key("Tab");
  EXPECT_NE(platform::KeyboardFocus::current(), field) << "then Tab walks on";
}

}  // namespace
}  // namespace lumoria_test

namespace lumoria_test {
namespace {

// The alpha of a text as the sticker draws it (its font, its size), row by row.
std::vector<uint8_t> Coverage(const platform::Text& text, const std::string& value, int* width = nullptr) {
  platform::TextBlock block = platform::RenderTextBlock(value, text.font->filePath(), text.fontSize, 0,
                                                        platform::TextAnchor::MiddleLeft);
  if (width) *width = block.width;
  std::vector<uint8_t> alpha;
  // Nothing drawn gives an empty list, which Inked counts as 0. The width has already been handed
  // out by then.
  if (!block.texture) return alpha;
  const platform::Picture pixels = block.texture->ReadPixels();
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) alpha.push_back(uint8_t(pixels.GetPixel(x, y).a * 255));
  return alpha;
}

// Counts pixels above about a quarter of full alpha (64 of 255), so faint smoothed edges do not
// pass for ink.
long Inked(const std::vector<uint8_t>& alpha) {
  long n = 0;
  for (uint8_t a : alpha) n += a > 64;
  return n;
}

TEST_F(StickerTyping, AnEmojiDrawsItsGlyphNotAnEmptyBox) {
  TapStyle(1);
  Font()->inputField->text("");
  Font()->inputField->ActivateInputField();
  platform::Input::InjectText("\xF0\x9F\x98\x80");  // a grinning face, typed
  Script("frames 1\n");
  ASSERT_EQ(Font()->fontText->text(), "\xF0\x9F\x98\x80");
  const platform::Text& sticker = *Font()->fontText;
  // What no font has (a noncharacter) shows as the missing-glyph box: an emoji must not look like it.
  const std::vector<uint8_t> box = Coverage(sticker, "\xF4\x8F\xBF\xBD");
  ASSERT_GT(Inked(box), 0) << "the box is drawn, so the comparison means something";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"grinning face", sticker.text()},
      {"thumbs up", "\xF0\x9F\x91\x8D"},
      {"rainbow", "\xF0\x9F\x8C\x88"},
      {"heart with the emoji look", "\xE2\x9D\xA4\xEF\xB8\x8F"},
      {"party popper", "\xF0\x9F\x8E\x89"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> glyph = Coverage(sticker, c.text);
    // Needed beside the next check, because a blank drawing also differs from the box. The bar is
    // low on purpose: with 200 inked pixels in the box, a glyph needs more than 50.
    EXPECT_GT(Inked(glyph), Inked(box) / 4) << "the glyph has ink";
    EXPECT_NE(glyph, box) << "and is not the empty box";
  }
  // The mark that asks for the emoji look adds nothing of its own (no box after the heart).
  int plain = 0, marked = 0;
  // Called for the width alone. A mark drawn as a box of its own would make the second text wider.
  Coverage(sticker, "\xE2\x9D\xA4", &plain);
  Coverage(sticker, "\xE2\x9D\xA4\xEF\xB8\x8F", &marked);
  EXPECT_EQ(marked, plain);
}

}  // namespace
}  // namespace lumoria_test
