// libFuzzer harness for the save-file reader: any bytes as each kind of saved list. A list that reads must
// write back to text that reads as the same list; anything unreadable must be a JsonFormatError (the one
// error the save code keeps a damaged file aside for), never another exception or a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/JsonText.h"

namespace {

template <class T>
void ReadAndRewrite(std::string_view text) {
  std::vector<std::shared_ptr<T>> list;
  try {
    list = ListFromJson<T>(text);
  } catch (const JsonFormatError&) {
    return;
  }
  const std::string written = ToJsonList(list);
  // What we wrote must read back, and writing that again must give the same text.
  const std::string again = ToJsonList(ListFromJson<T>(written));
  if (again != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAndRewrite<BodyJsonObject>(text);
  ReadAndRewrite<RoomJsonObject>(text);
  ReadAndRewrite<TaoJsonObject>(text);
  return 0;
}
