// The shared panel fade: which modal panels count as shown, and over what.
#include "shell/ui/PanelFader.h"

#include <gtest/gtest.h>

#include "tests/support/engine_fixture.h"

namespace {

using namespace platform;

// Two roots are made so that nodes without a common ancestor can be compared too.
class Fader : public lumoria_test::EngineFixture {
 protected:
  Node* canvas = nullptr;
  Node* other = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    LoadScene([&](Scene& s) {
      canvas = s.CreateRoot("Canvas");
      other = s.CreateRoot("Other");
    });
  }
  // A panel faded in to alpha, modal or not.
  PanelFader* Panel(Node* parent, const std::string& name, float alpha, bool modal) {
    Node* n = parent->AddChild(name);
    n->AddComponent<CanvasGroup>()->alpha = alpha;
    auto* fader = n->AddComponent<PanelFader>();
    fader->modal = modal;
    return fader;
  }
};

TEST_F(Fader, DrawnOverFollowsTheOrderOfTheBranchesUnderTheCommonAncestor) {
  Node* low = canvas->AddChild("Low");
  Node* lowChild = low->AddChild("Child");
  Node* high = canvas->AddChild("High");
  Node* highChild = high->AddChild("Child")->AddChild("Deeper");
  struct Case {
    Node *a, *b;
    bool over;
  };
  // Below the common ancestor the later sibling's branch is on top, at whatever depth the nodes
  // lie: highChild is over lowChild because High was added after Low. A child is over its parent,
  // and a node is not over itself. Two roots share no ancestor, and the answer is then true both
  // ways.
  const Case cases[] = {
      {high, low, true},       {low, high, false},       {highChild, lowChild, true}, {lowChild, highChild, false},
      {lowChild, low, true},   {low, lowChild, false},   {low, low, false},           {highChild, low, true},
      {other, canvas, true},   {canvas, other, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PanelFader::DrawnOver(c.a, c.b), c.over) << c.a->path() << " over " << c.b->path();
}

TEST_F(Fader, OnlyShownModalPanelsCountAndOverCountsOnlyThoseDrawnAbove) {
  Panel(canvas, "Calendar", 0.6f, true);
  // The shop is not modal and has alpha 0. It serves only as the node to measure from.
  PanelFader* shop = Panel(canvas, "Shop", 0, false);
  Panel(canvas, "Plain", 1, false);
  Frames(1);
  EXPECT_FLOAT_EQ(PanelFader::ModalShown(), 0.6f);
  EXPECT_FLOAT_EQ(PanelFader::ModalShown(shop->node()), 0) << "the calendar lies beneath the shop";
  PanelFader* dialog = Panel(canvas, "Dialog", 0.3f, true);
  Frames(1);
  // The result is the strongest alpha and not a sum or the latest: 0.6 and 0.3 give 0.6. Measured
  // from the shop, only the dialog lies above, so 0.3 is left.
  EXPECT_FLOAT_EQ(PanelFader::ModalShown(), 0.6f);
  EXPECT_FLOAT_EQ(PanelFader::ModalShown(shop->node()), 0.3f);
  dialog->node()->SetActive(false);
  Frames(1);
  EXPECT_FLOAT_EQ(PanelFader::ModalShown(shop->node()), 0) << "a hidden panel counts for nothing";
  // The plain panel is still there at alpha 1, so the zero below also shows that panels without
  // the modal flag are left out.
  Destroy(canvas->Find("Calendar"));
  Frames(1);
  EXPECT_FLOAT_EQ(PanelFader::ModalShown(), 0) << "nor does one that is gone";
}

}  // namespace
