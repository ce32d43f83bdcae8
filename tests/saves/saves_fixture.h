// The dress-up screen with its outfit slots, photo buttons and purchase dialog, driven by taps.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "dressup/BodyItem.h"
#include "shell/ui/PanelFader.h"
#include "economy/PayController.h"
#include "platform/device/analytics.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "saves/SaveItem.h"
#include "saves/SavePreview.h"
#include "saves/SavesScreen.h"
#include "saves/SelectBodySave.h"
#include "tests/support/game_fixture.h"

namespace lumoria_test {

class SavesScreen : public GameFixture {
 protected:
  // Past every start-up delay: slots (0.3 s), slot 1 restored (1 s), the hair tint reset (2 s).
  static constexpr double kSettled = 2.5;

  static std::string Tab(int c) {
    return "Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(c) + "/Button";
  }
  static std::string Cell(int c, int id) {
    return "Canvas/ItemPanel/Grids/Panel_" + std::to_string(c) + "/Content/Item" + std::to_string(id);
  }
  // Scrolls the tab row so the tab is on screen, then taps it.
  void TapTab(int c) {
    auto* row = At("Canvas/ItemPanel/Tabs")->GetComponent<platform::ScrollRect>();
    platform::Node* slot = At("Canvas/ItemPanel/Tabs/Content/Tab_" + std::to_string(c));
    // Maps the tab's index onto 0 to 1: of 11 tabs, the one at index 5 gives 5 / 10 = 0.5. The row
    // needs at least two tabs for this.
    row->horizontalNormalizedPosition(float(slot->GetSiblingIndex()) /
                                      float(slot->parent()->childCount() - 1));
    // Gives the scrolled row a frame to move before the tap looks up where the tab is.
    Script("frames 1\n");
    Tap(Tab(c));
    Wait(0.3);
  }
  // Wears a free item by tapping its tab and its cell (the slot row must be closed: it covers them).
  void Wear(int category, int id) {
    TapTab(category);
    Tap(Cell(category, id));
  }
  void TapAndSettle(const std::string& path) {
    Tap(path);
    // Lets 0.4 s pass first, then settles the requests, so a check after the call sees what the
    // tap led to.
    Wait(0.4);
    SettleRequests();
  }
  void OpenRow() { TapAndSettle(saves::kOpenRowPath); }
  void CloseRow() { TapAndSettle(saves::kCloseRowPath); }
  bool RowOpen() { return At(saves::kSaveRowPath)->activeInHierarchy(); }
  void TapSlot(int id) { TapAndSettle(saves::SlotPath(id)); }
  void Save() {
    Tap(saves::kSavePath);
    Wait(0.2);
  }

  SaveItem* Slot(int id) { return At(saves::SlotPath(id))->GetComponent<SaveItem>(); }
  std::string FrameName(int id) {
    auto* image = At(saves::SlotPath(id) + "/Frame")->GetComponent<platform::Image>();
    // A missing image or sprite reads as "(none)", so a comparison fails with a readable name
    // instead of a crash.
    return image && image->sprite ? image->sprite->name() : "(none)";
  }
  platform::Node* Character() { return At("Stage/Body"); }
  platform::Node* PreviewCharacter(int id) {
    return DataManager::Instance().SaveIDAndTargetTransform()[std::int16_t(id)].get();
  }
  // Worn layers (not pending removal) of a character, by record id.
  static std::vector<int> Worn(platform::Node* character) {
    // Ids come out in child order, so comparing two results compares the order of the layers too.
    std::vector<int> ids;
    for (auto& child : character->children())
      if (auto* item = child->GetComponent<BodyItem>();
          item && item->myJsonObject && !child->destroyPending())
        ids.push_back(item->myJsonObject->dressupID);
    return ids;
  }
  static bool Wears(platform::Node* character, int id) {
    for (int worn : Worn(character))
      if (worn == id) return true;
    return false;
  }

  // Purchase dialog.
  float Shown(const std::string& panel) { return At("Canvas/" + panel)->GetComponent<PanelFader>()->shown(); }
  // Leaves a little room for float rounding; a panel still fading in does not count as open.
  bool Open(const std::string& panel) { return Shown(panel) >= 0.999f; }
  void ConfirmOffer() { TapAndSettle("Canvas/PayPanel/Card/BuyButton"); }
  void Back() {
    Key("Escape");
    Wait(0.4);
  }
  static std::size_t StackSize() { return EventManager::Instance().androidBack.size(); }
  static DataManager& Store() { return DataManager::Instance(); }

  // Files.
  std::string OutfitFile(int id) { return dataDir + "/BodyJsonSave/BodySave" + std::to_string(id) + ".json"; }
  std::string SlotPicture(int id) { return dataDir + "/BodyPng/BodyPng" + std::to_string(id) + ".jpg"; }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }
  static bool IsJpeg(const std::string& bytes) { return bytes.rfind("\xFF\xD8\xFF", 0) == 0; }
  // A PNG's colour type from its header: 2 = RGB (24-bit), 6 = RGBA (32-bit).
  static int PngColourType(const std::string& bytes) { return bytes.size() > 25 ? int(std::uint8_t(bytes[25])) : -1; }
  std::vector<std::string> Pictures() {
    std::vector<std::string> out;
    if (!std::filesystem::exists(picturesDir)) return out;
    for (auto& entry : std::filesystem::directory_iterator(picturesDir)) out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace lumoria_test
