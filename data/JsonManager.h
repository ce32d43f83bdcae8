// Catalogue loading from the text resources, and every JSON save file of the data folder.
//
// Save folder: data folder + "/BodyJsonSave", holding "BodySave<n>.json" (outfit slots),
// "RoomSave<n>.json" (room slots), "TaoSave.json" (bought suits) and "BodyItemSave.json" (bought items),
// each one compact JSON array, replaced whole and atomically on every write.
#pragma once
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "data/BodyJsonObject.h"
#include "data/RoomJsonObject.h"
#include "data/TaoJsonObject.h"
#include "platform/core/routines.h"
#include "platform/core/scene.h"

// Thrown when a save file cannot be written; the previous file stays whole.
struct SaveFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class JsonManager : public platform::Component {
 public:
  using BodyList = std::vector<std::shared_ptr<BodyJsonObject>>;
  using RoomList = std::vector<std::shared_ptr<RoomJsonObject>>;
  using TaoList = std::vector<std::shared_ptr<TaoJsonObject>>;

  // The one instance; set when the component is created.
  static JsonManager* _instance;
  // Last value of JsonSavePath.
  static inline std::string jsonSavePath;
  // Room slot 1 as read when the component was created.
  RoomList SaveRoomJsonObject2;
  // Room slot 1 as read at the end of the catalogue loading.
  RoomList RoomDefualt;
  // The lines of "total_dressup" and "total_room".
  std::vector<std::string> bodyData;
  std::vector<std::string> roomData;

  ~JsonManager() override;
  // Makes sure room slot 1 exists (from "RoomSaveInit" on the first run).
  void Awake() override;
  // Starts the catalogue loading.
  void Start() override;

  // The save folder, recomputed on each read.
  static std::string JsonSavePath();
  static void JsonSavePath(const std::string& value);

  // Outfit slot id: false with an empty list when there is none (creating the save folder if missing).
  static bool ReadBodyItemJson(int id, BodyList& list);
  // Saves an outfit into slot id, then raises the outfit-saved event with id.
  static void WriteBodyItemJson(int id, const BodyList& outfit);
  // An outfit saved in two steps, so that its picture can reach the disk first: Stage makes the outfit
  // slot id's for every reader at once (and raises the outfit-saved event); the file is written
  // from the returned path and text by WriteStaged (on any thread); Unstage, on the main thread, drops
  // the staged text once the write has ended, however it ended.
  struct Staged {
    std::string path, text;
  };
  static Staged StageBodyItemJson(int id, const BodyList& outfit);
  static bool WriteStaged(const Staged& staged);
  static void Unstage(int id, const std::string& text);
  // Outfit slot id's text as readers see it (staged, else its file's); none when it has none.
  static std::optional<std::string> BodyItemText(int id);
  // The outfit file of slot id.
  static std::string BodyItemPath(int id);
  // Room slot id: false with an empty list when there is none.
  static bool ReadRoomItemJson(int id, RoomList& list);
  // Saves a room into slot id, then raises the room-saved event with id.
  static void WriteRoomItemJson(int id, const RoomList& room);
  // The initial room, from the resource "RoomSaveInit".
  static RoomList DefualtRoom();
  // Writes list as room slot 1.
  static void WriteDefualtRoom(const RoomList& list);
  // Rebuilds the room from a list: clear, wait one frame for the removal, default wall and floor, place.
  platform::Routine UpdateDefualt(RoomList roomJsonObjects);
  // Bought suits: false with an empty list when none (an absent file is created empty). A damaged file
  // is kept aside and its whole records are carried into a new one (the same for bought items).
  static bool ReadTaoJson(TaoList& list);
  // Records a bought suit and rewrites the bought-suits file.
  static void WriteTaoJson(std::shared_ptr<TaoJsonObject> taojsonItem);
  // Bought items: false with an empty list when none (an absent file is created empty).
  static bool ReadBodyBuyItem(BodyList& list);
  // Records a bought item and rewrites the bought-items file; throws SaveFileError when the file cannot
  // be written, and then the item is not owned in memory either (the same for suits).
  static void WriteBodyBuyItem(std::shared_ptr<BodyJsonObject> bodyjsonItem);

  // One owned cell per member of a suit, through the grid builder (room members into the room grids);
  // a member the catalogue does not have is skipped with one log line for the suit.
  static void CreateSuitMemberCells(const TaoJsonObject& suit);
  // Adds the record lines (all but the first and the last) to the store's dress-up / room catalogue.
  static void AddBodyRecords(const std::vector<std::string>& lines);
  static void AddRoomRecords(const std::vector<std::string>& lines);

 private:
  platform::Routine LoadCatalogue();
};
