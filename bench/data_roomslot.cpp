// Saving a 300-object room slot (the game's writer and its atomic, durable replacement) against what a
// careful program would do without our engine: the same records written with nlohmann-json into a
// temporary file, fsync, rename over the old one, fsync of the folder — the same syncs and rename.
// Target: at most 1.5 times the careful write; a write and read back is reported beside it.
#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "bench/bench_verdict.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "platform/io/files.h"
#include "platform/io/log.h"

namespace {

// The first report label in main spells this number out, so the two have to change together.
constexpr int kObjects = 300;
constexpr int kRounds = 30;

// The moduli differ, so the fields cycle independently. The last record, i = 299, gets dressupId
// 1559, category 20, scale 0.75 and layerIndex 300000, which would not fit in 16 bits.
JsonManager::RoomList Room() {
  JsonManager::RoomList room;
  for (int i = 0; i < kObjects; ++i) {
    auto r = std::make_shared<RoomJsonObject>();
    r->dressupId = static_cast<std::int16_t>(1500 + i % 60);
    r->categoryId = static_cast<RoomEquipTypeID>(15 + i % 6);
    r->name = "object " + std::to_string(i);
    r->myScale = 0.5f + static_cast<float>(i % 7) * 0.05f;
    r->isShow = 1;
    r->layerIndex = 1000 * (i + 1);
    r->xPos = -5.4f + static_cast<float>(i % 100) * 0.108f;
    r->yPos = -9.6f + static_cast<float>(i % 170) * 0.113f;
    r->FlipDir = i % 2;
    r->repeatLimit = 3;
    room.push_back(r);
  }
  return room;
}

// Each inner list of key and value pairs becomes a JSON object, and an unset name is written as an
// empty string. This runs inside the timed step, so building the text counts towards the careful
// side.
std::string CarefulText(const JsonManager::RoomList& room) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& r : room)
    list.push_back(nlohmann::json{{"dressupId", r->dressupId}, {"categoryId", static_cast<int>(r->categoryId)},
                    {"name", r->name.value_or("")}, {"myScale", r->myScale}, {"isShow", r->isShow},
                    {"layerIndex", r->layerIndex}, {"xPos", r->xPos}, {"yPos", r->yPos},
                    {"FlipDir", r->FlipDir}, {"repeatLimit", r->repeatLimit}});
  return list.dump();
}

// The bytes are synced before the rename, so the final name never points at data still to be
// written; syncing the folder then makes the rename itself durable. A failed call can leave the
// temporary file behind, and the next call truncates it.
bool CarefulWrite(const std::string& folder, const std::string& bytes) {
  const std::string path = folder + "/careful.json", temp = path + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A short write counts as a failure and is not continued.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when the write failed, while the
  // rename needs everything before it to have succeeded.
  ok = ::close(fd) == 0 && ok && ::rename(temp.c_str(), path.c_str()) == 0;
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ok = ok && dir >= 0 && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  return ok;
}

}  // namespace

int main() {
  bench::ProgramName() = "data_roomslot";
  platform::LogQuietStderr(true);
  const std::string folder = bench::ScratchFolder("lumoria-bench-roomslot");
  platform::Files::SetDataPath(folder);
  const auto room = Room();
  bool ok = true;
  // The write stands before "&& ok", so an earlier failure is remembered without skipping the work
  // of later rounds.
  auto [ours, careful] = bench::Alternate(
      kRounds, [&] { JsonManager::WriteRoomItemJson(2, room); },
      [&] { ok = CarefulWrite(folder, CarefulText(room)) && ok; });
  JsonManager::RoomList back;
  // Ten rounds against an empty second step, whose figure is dropped.
  auto [roundTrip, unused] = bench::Alternate(
      kRounds / 3,
      [&] {
        JsonManager::WriteRoomItemJson(2, room);
        // The same list is passed every round, so the count matches only if reading replaces the
        // old contents instead of adding to them.
        ok = JsonManager::ReadRoomItemJson(2, back) && back.size() == kObjects && ok;
      },
      [] {});
  (void)unused;
  if (!ok) {
    bench::Failed("room slot write", "a write or the read back failed");
  } else {
    bench::Report("room slot atomic write (300 objects)", ours * 1e3, "ms");
    bench::Report("careful nlohmann write, same syncs and rename", careful * 1e3, "ms");
    bench::Report("room slot write + read back", roundTrip * 1e3, "ms");
    // Times of 3 ms and 2.4 ms would give 1.25, inside the limit.
    bench::Record("room slot write / careful write", ours / careful, "x", 1.5);
  }
  platform::Files::SetDataPath("");
  bench::RemoveFolder(folder);
  return bench::Verdict();
}
