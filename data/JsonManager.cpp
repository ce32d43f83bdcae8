#include "data/JsonManager.h"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "data/DataManager.h"
#include "data/EventManager.h"
#include "data/JsonText.h"
#include "data/Ports.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/resources.h"

JsonManager* JsonManager::_instance = nullptr;

namespace {

constexpr const char* kTaoSave = "TaoSave.json";
constexpr const char* kBodyItemSave = "BodyItemSave.json";

std::string SlotFile(const char* prefix, int id) {
  return JsonManager::JsonSavePath() + "/" + prefix + std::to_string(id) + ".json";
}

void WriteFile(const std::string& path, const std::string& text) {
  platform::Files::CreateDirectory(JsonManager::JsonSavePath());
  if (!platform::Files::WriteAtomic(path, text)) throw SaveFileError("cannot write " + path);
}

// The end of the object that starts at text[open], or npos when it is cut off.
std::size_t ObjectEnd(std::string_view text, std::size_t open) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = open; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The whole records of a damaged list: each object that starts an entry and reads on its own.
template <class T>
std::vector<std::shared_ptr<T>> SalvageRecords(std::string_view text) {
  std::vector<std::shared_ptr<T>> records;
  char before = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{' && (before == '[' || before == ',')) {
      const std::size_t end = ObjectEnd(text, i);
      if (end != std::string_view::npos) {
        try {
          records.push_back(RecordFromJson<T>(text.substr(i, end - i)));
          i = end - 1;
          before = '}';
          continue;
        } catch (const JsonFormatError&) {
        }
      }
    }
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') before = c;
  }
  return records;
}

// Parses a list file that exists. A file that holds no list is kept aside under a name that says so and
// reads as none, so that one damaged file cannot stop the game or be overwritten by the next save.
template <class T>
bool ReadListFile(const std::string& path, std::vector<std::shared_ptr<T>>& list, bool emptyIsNone,
                  bool salvage = false) {
  std::string why;
  auto text = platform::Files::Read(path, platform::Files::kSaveFileLimit, &why);
  if (!text) {
    // It is there but cannot be read (or is no plain file, or far too big for a save): keep it aside, so
    // the next write starts a new file beside it instead of replacing what the player owns.
    platform::Files::MoveAside(path, "cannot be read: " + why);
    return false;
  }
  if (emptyIsNone && text->empty()) return false;
  try {
    list = ListFromJson<T>(*text);
    return true;
  } catch (const JsonFormatError& e) {
    list.clear();
    if (salvage) list = SalvageRecords<T>(*text);
    platform::Files::MoveAside(
        path, std::string("not a saved list: ") + e.what() +
                  (salvage ? "; " + std::to_string(list.size()) + " whole records kept" : ""));
    return false;
  }
}

// The purchase files: created empty when absent (or when a damaged one was moved aside).
template <class T>
bool ReadPurchaseFile(const char* name, std::vector<std::shared_ptr<T>>& list) {
  list.clear();
  if (!platform::Files::DirectoryExists(JsonManager::JsonSavePath())) return false;
  const std::string path = JsonManager::JsonSavePath() + "/" + name;
  if (!platform::Files::Exists(path)) {
    WriteFile(path, "");
    return false;
  }
  if (ReadListFile(path, list, /*emptyIsNone=*/true, /*salvage=*/true)) return true;
  if (!platform::Files::Exists(path)) {
    // The damaged file is aside now; what still read of it is what the player owns.
    try {
      WriteFile(path, list.empty() ? std::string() : ToJsonList(list));
    } catch (const SaveFileError& e) {
      platform::LogError() << e.what();
    }
  }
  return !list.empty();
}

// A record the file did not take must not be owned in memory either, or the next write would store it.
template <class T>
void AppendAndWrite(std::vector<std::shared_ptr<T>>& owned, std::shared_ptr<T> record, const char* name) {
  owned.push_back(std::move(record));
  try {
    WriteFile(JsonManager::JsonSavePath() + "/" + name, ToJsonList(owned));
  } catch (...) {
    owned.pop_back();
    throw;
  }
}

std::string RequireText(const std::optional<std::string>& text, const char* name) {
  if (!text) throw std::runtime_error(std::string("the catalogue resource ") + name + " is missing");
  return *text;
}

template <class T, class Key>
void AddRecords(const std::vector<std::string>& lines, const char* resource, Key key,
                OrderedMap<int, std::shared_ptr<T>>& into) {
  CheckCatalogueLines(lines, resource);
  if (lines.size() < 3) return;
  into.Reserve(into.Count() + lines.size() - 2);
  for (std::size_t n = 1; n + 1 < lines.size(); ++n) {
    std::shared_ptr<T> record;
    try {
      record = RecordFromJson<T>(lines[n]);
    } catch (const JsonFormatError& e) {
      throw JsonFormatError(std::string(resource) + " line " + std::to_string(n + 1) + ": " + e.what());
    }
    const int id = key(*record);
    into.Add(id, std::move(record));
  }
}

}  // namespace

JsonManager::~JsonManager() {
  if (_instance == this) _instance = nullptr;
}

std::string JsonManager::JsonSavePath() {
  jsonSavePath = platform::Files::DataPath() + "/BodyJsonSave";
  return jsonSavePath;
}

void JsonManager::JsonSavePath(const std::string& value) {
  jsonSavePath = value;
}

namespace {
// Outfits saved but not yet on disk, by slot.
std::map<int, std::string>& StagedOutfits() {
  static std::map<int, std::string> staged;
  return staged;
}
}  // namespace

std::string JsonManager::BodyItemPath(int id) {
  return SlotFile("BodySave", id);
}

JsonManager::Staged JsonManager::StageBodyItemJson(int id, const BodyList& outfit) {
  Staged staged{SlotFile("BodySave", id), ToJsonList(outfit)};
  platform::Files::CreateDirectory(JsonSavePath());
  StagedOutfits()[id] = staged.text;
  EventManager::Instance().OnClickSaveEvent(id);
  return staged;
}

bool JsonManager::WriteStaged(const Staged& staged) {
  return platform::Files::WriteAtomic(staged.path, staged.text);
}

void JsonManager::Unstage(int id, const std::string& text) {
  auto& staged = StagedOutfits();
  // A later save of the same slot keeps its own staged text.
  if (auto it = staged.find(id); it != staged.end() && it->second == text) staged.erase(it);
}

std::optional<std::string> JsonManager::BodyItemText(int id) {
  if (auto it = StagedOutfits().find(id); it != StagedOutfits().end()) return it->second;
  const std::string path = SlotFile("BodySave", id);
  if (!platform::Files::Exists(path)) return std::nullopt;
  return platform::Files::Read(path, platform::Files::kSaveFileLimit);
}

bool JsonManager::ReadBodyItemJson(int id, BodyList& list) {
  list.clear();
  if (auto it = StagedOutfits().find(id); it != StagedOutfits().end()) {
    list = ListFromJson<BodyJsonObject>(it->second);
    return true;
  }
  if (!platform::Files::DirectoryExists(JsonSavePath())) {
    platform::Files::CreateDirectory(JsonSavePath());
    return false;
  }
  const std::string path = SlotFile("BodySave", id);
  if (!platform::Files::Exists(path)) return false;
  return ReadListFile(path, list, /*emptyIsNone=*/false);
}

void JsonManager::WriteBodyItemJson(int id, const BodyList& outfit) {
  WriteFile(SlotFile("BodySave", id), ToJsonList(outfit));
  EventManager::Instance().OnClickSaveEvent(id);
}

bool JsonManager::ReadRoomItemJson(int id, RoomList& list) {
  list.clear();
  if (!platform::Files::DirectoryExists(JsonSavePath())) return false;
  const std::string path = SlotFile("RoomSave", id);
  if (!platform::Files::Exists(path)) return false;
  return ReadListFile(path, list, /*emptyIsNone=*/false);
}

void JsonManager::WriteRoomItemJson(int id, const RoomList& room) {
  WriteFile(SlotFile("RoomSave", id), ToJsonList(room));
  EventManager::Instance().OnClickSaveRoomEvent(id);
}

JsonManager::RoomList JsonManager::DefualtRoom() {
  const std::string text = RequireText(platform::Resources::LoadText("RoomSaveInit"), "RoomSaveInit");
  CheckCatalogueList(text, "RoomSaveInit");
  return ListFromJson<RoomJsonObject>(text);
}

void JsonManager::WriteDefualtRoom(const RoomList& list) {
  WriteFile(SlotFile("RoomSave", 1), ToJsonList(list));
}

bool JsonManager::ReadTaoJson(TaoList& list) {
  return ReadPurchaseFile(kTaoSave, list);
}

void JsonManager::WriteTaoJson(std::shared_ptr<TaoJsonObject> taojsonItem) {
  AppendAndWrite(DataManager::Instance().AlreadyTao(), std::move(taojsonItem), kTaoSave);
}

bool JsonManager::ReadBodyBuyItem(BodyList& list) {
  return ReadPurchaseFile(kBodyItemSave, list);
}

void JsonManager::WriteBodyBuyItem(std::shared_ptr<BodyJsonObject> bodyjsonItem) {
  AppendAndWrite(DataManager::Instance().AlreadyBody(), std::move(bodyjsonItem), kBodyItemSave);
}

void JsonManager::CreateSuitMemberCells(const TaoJsonObject& suit) {
  if (!suit.group || !suit.group->itemId) return;  // a suit without members adds no cells
  auto& store = DataManager::Instance();
  std::string unknown;
  for (int id : *suit.group->itemId) {
    if (suit.dressType == 1) {
      if (auto* record = store.RoomJson().TryGet(id)) {
        data::ports.createRoomItem(*record, true);
        continue;
      }
    } else if (auto* record = store.BodyJson().TryGet(id)) {
      data::ports.createBodyItem(*record, true);
      continue;
    }
    unknown += (unknown.empty() ? "" : ", ") + std::to_string(id);
  }
  // A member a later catalogue dropped: the rest of the suit (and of the start-up) goes on.
  if (!unknown.empty())
    platform::LogWarning() << "suit " << suit.packageId << " lists items the catalogue does not have ("
                           << unknown << "); skipped";
}

void JsonManager::AddBodyRecords(const std::vector<std::string>& lines) {
  AddRecords<BodyJsonObject>(
      lines, "total_dressup", [](const BodyJsonObject& r) { return int{r.dressupID}; },
      DataManager::Instance().BodyJson());
}

void JsonManager::AddRoomRecords(const std::vector<std::string>& lines) {
  AddRecords<RoomJsonObject>(
      lines, "total_room", [](const RoomJsonObject& r) { return int{r.dressupId}; },
      DataManager::Instance().RoomJson());
}

void JsonManager::Awake() {
  _instance = this;
  if (!ReadRoomItemJson(1, SaveRoomJsonObject2)) WriteDefualtRoom(DefualtRoom());
}

void JsonManager::Start() {
  StartCoroutine(LoadCatalogue());
}

platform::Routine JsonManager::LoadCatalogue() {
  auto& store = DataManager::Instance();

  auto bodyRequest = platform::Resources::LoadTextAsync("total_dressup");
  co_await std::as_const(bodyRequest);
  bodyData = SplitLines(RequireText(bodyRequest->text(), "total_dressup"));
  AddBodyRecords(bodyData);
  const TaoList owned = store.AlreadyTao();
  for (auto& [id, record] : store.BodyJson())
    data::ports.createBodyItem(record, false);

  auto roomRequest = platform::Resources::LoadTextAsync("total_room");
  co_await std::as_const(roomRequest);
  roomData = SplitLines(RequireText(roomRequest->text(), "total_room"));
  AddRoomRecords(roomData);
  for (auto& [id, record] : store.RoomJson())
    data::ports.createRoomItem(record, false);

  // Members of the owned suits, after the listed items. A suit listed twice adds its cells once.
  std::set<int> seen;
  for (const auto& suit : owned)
    if (suit && seen.insert(suit->packageId).second) CreateSuitMemberCells(*suit);

  const std::string suitText = RequireText(platform::Resources::LoadText("total_suit"), "total_suit");
  CheckCatalogueList(suitText, "total_suit");
  const auto suits = ListFromJson<TaoJsonObject>(suitText);
  for (const auto& suit : suits)
    data::ports.createSuitItem(suit);

  ReadRoomItemJson(1, RoomDefualt);
  StartCoroutine(UpdateDefualt(RoomDefualt));
}

platform::Routine JsonManager::UpdateDefualt(RoomList roomJsonObjects) {
  data::ports.clearRoom();
  co_await platform::NextFrame{};
  data::ports.setRoomDefault();
  for (const auto& record : roomJsonObjects)
    data::ports.roomChangeImage(record);
}
