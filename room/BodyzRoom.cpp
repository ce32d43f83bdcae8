/*
 * Fills the character buttons with pictures from disk. Start goes through all slots once, and
 * UpdateBody repeats the work for one slot, running Load as a coroutine that hands over the sprite
 * when it is ready.
 */
#include "room/BodyzRoom.h"

#include "data/DataManager.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/render/render.h"
#include "platform/io/web.h"
#include "shell/screen/PlayerManager.h"

using namespace platform;

BodyzRoom* BodyzRoom::_instance = nullptr;

BodyzRoom::~BodyzRoom() {
  // Leaves the pointer alone if a newer instance has already taken it.
  if (_instance == this) _instance = nullptr;
}

void BodyzRoom::Awake() {
  _instance = this;
}

void BodyzRoom::Start() {
  Init();
}

void BodyzRoom::Init() {
  if (!Files::Exists(Files::DataPath() + "/BodyPng")) return;
  for (std::size_t i = 1; i <= images.size(); ++i) UpdateBody(static_cast<int>(i));
}

void BodyzRoom::UpdateBody(int id) {
  if (id < 1 || id > static_cast<int>(images.size())) return;
  // A plain file only: a pipe or a link to a device would be read without end.
  if (!Files::IsRegularFile(DataManager::BodyPngIOPath() + std::to_string(id) + ".jpg")) return;
  // Slots count from 1 and the list from 0: id 3 loads "3.jpg" into images[2].
  StartCoroutine(Load(DataManager::BodyPngIOPath() + std::to_string(id) + ".jpg", DataManager::wide,
                      DataManager::height, images[id - 1]));
}

Routine BodyzRoom::Load(std::string path, int x, int y, Ref<Image> targetImage) {
  // The Ref lets a picture that arrives after its image is gone be dropped.
  return PlayerManager::LoadPicture(std::move(path), x, y, [targetImage](std::shared_ptr<Sprite> sprite) {
    if (Image* image = targetImage.get()) image->sprite = std::move(sprite);
  });
}
