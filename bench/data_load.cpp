// Loading a 10,000-line dress-up catalogue into the store, against what a careful program would do
// without our engine: nlohmann-json parses the same text and fills a plain record per line with the same
// fields. Target: at most 1.5 times the careful load. The sides take turns.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/bench_verdict.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "platform/io/log.h"

namespace {

constexpr int kLines = 10000;
constexpr int kRounds = 12;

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

struct PlainRecord {
  int id, big, show, small, isNew, unlock, price, layer1, layer2, tag, tagValue, colorId;
  float r, g, b;
};

std::vector<PlainRecord> CarefulLoad(const std::string& text) {
  std::vector<PlainRecord> out;
  const nlohmann::json all = nlohmann::json::parse(text);
  out.reserve(all.size());
  for (const auto& j : all)
    out.push_back(PlainRecord{j.value("dressupID", 0), j.value("BigEquipTypeID", 0), j.value("isShowStore", 0),
                              j.value("SmallEquipType", 0), j.value("isNew", 0), j.value("isUnlock", 0),
                              j.value("productPrice", 0), j.value("layerIndex01", 0), j.value("layerIndex02", 0),
                              j.value("tag", 0), j.value("tagValue", 0), j.value("colorId", 0),
                              j.value("colorR", 0.f), j.value("colorG", 0.f), j.value("colorB", 0.f)});
  return out;
}

}  // namespace

int main() {
  bench::ProgramName() = "data_load";
  platform::LogQuietStderr(true);
  auto& store = DataManager::Instance();
  size_t careful = 0;
  auto [ours, plain] = bench::Alternate(
      kRounds,
      [&] {
        store.BodyJson().Clear();
        JsonManager::AddBodyRecords(SplitLines(CatalogueText()));
      },
      [&] { careful = CarefulLoad(CatalogueText()).size(); });
  if (store.BodyJson().Count() != kLines || careful != static_cast<size_t>(kLines)) {
    bench::Failed("catalogue load", "a side did not keep every record");
  } else {
    bench::Report("10,000 records into the store", ours * 1e3, "ms");
    bench::Report("careful nlohmann load into plain records", plain * 1e3, "ms");
    bench::Record("catalogue load / careful load", ours / plain, "x", 1.5);
  }
  return bench::Verdict();
}
