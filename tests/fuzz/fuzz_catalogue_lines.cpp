// libFuzzer harness for the tolerant line reader of the catalogue: one record per line, read from the
// start of each line with whatever follows its closing brace ignored. Bad lines must be a JsonFormatError
// naming the line, never another exception or a crash; a record that reads must write back readably.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/JsonText.h"

namespace {

template <class T>
void ReadLines(const std::vector<std::string>& lines) {
  std::vector<std::shared_ptr<T>> records;
  try {
    records = RecordsFromLines<T>(lines);
  } catch (const JsonFormatError& e) {
    if (std::string_view(e.what()).rfind("line ", 0) != 0) std::abort();
    return;
  }
  if (lines.size() >= 3 && records.size() != lines.size() - 2) std::abort();
  for (const auto& record : records) {
    const std::string written = ToJson(*record);
    if (ToJson(*RecordFromJson<T>(written)) != written) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = SplitLines(text);
  std::size_t feeds = 0;
  for (char c : text) feeds += c == '\n';
  if (lines.size() != feeds + 1) std::abort();
  ReadLines<BodyJsonObject>(lines);
  ReadLines<RoomJsonObject>(lines);
  ReadLines<ColorJsonObject>(lines);
  return 0;
}
