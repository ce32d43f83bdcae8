// Saving and reading back a 300-object room slot (atomic, durable replacement), against a plain write of
// the same bytes with fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "platform/io/files.h"
#include "platform/io/log.h"

namespace {

constexpr int kObjects = 300;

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

struct Folder {
  Folder() {
    char tmpl[] = "/tmp/lumoria-bench-roomslot-XXXXXX";
    path = mkdtemp(tmpl);
    platform::Files::SetDataPath(path);
  }
  ~Folder() {
    platform::Files::SetDataPath("");
    std::filesystem::remove_all(path);
  }
  std::string path;
};

void BM_RoomSlotWrite(benchmark::State& state) {
  platform::LogQuietStderr(true);
  Folder folder;
  const auto room = Room();
  for (auto _ : state) JsonManager::WriteRoomItemJson(2, room);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ToJsonList(room).size()));
}
BENCHMARK(BM_RoomSlotWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoomSlotWriteAndReadBack(benchmark::State& state) {
  platform::LogQuietStderr(true);
  Folder folder;
  const auto room = Room();
  JsonManager::RoomList back;
  for (auto _ : state) {
    JsonManager::WriteRoomItemJson(2, room);
    if (!JsonManager::ReadRoomItemJson(2, back) || back.size() != kObjects)
      state.SkipWithError("read back failed");
  }
}
BENCHMARK(BM_RoomSlotWriteAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteWithFsync(benchmark::State& state) {
  Folder folder;
  const std::string bytes = ToJsonList(Room());
  const std::string path = folder.path + "/plain.json";
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0)
      state.SkipWithError("plain write failed");
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_PlainWriteWithFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
