#include "services/AdsUi.h"

#include <string>

#include "platform/render/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "services/AFSDK.h"
#include "services/AdsPanel.h"
#include "services/HouseAds.h"
#include "services/SDKFaceBook.h"
#include "services/Upltvmgr.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace services {
namespace {

AdsPanel* BuildAdsPanel(Node* canvas) {
  Node* root = Fill(canvas, "AdsPanel");
  Node* bg = Fill(root, "BG");
  AddImage(bg, nullptr, {0.2f, 0.14f, 0.27f, 0.55f});  // swallows the taps below
  Node* card = CentredBox(bg, "Image", {0.5f, 0.5f}, {0, 40}, {860, 980});
  AddImage(card, ui_art::Panel(ui_art::kWhite, 48), ui_art::kWhite, true);
  Node* wash = Box(card, "Wash", {0.5f, 1}, {0, -24}, {812, 420});
  AddImage(wash, ui_art::Wash(ui_art::kButter, ui_art::kWhite), ui_art::kWhite)->raycastTarget = false;
  BoldText(CentredBox(card, "Title", {0.5f, 1}, {0, -100}, {700, 110}), "Free coins!", 84, ui_art::kInk);
  // A heap of coins around the video sign.
  const float spots[][3] = {{-150, -300, 130}, {150, -300, 130}, {-80, -350, 110}, {90, -355, 100}};
  for (int i = 0; i < 4; ++i) {
    Node* coin = CentredBox(card, "Coin" + std::to_string(i), {0.5f, 1}, {spots[i][0], spots[i][1]},
                            {spots[i][2], spots[i][2]});
    AddImage(coin, ui_art::Or("UI/Fly/coin", ui_art::Disc(128, ui_art::kButter)))->raycastTarget = false;
  }
  Node* sign = CentredBox(card, "Video", {0.5f, 1}, {0, -290}, {200, 200});
  AddImage(sign, ui_art::Or("UI/Icon/video", ui_art::Disc(200, ui_art::kSky)))->raycastTarget = false;
  Node* line = CentredBox(card, "Reward", {0.5f, 1}, {0, -560}, {760, 140});
  Text* reward = AddText(line, "", 46, ui_art::Shade(ui_art::kInk, -0.3f));
  reward->wrap = true;

  Node* watch = CentredBox(card, "AdsButton", {0.5f, 0}, {0, 150}, {520, 150});
  AddImage(watch, ui_art::Or("UI/Button/mint", ui_art::Pill(ui_art::kMint, 56)), ui_art::kWhite, true);
  AddButton(watch);
  Node* icon = CentredBox(watch, "Icon", {0, 0.5f}, {90, 6}, {96, 96});
  AddImage(icon, ui_art::Or("UI/Icon/video_coin", ui_art::Disc(96, ui_art::kSky)))->raycastTarget = false;
  BoldText(Box(watch, "Text", {0.5f, 0.5f}, {50, 6}, {330, 110}), "Watch", 60, ui_art::kInk);

  Node* close = CentredBox(card, "Close", {1, 1}, {-70, -70}, {110, 110});
  AddImage(close, ui_art::Or("UI/Icon/close", ui_art::IconButton(ui_art::Glyph::Close, 110)));
  AddButton(close);
  auto* back = close->AddComponent<ReturnButton>();
  back->showObject = bg;
  bg->SetActive(false);

  auto* panel = root->AddComponent<AdsPanel>();
  panel->rewardText = reward;
  reward->text("");  // said when the panel opens
  return panel;
}

}  // namespace

AdsParts BuildAdsUi(Scene& scene, Node* hudCanvas) {
  AdsParts parts;
  parts.house = std::make_shared<HouseAds>(HouseAdSettings::FromSettings());
  parts.house->BuildPages(scene);
  parts.panel = BuildAdsPanel(hudCanvas);

  Node* services = scene.CreateRoot("Services");
  parts.manager = services->AddComponent<Upltvmgr>();
  parts.manager->ads = parts.house;
  parts.manager->bannerAtStart = true;
  services->AddComponent<AFSDK>();
  services->AddComponent<SDKFaceBook>();
  return parts;
}

}  // namespace services
