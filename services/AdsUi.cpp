/*
 * Assembles the advert services in order: the house adverts and their pages, the video panel on
 * the HUD canvas, then a root node with the manager, which is handed those house adverts. The
 * panel is made of plain UI nodes that AdsPanel later finds by name, and it starts closed. The
 * returned parts hold the house adverts by shared pointer, and the manager and panel as plain
 * pointers to components in the scene.
 */
#include "services/AdsUi.h"

#include <string>

#include "platform/core/scene.h"
#include "platform/io/i18n.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "services/AFSDK.h"
#include "services/AdsPanel.h"
#include "services/HouseAds.h"
#include "services/SDKFaceBook.h"
#include "services/Upltvmgr.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace services {
namespace {

AdsPanel* BuildAdsPanel(Node* canvas) {
  Node* root = Fill(canvas, "AdsPanel");
  // The names BG, Image and AdsButton form the paths AdsPanel::Awake searches, so renaming one
  // here leaves the panel without that part.
  Node* bg = Fill(root, "BG");
  AddDim(bg);  // swallows the taps below
  Node* card = CentredBox(bg, "Image", {0.5f, 0.5f}, {0, 40}, {860, 980});
  AddImage(card, ui_art::Panel(style::kWhite, style::radius::kCard), style::kWhite, true);
  Node* wash = Box(card, "Wash", {0.5f, 1}, {0, -24}, {812, 420});
  AddImage(wash, ui_art::Wash(style::kButter, style::kWhite), style::kWhite)->raycastTarget = false;
  BoldText(CentredBox(card, "Title", {0.5f, 1}, {0, -100}, {700, 110}), "Free coins!", style::text::kDisplay,
           style::kInk);
  // A heap of coins around the video sign.
  const float spots[][3] = {{-150, -300, 130}, {150, -300, 130}, {-80, -350, 110}, {90, -355, 100}};
  // Each row of spots is x, y and side length, measured from the card's top centre, so -300 lies
  // 300 below the edge.
  for (int i = 0; i < 4; ++i) {
    Node* coin = CentredBox(card, "Coin" + std::to_string(i), {0.5f, 1}, {spots[i][0], spots[i][1]},
                            {spots[i][2], spots[i][2]});
    AddImage(coin, ui_art::Or("UI/Fly/coin", ui_art::Disc(128, style::kButter)))->raycastTarget = false;
  }
  Node* sign = CentredBox(card, "Video", {0.5f, 1}, {0, -290}, {200, 200});
  AddImage(sign, ui_art::Or("UI/Icon/video", ui_art::Disc(200, style::kSky)))->raycastTarget = false;
  Node* line = CentredBox(card, "Reward", {0.5f, 1}, {0, -560}, {760, 140});
  Text* reward = AddText(line, "", style::text::kLabel, style::kSoftInk);
  reward->wrap = true;

  Node* watch = PillButton(card, {.name = "AdsButton",
                                  .label = N_("Watch"),
                                  .tone = Tone::Mint,
                                  .pos = {0, 150},
                                  .size = {520, 150},
                                  .anchor = {0.5f, 0},
                                  .textSize = style::text::kTitle,
                                  .iconRoom = 100,
                                  .centred = true})
                    ->node();
  Node* icon = CentredBox(watch, "Icon", {0, 0.5f}, {90, 6}, {96, 96});
  AddImage(icon, ui_art::Or("UI/Icon/video_coin", ui_art::Disc(96, style::kSky)))->raycastTarget = false;

  auto* back = CloseButton(card)->node()->AddComponent<ReturnButton>();
  // The action works on BG rather than the root, which stays active with AdsPanel on it; open()
  // reads the state of BG.
  back->showObject = bg;
  bg->SetActive(false);

  // Added only after BG, its buttons and the ReturnButton exist, because Awake looks them up.
  auto* panel = root->AddComponent<AdsPanel>();
  panel->rewardText = reward;
  reward->text("");  // said when the panel opens
  return panel;
}

}  // namespace

AdsParts BuildAdsUi(Scene& scene, Node* hudCanvas) {
  AdsParts parts;
  // It must be owned by a shared pointer before BuildPages, which hands out weak references to it.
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
