// The dress-up screen of the real game, with helpers to tap its tabs and cells like a player.
#pragma once
#include <string>

#include "data/DataManager.h"
#include "dressup/BodyItem.h"
#include "dressup/BodySmallItem.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {

using platform::Node;
using platform::SpriteRenderer;

class DressupFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Boot();
  }
  static std::string Tab(int c) {
    return "Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(c) + "/Button";
  }
  static std::string Cell(int c, int id) {
    return "Canvas/ItemPanel/Grids/Panel_" + std::to_string(c) + "/Content/Item" + std::to_string(id);
  }
  // Scrolls the tab row so the tab is on screen (in proportion to its place in the row), then taps it.
  void TapTab(int c) {
    auto* row = At("Canvas/ItemPanel/Tabs")->GetComponent<platform::ScrollRect>();
    Node* slot = At("Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(c));
    const int count = slot->parent()->childCount();
    row->horizontalNormalizedPosition(float(slot->GetSiblingIndex()) / float(count - 1));
    Script("frames 1\n");
    Tap(Tab(c));
  }
  void TapCell(int c, int id) { Tap(Cell(c, id)); }
  BodySmallItem* CellOf(int c, int id) { return At(Cell(c, id))->GetComponent<BodySmallItem>(); }
  Node* Character() { return At("Stage/Body"); }
  // Layers (children) whose record has this id.
  int Layers(int id) {
    int n = 0;
    for (auto& child : Character()->children())
      if (auto* item = child->GetComponent<BodyItem>();
          item && item->myJsonObject && item->myJsonObject->dressupID == id && !child->destroyPending())
        ++n;
    return n;
  }
  Node* LayerOf(int id) {
    for (auto& child : Character()->children())
      if (auto* item = child->GetComponent<BodyItem>();
          item && item->myJsonObject && item->myJsonObject->dressupID == id)
        return child.get();
    return nullptr;
  }
  BodyJsonObjectPtr Record(const char* layer) {
    return At(std::string("Stage/Body/") + layer)->GetComponent<BodyItem>()->myJsonObject;
  }
  SpriteRenderer* Overlay(const char* layer, int child) {
    return At(std::string("Stage/Body/") + layer)->GetChild(child)->GetComponent<SpriteRenderer>();
  }
};

}  // namespace lumoria_test
