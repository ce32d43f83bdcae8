// The UI kit's two ways of placing a box, and its text builders.
#include "shell/ui/UiKit.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using namespace platform;

class UiKit : public lumoria_test::EngineFixture {
 protected:
  Node* canvas = nullptr;
  // The base SetUp comes first because LoadScene needs the engine running. The scene owns the
  // canvas; the pointer is only borrowed.
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) { canvas = s.CreateRoot("Canvas"); });
    canvas->AddComponent<Canvas>();
  }
};

// Box puts the matching point of the box at anchor plus pos, CentredBox its middle. In the first
// case anchor {0, 1} is the screen's top-left, (0, 1920), and pos moves it to (10, 1900). Box
// hangs its top-left corner there, so its bottom is 1900 - 50 = 1850; CentredBox starts at 10 - 50
// = -40 and 1900 - 25 = 1875. At anchor {0.5, 0.5} both agree.
TEST_F(UiKit, BoxPlacesTheAnchoredPointAndCentredBoxTheCentre) {
  struct Case {
    Vec2 anchor, pos;
    Rect box, centred;  // on the 1080 x 1920 screen, origin bottom-left
  };
  const Vec2 size{100, 50};
  const Case cases[] = {
      {{0, 1}, {10, -20}, {10, 1850, 100, 50}, {-40, 1875, 100, 50}},
      {{1, 0}, {-10, 20}, {970, 20, 100, 50}, {1020, -5, 100, 50}},
      {{0.5f, 1}, {0, -100}, {490, 1770, 100, 50}, {490, 1795, 100, 50}},
      {{0.5f, 0.5f}, {30, 40}, {520, 975, 100, 50}, {520, 975, 100, 50}},
  };
  for (const Case& c : cases) {
    Node* box = ui_kit::Box(canvas, "Box", c.anchor, c.pos, size);
    Node* centred = ui_kit::CentredBox(canvas, "Centred", c.anchor, c.pos, size);
    // Lets a frame pass so that the layout is up to date before screenRect is read.
    Frames(1);
    for (auto [node, want] : {std::pair{box, c.box}, std::pair{centred, c.centred}}) {
      const Rect got = node->GetComponent<RectTransform>()->screenRect();
      EXPECT_NEAR(got.x, want.x, 0.01f) << node->name() << " at anchor " << c.anchor.x << "," << c.anchor.y;
      EXPECT_NEAR(got.y, want.y, 0.01f) << node->name() << " at anchor " << c.anchor.x << "," << c.anchor.y;
      EXPECT_NEAR(got.width, want.width, 0.01f);
      EXPECT_NEAR(got.height, want.height, 0.01f);
    }
    Destroy(box);
    Destroy(centred);
  }
}

TEST_F(UiKit, BoldTextWritesOnTheNodeAndLabelOnAFillingChild) {
  Node* price = ui_kit::Box(canvas, "Price", {0.5f, 0.5f}, {0, 0}, {300, 100});
  Text* bold = ui_kit::BoldText(price, "60", 70, {0, 0, 0, 1}, TextAnchor::MiddleLeft);
  EXPECT_EQ(bold->node(), price);
  EXPECT_EQ(bold->font, ui_kit::BoldFont());
  EXPECT_EQ(bold->alignment, TextAnchor::MiddleLeft);
  EXPECT_FALSE(bold->raycastTarget) << "a label must not swallow the taps of its button";

  Node* tab = ui_kit::Box(canvas, "Tab", {0.5f, 0.5f}, {0, 300}, {300, 100});
  Text* plain = ui_kit::Label(tab, "Tops", 40, {0, 0, 0, 1});
  // An ASSERT, since the rectangle comparison below means nothing unless the text is a child of
  // tab.
  ASSERT_EQ(plain->node()->parent(), tab);
  EXPECT_EQ(plain->node()->name(), "Text");
  EXPECT_NE(plain->font, ui_kit::BoldFont());
  Frames(1);
  const Rect outer = tab->GetComponent<RectTransform>()->screenRect();
  const Rect inner = plain->node()->GetComponent<RectTransform>()->screenRect();
  // The child must match its parent's rectangle on screen, here x 390, y 1210, 300 by 100. The tab
  // sits 300 above the centre, so a text placed on the canvas centre would not pass.
  EXPECT_NEAR(inner.x, outer.x, 0.01f);
  EXPECT_NEAR(inner.y, outer.y, 0.01f);
  EXPECT_NEAR(inner.width, outer.width, 0.01f);
  EXPECT_NEAR(inner.height, outer.height, 0.01f);
}

}  // namespace
