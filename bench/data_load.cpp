// Loading a 10,000-line dress-up catalogue into the store, against nlohmann-json parsing the same record
// lines into documents and nothing more.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "platform/log.h"

namespace {

constexpr int kLines = 10000;

// A catalogue in the shipped layout: "[" alone, one record per line with a trailing comma, "]" alone.
const std::string& CatalogueText() {
  static const std::string text = [] {
    std::string t = "[\n";
    for (int i = 0; i < kLines; ++i) {
      t += "{\"dressupID\":" + std::to_string(i + 1) + ",\"BigEquipTypeID\":" + std::to_string(i % 15) +
           ",\"isShowStore\":1,\"SmallEquipType\":" + std::to_string(i % 9) +
           ",\"isNew\":0,\"isUnlock\":" + std::to_string(i % 3) +
           ",\"productPrice\":" + std::to_string(20 + i % 180) +
           ",\"colorR\":0.8,\"colorG\":0.42,\"colorB\":1,\"layerIndex01\":" + std::to_string(100 + i % 40) +
           ",\"layerIndex02\":0,\"tag\":0,\"tagValue\":0,\"colorId\":18}";
      t += i + 1 < kLines ? ",\r\n" : "\r\n";
    }
    return t + "]";
  }();
  return text;
}

void BM_LoadCatalogueIntoStore(benchmark::State& state) {
  platform::LogQuietStderr(true);
  auto& store = DataManager::Instance();
  for (auto _ : state) {
    store.BodyJson().Clear();
    JsonManager::AddBodyRecords(SplitLines(CatalogueText()));
    benchmark::DoNotOptimize(store.BodyJson().Count());
  }
  if (store.BodyJson().Count() != kLines) state.SkipWithError("wrong record count");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadCatalogueIntoStore)->Unit(benchmark::kMillisecond);

void BM_NlohmannParseLinesAlone(benchmark::State& state) {
  // The record lines, cut at their closing brace (nlohmann's parse wants the object alone).
  std::vector<std::string> lines = SplitLines(CatalogueText());
  std::vector<std::string_view> records;
  for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
    std::string_view line = lines[n];
    records.push_back(line.substr(0, line.rfind('}') + 1));
  }
  for (auto _ : state) {
    for (auto record : records) {
      auto doc = nlohmann::json::parse(record.begin(), record.end());
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_NlohmannParseLinesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
