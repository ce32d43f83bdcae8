// The shared panel pieces: pills letter by their face, the close button sits in one place on every card,
// a modal starts hidden behind its dim, and a grid takes its padding by name.
#include "shell/ui/Kit.h"

#include <gtest/gtest.h>

#include "shell/ui/PanelFader.h"
#include "tests/support/engine_fixture.h"

namespace {

using namespace platform;

// The tests build their widgets on one bare canvas and read the resulting nodes, with no game
// screen loaded.
class Kit : public lumoria_test::EngineFixture {
 protected:
  Node* canvas = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) { canvas = s.CreateRoot("Canvas"); });
    canvas->AddComponent<Canvas>();
  }
  static Rect ScreenRect(Node* n) { return n->GetComponent<RectTransform>()->screenRect(); }
};

TEST_F(Kit, APillLettersByItsFaceAndShowsItsPress) {
  struct Case {
    ui_kit::Tone tone;
    Color lettering;
  };
  // The three stronger faces, pink, sky and lilac, carry white letters, and butter, mint and grey
  // carry ink. A new tone needs a row here with its lettering.
  const Case cases[] = {{ui_kit::Tone::Pink, style::kWhite},  {ui_kit::Tone::Sky, style::kWhite},
                        {ui_kit::Tone::Lilac, style::kWhite}, {ui_kit::Tone::Butter, style::kInk},
                        {ui_kit::Tone::Mint, style::kInk},    {ui_kit::Tone::Grey, style::kInk}};
  for (const Case& c : cases) {
    Button* pill = ui_kit::PillButton(canvas, {.name = "Buy", .label = "Buy", .tone = c.tone});
    Text* label = pill->node()->Find("Text")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "Buy");
    EXPECT_EQ(label->color, c.lettering) << int(c.tone);
    EXPECT_EQ(label->fontSize, style::text::kButton);
    EXPECT_EQ(pill->targetGraphic, pill->node()->GetComponent<Image>()) << "a pill darkens while held";
    // The next pill gets the same name on the same canvas, so this one is removed first.
    Destroy(pill->node());
  }
  Button* bare = ui_kit::PillButton(canvas, {.name = "Convert", .tone = ui_kit::Tone::Sky});
  EXPECT_EQ(bare->node()->Find("Text"), nullptr) << "no label, no text child";
}

TEST_F(Kit, TheCloseButtonIsInsetTheSameFromWhicheverEdgeItKeeps) {
  // Centred on the 1080 x 1920 screen, the card runs from 540 - 400 to 540 + 400 across and from
  // 960 - 300 to 960 + 300 up.
  Node* card = ui_kit::Box(canvas, "Card", {0.5f, 0.5f}, {0, 0}, {800, 600});  // 140..940 x 660..1260
  struct Case {
    Vec2 anchor;
    Vec2 centre;  // on the 1080 x 1920 screen, origin bottom-left
  };
  const float half = style::kCloseSize.x / 2, edge = style::space::kEdge;
  // The button's centre lies the edge gap plus half its size in from each edge it is anchored to.
  // At the bottom middle it keeps no side edge, so x stays at the card's centre, 540, and only y
  // is inset.
  const Case cases[] = {
      {{1, 1}, {940 - edge - half, 1260 - edge - half}},
      {{0.5f, 0}, {540, 660 + edge + half}},
      {{0, 1}, {140 + edge + half, 1260 - edge - half}},
  };
  for (const Case& c : cases) {
    Button* close = ui_kit::CloseButton(card, c.anchor);
    Frames(1);
    EXPECT_EQ(close->node()->name(), "Close");
    const Rect r = ScreenRect(close->node());
    EXPECT_NEAR(r.width, style::kCloseSize.x, 0.01f);
    EXPECT_NEAR(r.x + r.width / 2, c.centre.x, 0.01f) << c.anchor.x << "," << c.anchor.y;
    EXPECT_NEAR(r.y + r.height / 2, c.centre.y, 0.01f) << c.anchor.x << "," << c.anchor.y;
    Destroy(close->node());
  }
}

TEST_F(Kit, AModalStartsHiddenBehindItsDimWithAnOpaqueCard) {
  ui_kit::Panel p = ui_kit::Modal(canvas, {.name = "Offer", .cardSize = {700, 800}});
  auto* group = p.root->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts) << "a hidden modal must not take the taps of the screen";
  EXPECT_EQ(p.root->Find("Dim")->GetComponent<Image>()->color, style::kDim);
  EXPECT_EQ(p.card->GetComponent<Image>()->color.a, 1) << "nothing beneath shows through an offer";
  // The flag makes PanelFader::ModalShown() count this panel once it is shown, and it is what sets
  // a modal apart from a plain fading panel.
  EXPECT_TRUE(p.fader->modal);
  EXPECT_EQ(p.fader->card, p.card);

  // A dim given by the caller replaces the default one, for a modal that lies over another.
  ui_kit::Panel over = ui_kit::Modal(canvas, {.name = "Over", .dim = style::kDimOver});
  EXPECT_EQ(over.root->Find("Dim")->GetComponent<Image>()->color, style::kDimOver);
}

TEST_F(Kit, AGridTakesItsPaddingByName) {
  Node* content = ui_kit::Box(canvas, "Content", {0.5f, 1}, {0, 0}, {1080, 100});
  // Four different numbers are used so that two swapped sides would show. The array holds them as
  // left, right, top, bottom.
  GridLayoutGroup* grid = ui_kit::Grid(
      content, {.cell = {200, 220}, .pad = {.left = 1, .right = 2, .top = 3, .bottom = 4}, .count = 4});
  EXPECT_EQ(grid->padding[0], 1);
  EXPECT_EQ(grid->padding[1], 2);
  EXPECT_EQ(grid->padding[2], 3);
  EXPECT_EQ(grid->padding[3], 4);
  EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
  EXPECT_EQ(grid->constraintCount, 4);
  // No spacing was passed, so the grid falls back to the shared gap.
  EXPECT_EQ(grid->spacing.x, style::space::kGap);

  // With byRows the count means rows and not columns, so this grid keeps one row and grows
  // sideways.
  GridLayoutGroup* row =
      ui_kit::Grid(ui_kit::Box(canvas, "Row", {0, 0.5f}, {0, 0}, {100, 100}), {.count = 1, .byRows = true});
  EXPECT_EQ(row->constraint, GridLayoutGroup::Constraint::FixedRowCount);
}

}  // namespace
