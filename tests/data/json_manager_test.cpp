// The save files and the catalogue loading.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/JsonManager.h"
#include "data/JsonText.h"
#include "saves/SavesScreen.h"
#include "data_fixture.h"
#include "tests/support/hostile_files.h"

namespace {

namespace fs = std::filesystem;
using BodyList = JsonManager::BodyList;
using RoomList = JsonManager::RoomList;
using TaoList = JsonManager::TaoList;
using data_test::Slurp;

// The second record has a position and the first has none, so the comparisons also cover a field
// left out of the text.
const char* kRoomInit =
    R"([{"dressupId":1301,"categoryId":13},{"dressupId":1501,"categoryId":15,"xPos":1.5}])";

// Adds the initial room as a resource, since a manager starting without a usable room slot 1
// builds that slot from it.
class JsonManagerTest : public data_test::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    Resource("RoomSaveInit", kRoomInit);
  }
  // Files of the save folder whose names start with prefix.
  std::vector<std::string> Files(const std::string& prefix) const {
    std::vector<std::string> out;
    // Without a save folder the answer is an empty list; the directory iterator would throw.
    if (!fs::is_directory(SaveDir())) return out;
    for (auto& e : fs::directory_iterator(SaveDir())) {
      std::string name = e.path().filename().string();
      // Matches at the start of the name only, so an empty prefix lists everything.
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    // Directory order is unspecified; sorting lets the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
  }
  // Room slot 1 is read or created before this returns, without a frame being run; the catalogues
  // and shop cells follow in later frames. Ports and resources a test needs must be in place
  // first.
  JsonManager* CreateManager() { return scene().CreateRoot("JsonManager")->AddComponent<JsonManager>(); }
};

TEST_F(JsonManagerTest, FirstRunCreatesRoomSlotOneFromTheInitialRoomAndEmptyPurchaseFiles) {
  ASSERT_FALSE(fs::exists(SaveDir()));
  JsonManager* manager = CreateManager();
  EXPECT_EQ(JsonManager::_instance, manager);
  // The first start writes the slot file but leaves this list empty; it is filled when an existing
  // slot is read, as the second start below shows.
  EXPECT_TRUE(manager->SaveRoomJsonObject2.empty());
  // Compared with the list parsed and written out again, not with the resource text, because the
  // slot is saved in the form ToJsonList gives.
  EXPECT_EQ(Slurp(SaveFile("RoomSave1.json")), ToJsonList(ListFromJson<RoomJsonObject>(kRoomInit)));

  // Asking the store for the owned lists is what creates the two purchase files, with no content
  // at all rather than an empty JSON list.
  EXPECT_TRUE(DataManager::Instance().AlreadyTao().empty());
  EXPECT_TRUE(DataManager::Instance().AlreadyBody().empty());
  EXPECT_EQ(Files(""), (std::vector<std::string>{"BodyItemSave.json", "RoomSave1.json", "TaoSave.json"}));
  EXPECT_EQ(fs::file_size(SaveFile("TaoSave.json")), 0u);
  EXPECT_EQ(fs::file_size(SaveFile("BodyItemSave.json")), 0u);

  // A second start reads the existing slot and leaves it alone.
  RoomList edited = ListFromJson<RoomJsonObject>(R"([{"dressupId":7}])");
  // Writes room slot 1, so the next start has something other than the initial room to find.
  JsonManager::WriteDefualtRoom(edited);
  // The manager has to be gone, and _instance cleared, before a second one can stand for a new
  // start; the frame lets the destruction finish.
  platform::Destroy(manager->node());
  platform::Engine::Get().RunFrame();
  EXPECT_EQ(JsonManager::_instance, nullptr);
  manager = CreateManager();
  ASSERT_EQ(manager->SaveRoomJsonObject2.size(), 1u);
  EXPECT_EQ(manager->SaveRoomJsonObject2[0]->dressupId, 7);
}

TEST_F(JsonManagerTest, ReadsOfAMissingFolderFileOrEmptyFile) {
  // Every list starts with one entry, so finding it empty later proves that a failed read clears
  // what it was given.
  BodyList body{std::make_shared<BodyJsonObject>()};
  RoomList room{std::make_shared<RoomJsonObject>()};
  TaoList suits{std::make_shared<TaoJsonObject>()};
  BodyList bought{std::make_shared<BodyJsonObject>()};

  // No save folder: every read is false and empty; only the outfit read makes the folder.
  EXPECT_FALSE(JsonManager::ReadRoomItemJson(1, room));
  EXPECT_FALSE(JsonManager::ReadTaoJson(suits));
  EXPECT_FALSE(JsonManager::ReadBodyBuyItem(bought));
  EXPECT_FALSE(fs::exists(SaveDir()));
  // Comes last in this group because it creates the folder, which would spoil the check just
  // before it.
  EXPECT_FALSE(JsonManager::ReadBodyItemJson(1, body));
  EXPECT_TRUE(fs::is_directory(SaveDir()));
  EXPECT_TRUE(body.empty() && room.empty() && suits.empty() && bought.empty());
  EXPECT_TRUE(Files("").empty());

  // No file: false; the purchase files are created empty.
  EXPECT_FALSE(JsonManager::ReadBodyItemJson(2, body));
  EXPECT_FALSE(JsonManager::ReadRoomItemJson(2, room));
  EXPECT_FALSE(JsonManager::ReadTaoJson(suits));
  EXPECT_FALSE(JsonManager::ReadBodyBuyItem(bought));
  EXPECT_EQ(Files(""), (std::vector<std::string>{"BodyItemSave.json", "TaoSave.json"}));

  // Empty purchase files read as empty lists and stay.
  EXPECT_FALSE(JsonManager::ReadTaoJson(suits));
  EXPECT_FALSE(JsonManager::ReadBodyBuyItem(bought));
  EXPECT_EQ(Files(""), (std::vector<std::string>{"BodyItemSave.json", "TaoSave.json"}));

  // An empty slot file holds no list: read as no slot and kept aside.
  dir_.Write("data/BodyJsonSave/BodySave2.json", "");
  EXPECT_FALSE(JsonManager::ReadBodyItemJson(2, body));
  // The prefix also matches the name a damaged file is moved to; as the plain name is gone, the
  // one match is the file kept aside.
  EXPECT_EQ(Files("BodySave2.json").size(), 1u);
  EXPECT_FALSE(fs::exists(SaveFile("BodySave2.json")));
}

TEST_F(JsonManagerTest, DamagedSlotFilesAreKeptAsideAndReadAsNoSlot) {
  // One text breaks off inside a record; the other is valid JSON but no list. Both count as
  // damaged.
  const std::string damaged[] = {"[{\"dressupId\":1},{\"dress", "null"};
  for (const auto& text : damaged) {
    // Both rounds use slot 4, so the second file kept aside needs a name of its own, or it would
    // replace the first.
    dir_.Write("data/BodyJsonSave/RoomSave4.json", text);
    RoomList room{std::make_shared<RoomJsonObject>()};
    EXPECT_FALSE(JsonManager::ReadRoomItemJson(4, room));
    EXPECT_TRUE(room.empty());
  }
  // Both damaged versions are kept, neither overwritten, under names that say what they are.
  auto aside = Files("RoomSave4.json.damaged-");
  ASSERT_EQ(aside.size(), 2u);
  std::vector<std::string> contents{Slurp(SaveFile(aside[0])), Slurp(SaveFile(aside[1]))};
  // Sorted so that the check does not depend on which of the two kept files is listed first.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"[{\"dressupId\":1},{\"dress", "null"}));
  EXPECT_NE(LogText().find("RoomSave4.json"), std::string::npos);

  // Saving afterwards writes a fresh slot beside them.
  JsonManager::WriteRoomItemJson(4, RoomList{std::make_shared<RoomJsonObject>()});
  RoomList room;
  EXPECT_TRUE(JsonManager::ReadRoomItemJson(4, room));
  EXPECT_EQ(room.size(), 1u);
  // The new save and its read leave the two kept files alone.
  EXPECT_EQ(Files("RoomSave4.json.damaged-").size(), 2u);
}

// A FIFO, a link to /dev/zero or a 200 MB file in a slot's place: read as no slot at once (the big one
// from its size alone), kept aside untouched, and the next save of the slot writes a fresh file.
TEST_F(JsonManagerTest, ASlotThatIsNoFairFileIsKeptAsideUntouched) {
  using namespace testing_support;
  fs::create_directories(SaveDir());
  // Each kind gets its own slot, so exactly one kept file is expected per name.
  int slot = 2;
  for (const auto& [kind, what] : HostileKinds()) {
    const std::string name = "BodySave" + std::to_string(slot) + ".json";
    MakeHostile(SaveFile(name), kind);
    BodyList body{std::make_shared<BodyJsonObject>()};
    // Opening a FIFO that has no writer blocks, and /dev/zero has no end, so a plain read here
    // would hang the test instead of failing it.
    EXPECT_FALSE(JsonManager::ReadBodyItemJson(slot, body)) << what;
    EXPECT_TRUE(body.empty()) << what;
    auto aside = Files(name + ".damaged-");
    ASSERT_EQ(aside.size(), 1u) << what;
    // The entry under the new name is still of the same kind, which shows that it was moved and
    // not copied or emptied.
    EXPECT_TRUE(IsHostile(SaveFile(aside[0]), kind)) << what;
    EXPECT_NE(LogText().find(name), std::string::npos) << what;
    JsonManager::WriteBodyItemJson(slot, BodyList{std::make_shared<BodyJsonObject>()});
    EXPECT_TRUE(JsonManager::ReadBodyItemJson(slot, body)) << what;
    EXPECT_EQ(body.size(), 1u) << what;
    ++slot;
  }
}

TEST_F(JsonManagerTest, ADamagedRoomSlotOneIsRebuiltFromTheInitialRoomAtStart) {
  // The start reads the slot, finds it damaged and moves it aside, then carries on as on a first
  // run.
  dir_.Write("data/BodyJsonSave/RoomSave1.json", "{\"half");
  CreateManager();
  EXPECT_EQ(Slurp(SaveFile("RoomSave1.json")), ToJsonList(ListFromJson<RoomJsonObject>(kRoomInit)));
  ASSERT_EQ(Files("RoomSave1.json.damaged-").size(), 1u);
  EXPECT_EQ(Slurp(SaveFile(Files("RoomSave1.json.damaged-")[0])), "{\"half");
}

TEST_F(JsonManagerTest, ADamagedPurchaseFileIsKeptAsideAndItsWholeRecordsCarryOver) {
  // Cut off after one whole suit; an item file whose only record does not read.
  dir_.Write("data/BodyJsonSave/TaoSave.json", "[{\"packageId\":3},{\"packageId\":4,\"group\":{\"item");
  dir_.Write("data/BodyJsonSave/BodyItemSave.json", "[{\"dressupID\":\"x\"}]");
  auto& store = DataManager::Instance();
  // Reading the list rescues the whole records: suit 3 is complete and stays, suit 4 breaks off
  // inside its group and is dropped.
  ASSERT_EQ(store.AlreadyTao().size(), 1u);
  EXPECT_EQ(store.AlreadyTao()[0]->packageId, 3);
  EXPECT_TRUE(store.AlreadyBody().empty());
  EXPECT_EQ(Files("TaoSave.json.damaged-").size(), 1u);
  EXPECT_EQ(Files("BodyItemSave.json.damaged-").size(), 1u);
  // No item record could be rescued, so the new file is left with no content, as on a first run.
  EXPECT_EQ(fs::file_size(SaveFile("BodyItemSave.json")), 0u);

  auto suit = std::make_shared<TaoJsonObject>();
  suit->packageId = 9;
  JsonManager::WriteTaoJson(suit);
  // The purchase of suit 9 is added behind the rescued suit 3, so what survived the damage is
  // written back to the new file.
  EXPECT_EQ(Slurp(SaveFile("TaoSave.json")), ToJsonList(TaoList{store.AlreadyTao()[0], suit}));
  EXPECT_EQ(Slurp(SaveFile(Files("TaoSave.json.damaged-")[0])),
            "[{\"packageId\":3},{\"packageId\":4,\"group\":{\"item");
}

TEST_F(JsonManagerTest, APurchaseFileThatCannotBeReadIsKeptAsideNotReplaced) {
  // A folder where the file should be: it exists, and no read of it succeeds.
  fs::create_directories(SaveDir() + "/BodyItemSave.json/inside");
  // The name exists, so this is not the case of a purchase file still to be created; it must be
  // moved out of the way before an empty list can be used.
  EXPECT_TRUE(DataManager::Instance().AlreadyBody().empty());
  ASSERT_EQ(Files("BodyItemSave.json.damaged-").size(), 1u);
  // The inner folder came along, so the entry was moved whole.
  EXPECT_TRUE(fs::is_directory(SaveDir() + "/" + Files("BodyItemSave.json.damaged-")[0] + "/inside"));

  auto item = std::make_shared<BodyJsonObject>();
  item->dressupID = 804;
  JsonManager::WriteBodyBuyItem(item);
  // With the name free again, the purchase goes into an ordinary file under it.
  EXPECT_EQ(Slurp(SaveFile("BodyItemSave.json")), ToJsonList(BodyList{item}));
}

TEST_F(JsonManagerTest, PurchasesAppendInOrderAndReadBack) {
  auto& store = DataManager::Instance();
  ASSERT_TRUE(store.AlreadyTao().empty());
  auto first = std::make_shared<TaoJsonObject>();
  first->packageId = 4;
  auto second = std::make_shared<TaoJsonObject>();
  second->packageId = 13;
  // Gives the second suit a nested record, so the read back covers more than plain numbers.
  second->group = std::make_shared<GroupItem>();
  second->group->itemId = std::vector<std::int32_t>{101};
  // The call takes a single purchase; those made earlier must still be in the file after the
  // second call.
  JsonManager::WriteTaoJson(first);
  JsonManager::WriteTaoJson(second);
  auto item = std::make_shared<BodyJsonObject>();
  item->dressupID = 55;
  JsonManager::WriteBodyBuyItem(item);

  // Drops the lists held in memory, so everything below comes from the files.
  DataManager::ResetInstance();
  auto& fresh = DataManager::Instance();
  ASSERT_EQ(fresh.AlreadyTao().size(), 2u);
  EXPECT_EQ(fresh.AlreadyTao()[0]->packageId, 4);
  EXPECT_EQ(fresh.AlreadyTao()[1]->packageId, 13);
  EXPECT_EQ(*fresh.AlreadyTao()[1]->group->itemId, std::vector<std::int32_t>{101});
  ASSERT_EQ(fresh.AlreadyBody().size(), 1u);
  EXPECT_EQ(fresh.AlreadyBody()[0]->dressupID, 55);
  // The dot after the name leaves out TaoSave.json itself and matches just names with something
  // added.
  EXPECT_TRUE(Files("TaoSave.json.").empty());  // no temporary or damaged files left behind
}

// Reads the file at the moment the event arrives. That shows the order, which a check after the
// call could not: a listener may rely on the saved slot being complete.
struct SavedProbe {
  void OnSaved(int id) {
    ids.push_back(id);
    contentAtEvent = data_test::Slurp(path);
  }
  std::string path;
  std::vector<int> ids;
  std::string contentAtEvent;
};

TEST_F(JsonManagerTest, SavingAnOutfitReplacesItsFileThenRaisesTheSavedEvent) {
  auto hat = std::make_shared<BodyJsonObject>();
  hat->dressupID = 1401;
  hat->colorId = 5;
  SavedProbe probe{SaveFile("BodySave3.json"), {}, {}};
  EventManager::Instance().SaveBodyJsonEvent.Subscribe(&probe, &SavedProbe::OnSaved);
  // The slot already has content, so the save has to replace a file and not just create one.
  dir_.Write("data/BodyJsonSave/BodySave3.json", "[]");

  JsonManager::WriteBodyItemJson(3, BodyList{hat});
  EXPECT_EQ(probe.ids, std::vector<int>{3});
  EXPECT_EQ(probe.contentAtEvent, ToJsonList(BodyList{hat}));
  BodyList back;
  EXPECT_TRUE(JsonManager::ReadBodyItemJson(3, back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0]->colorId, 5);
  // No helper file stays beside the slot after the replacement.
  EXPECT_EQ(Files(""), std::vector<std::string>{"BodySave3.json"});
}

TEST_F(JsonManagerTest, AFailedWriteIsAnErrorAndRaisesNothing) {
  SavedProbe probe;
  // Subscribed before both failing saves, so the check at the end covers the two of them.
  EventManager::Instance().SaveRoomJsonEvent.Subscribe(&probe, &SavedProbe::OnSaved);
  // Nothing registered to save: refuse instead of writing an empty room.
  EXPECT_THROW(JsonManager::WriteRoomItemJson(2, saves::RoomToSave()), std::logic_error);
  // The refusal comes before anything touches the disk; not even the folder is made.
  EXPECT_FALSE(fs::exists(SaveDir()));

  // The save folder cannot be made (a plain file stands in its way).
  dir_.Write("data/BodyJsonSave", "not a folder");
  // The list is valid here, even though empty; it is the disk that fails, and the caller must
  // learn of it through an exception.
  EXPECT_THROW(JsonManager::WriteRoomItemJson(2, RoomList{}), SaveFileError);
  EXPECT_TRUE(probe.ids.empty());
  EXPECT_EQ(Slurp(SaveDir()), "not a folder");
}

TEST_F(JsonManagerTest, StartUpFillsTheCataloguesMakesCellsAndRebuildsTheRoom) {
  // The line ends are mixed and the ids out of order, and 899 comes between the other two; the
  // cells are expected in just this order.
  Resource("total_dressup",
           "[\n"
           "{\"dressupID\":101,\"BigEquipTypeID\":8,\"isShowStore\":1},\r\n"
           "{\"dressupID\":899,\"BigEquipTypeID\":2,\"colorR\":1},\r\n"
           "{\"dressupID\":102,\"BigEquipTypeID\":5,\"isShowStore\":0}\r\n"
           "]");
  Resource(
      "total_room",
      "[\n{\"dressupId\":1301,\"categoryId\":13,\"isShow\":1},\n{\"dressupId\":1501,\"categoryId\":15}\n]");
  Resource("total_suit", R"([{"packageId":4,"dressType":0,"group":{"itemId":[102]}},)"
                         R"({"packageId":13,"dressType":1,"group":{"itemId":[1501]}}])");
  // The owned suits are listed in the opposite order to the catalogue, and suit 4 has member 101
  // here but not there, so the calls show which list was followed.
  dir_.Write(
      "data/BodyJsonSave/TaoSave.json",
      R"([{"packageId":13,"dressType":1,"group":{"itemId":[1501]}},{"packageId":4,"group":{"itemId":[102,101]}}])");

  std::vector<std::string> calls;
  auto& h = data::ports;
  h.createBodyItem = [&](const auto& r, bool isBuy) {
    calls.push_back("body " + std::to_string(r->dressupID) + (isBuy ? " owned" : ""));
  };
  h.createRoomItem = [&](const auto& r, bool isBuy) {
    calls.push_back("room " + std::to_string(r->dressupId) + (isBuy ? " owned" : ""));
  };
  h.createSuitItem = [&](const auto& s) { calls.push_back("suit " + std::to_string(s->packageId)); };
  // This callback and the next note the frame they run in, so that the gap between them can be
  // checked.
  h.clearRoom = [&] { calls.push_back("clear " + std::to_string(platform::Time::frameCount())); };
  h.setRoomDefault = [&] { calls.push_back("default " + std::to_string(platform::Time::frameCount())); };
  h.roomChangeImage = [&](const auto& r) { calls.push_back("place " + std::to_string(r->dressupId)); };

  JsonManager* manager = CreateManager();
  platform::Engine::Get().RunFrame();
  // After one frame no cell may have been requested.
  EXPECT_TRUE(calls.empty()) << "cells before the grids have had their first frame";
  platform::Engine::Get().RunFrames(6);

  auto& store = DataManager::Instance();
  ASSERT_EQ(store.BodyJson().Count(), 3u);
  EXPECT_EQ(store.BodyJson()[899]->colorR, 1.0f);
  EXPECT_EQ(store.RoomJson().Count(), 2u);
  EXPECT_EQ(manager->bodyData.size(), 5u);
  EXPECT_EQ(manager->RoomDefualt.size(), 2u);
  // Must hold before the first ten entries are copied, or the range would run past the end.
  ASSERT_GE(calls.size(), 13u);
  const std::vector<std::string> cells(calls.begin(), calls.begin() + 10);
  // Catalogue cells come first: bodies, then rooms. Owned members follow in the order of the save
  // file: suit 13 has dressType 1 and goes to the room, then suit 4 gives 102 and 101 to the body.
  // The suit cells are last, in catalogue order.
  EXPECT_EQ(cells, (std::vector<std::string>{"body 101", "body 899", "body 102", "room 1301", "room 1501",
                                             "room 1501 owned", "body 102 owned", "body 101 owned", "suit 4",
                                             "suit 13"}));
  ASSERT_EQ(calls.size(), 14u);
  EXPECT_EQ(calls[10].rfind("clear ", 0), 0u);
  EXPECT_EQ(calls[11].rfind("default ", 0), 0u);
  // The texts before the numbers are 6 and 8 characters long. The defaults must be set in the
  // frame right after the clearing, for example frames 5 and 6.
  EXPECT_EQ(std::stol(calls[11].substr(8)), std::stol(calls[10].substr(6)) + 1) << "one frame between";
  // The pieces placed last are those of room slot 1, which this start has just created from the
  // initial room.
  EXPECT_EQ(calls[12], "place 1301");
  EXPECT_EQ(calls[13], "place 1501");
}

TEST_F(JsonManagerTest, AnOwnedSuitsDroppedMemberIsSkippedAndASuitListedTwiceCountsOnce) {
  Resource("total_dressup", "[\n{\"dressupID\":101}\n]");
  Resource("total_room", "[\n]");
  Resource("total_suit", R"([{"packageId":4}])");
  // An older save may list a suit twice, and a later catalogue may have dropped one of its members.
  dir_.Write("data/BodyJsonSave/TaoSave.json",
             R"([{"packageId":4,"group":{"itemId":[777,101]}},{"packageId":4,"group":{"itemId":[777,101]}}])");
  int suits = 0, owned = 0;
  data::ports.createSuitItem = [&](const auto&) { ++suits; };
  // Catalogue cells pass through the same port, so just the calls marked as owned are counted.
  data::ports.createBodyItem = [&](const auto&, bool isBuy) { owned += isBuy ? 1 : 0; };
  JsonManager* manager = CreateManager();
  platform::Engine::Get().RunFrames(6);
  // Suit 4 is listed twice with members 777 and 101. Without dropping the repeat, 101 would be
  // counted twice.
  EXPECT_EQ(owned, 1) << "the known member, once";
  EXPECT_EQ(suits, 1) << "the shop still fills";
  EXPECT_EQ(manager->RoomDefualt.size(), 2u) << "and room slot 1 is still read";
  const std::string log = LogText();
  const auto line = log.find("suit 4 lists items the catalogue does not have (777); skipped");
  ASSERT_NE(line, std::string::npos) << log;
  // Searches from the end of the line just found: a second report for the repeated suit would
  // mention 777 again.
  EXPECT_EQ(log.find("777", log.find('\n', line)), std::string::npos) << "one line for it: " << log;
}

}  // namespace
