// Loading a 10,000-line dress-up catalogue into the store, against a streaming nlohmann-json pass over the
// same record lines that keeps nothing (the game reads them with a streaming reader too).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "platform/io/log.h"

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

// A streaming reader that keeps nothing: the least any reader of these lines must do.
struct DiscardAll : nlohmann::json::json_sax_t {
  long values = 0;
  bool null() override { return ++values; }
  bool boolean(bool) override { return ++values; }
  bool number_integer(number_integer_t) override { return ++values; }
  bool number_unsigned(number_unsigned_t) override { return ++values; }
  bool number_float(number_float_t, const string_t&) override { return ++values; }
  bool string(string_t&) override { return ++values; }
  bool binary(binary_t&) override { return ++values; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }
};

void BM_NlohmannStreamLinesAlone(benchmark::State& state) {
  // The same lines the game reads, split the same way, cut at their closing brace.
  long values = 0;
  bool ok = true;
  for (auto _ : state) {
    std::vector<std::string> lines = SplitLines(CatalogueText());
    DiscardAll sax;
    for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
      std::string_view line = lines[n];
      line = line.substr(0, line.rfind('}') + 1);
      ok = ok && nlohmann::json::sax_parse(line.begin(), line.end(), &sax);
    }
    values = sax.values;
    benchmark::DoNotOptimize(values);
  }
  // 15 fields a record.
  if (!ok || values != 15L * kLines) state.SkipWithError("the streaming pass did not read every record");
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_NlohmannStreamLinesAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
