// Builds the outside services of the main scene: the advert manager over the desktop's house adverts,
// the video panel, and the attribution and social services.
#pragma once
#include <memory>

namespace platform {
class Node;
class Scene;
}  // namespace platform

class Upltvmgr;
class AdsPanel;

namespace services {

class HouseAds;

struct AdsParts {
  Upltvmgr* manager = nullptr;
  AdsPanel* panel = nullptr;
  std::shared_ptr<HouseAds> house;
};

// The managers go on a root node of their own and the house adverts on a canvas above everything; the
// video panel becomes the last child of the HUD canvas, so it covers the shop that offers its video.
AdsParts BuildAdsUi(platform::Scene& scene, platform::Node* hudCanvas);

}  // namespace services
