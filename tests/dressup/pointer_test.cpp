// The mouse on the dress-up screen: the wheel scrolls what is under the pointer, and a grid flung by a
// drag keeps going after the button comes up.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/input.h"
#include "platform/ui/ui.h"
#include "tests/dressup/dressup_fixture.h"

namespace lumoria_test {
namespace {

class Pointer : public DressupFixture {
 protected:
  // The centre of a node on screen, top-left origin, as the automation takes it.
  platform::Vec2 Centre(const std::string& path) {
    platform::Rect r = At(path)->GetComponent<platform::RectTransform>()->screenRect();
    return {r.x + r.width * 0.5f, float(platform::ScreenHeight()) - r.y - r.height * 0.5f};
  }
  platform::Vec2 Content(const std::string& view) {
    return At(view + "/Content")->GetComponent<platform::RectTransform>()->anchoredPosition();
  }
  void Wheel(platform::Vec2 at, float dy) {
    platform::Input::InjectMouseMove(at.x, at.y);
    Script("frames 1\n");
    platform::Input::InjectWheel(dy);
    Script("frames 2\n");
  }
};

TEST_F(Pointer, TheWheelScrollsTheGridOrTheTabRowUnderThePointer) {
  const std::string tabs = "Canvas/ItemPanel/Tabs";
  const std::string grid = "Canvas/ItemPanel/Grids/Panel_8";
  TapTab(8);
  Wait(0.3);
  const platform::Vec2 tabs0 = Content(tabs), grid0 = Content(grid);

  Wheel(Centre(tabs), -3);  // towards the user: along the row
  const platform::Vec2 tabs1 = Content(tabs);
  EXPECT_LT(tabs1.x, tabs0.x - 10) << "the tab row moves on";
  EXPECT_EQ(Content(grid).y, grid0.y) << "the grid stays";

  Wheel(Centre(grid), -3);  // down the grid
  EXPECT_GT(Content(grid).y, grid0.y + 10);
  EXPECT_EQ(Content(tabs).x, tabs1.x);

  // Over the character, neither moves.
  const platform::Vec2 tabs2 = Content(tabs), grid2 = Content(grid);
  Wheel({float(platform::ScreenWidth()) * 0.5f, float(platform::ScreenHeight()) * 0.3f}, -3);
  EXPECT_EQ(Content(tabs).x, tabs2.x);
  EXPECT_EQ(Content(grid).y, grid2.y);
}

TEST_F(Pointer, AFlungGridKeepsGoingAfterTheDragEnds) {
  const std::string grid = "Canvas/ItemPanel/Grids/Panel_8";
  TapTab(8);
  Wait(0.3);
  const platform::Vec2 c = Centre(grid);
  const float y0 = Content(grid).y;
  // A quick upward flick of the finger, released while still moving.
  Script("drag " + std::to_string(c.x) + " " + std::to_string(c.y + 60) + " " + std::to_string(c.x) + " " +
         std::to_string(c.y - 60) + " 4\n");
  const float released = Content(grid).y;
  ASSERT_GT(released, y0 + 20) << "the drag moved the grid";
  Script("frames 10\n");
  const float later = Content(grid).y;
  EXPECT_GT(later, released + 5) << "it glides on";
  Script("frames 240\n");
  const float settled = Content(grid).y;
  Script("frames 30\n");
  EXPECT_EQ(Content(grid).y, settled) << "and comes to rest";
}

}  // namespace
}  // namespace lumoria_test
