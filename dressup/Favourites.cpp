#include "dressup/Favourites.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "data/JsonManager.h"
#include "dressup/BodySmallItem.h"
#include "dressup/DressupTemplates.h"
#include "dressup/ScrollItem.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "shell/screen/PanelManager.h"
#include "shell/screen/SmallTools.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace dressup {

namespace favourites {
namespace {
std::vector<int>& List() {
  static std::vector<int> list;
  return list;
}
std::string Path() {
  return JsonManager::JsonSavePath() + "/" + kFile;
}
}  // namespace

// The comma goes before each id but the first: {5, -2} gives "[5,-2]" and an empty list "[]", both
// of which Parse reads back.
std::string Text(const std::vector<int>& ids) {
  std::string text = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
  return text + "]";
}

// Collects into out and moves it to ids only when the whole text has passed, so a false leaves ids
// as it was. A repeated id keeps its first place: "[3, 7, 3]" gives 3, 7. "[3,]" is refused,
// because the loop finds no digit after the comma.
bool Parse(const std::string& text, std::vector<int>& ids) {
  std::vector<int> out;
  std::size_t i = 0;
  auto space = [&] {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  };
  space();
  if (i >= text.size() || text[i] != '[') return false;
  ++i;
  space();
  if (i < text.size() && text[i] == ']') {
    ++i;
  } else {
    for (;;) {
      space();
      const std::size_t start = i;
      if (i < text.size() && text[i] == '-') ++i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
      // Item ids are 16-bit: anything longer is no id of ours.
      if (i == start || i - start > 6 || (i - start == 1 && text[start] == '-')) return false;
      // At least one digit and at most six characters get here, so stol neither throws nor
      // overflows. Six is the length of "-32768"; the range check then refuses a short but too
      // large number such as 40000.
      const long id = std::stol(text.substr(start, i - start));
      if (id < -32768 || id > 32767) return false;
      if (std::find(out.begin(), out.end(), int(id)) == out.end()) out.push_back(int(id));
      space();
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size() && text[i] == ']') {
        ++i;
        break;
      }
      return false;
    }
  }
  space();
  // Only white space may follow the closing bracket: "[1] 2" is refused as a whole.
  if (i != text.size()) return false;
  ids = std::move(out);
  return true;
}

void Load() {
  List().clear();
  const std::string path = Path();
  if (!Files::Exists(path)) return;
  std::string why;
  std::optional<std::string> text = Files::Read(path, Files::kSaveFileLimit, &why);
  if (!text || !Parse(*text, List())) {
    LogWarning() << "the favourites in " << path << " do not read" << (why.empty() ? "" : ": " + why)
                 << "; the list starts empty";
    List().clear();
  }
}

bool Has(int dressupID) {
  const auto& list = List();
  return std::find(list.begin(), list.end(), dressupID) != list.end();
}

const std::vector<int>& All() {
  return List();
}

bool Toggle(int dressupID) {
  auto& list = List();
  // Read before the list changes, since the heart below needs the earlier state.
  const bool was = Has(dressupID);
  if (was)
    std::erase(list, dressupID);
  else
    list.push_back(dressupID);
  if (BodySmallItem* cell = BodySmallItem::ForId(dressupID)) cell->SetFavourite(!was);
  // The screen is brought up to date before the write, so the mark shows even when saving fails.
  // The result tells whether the file was written, not whether the item is now marked.
  if (FavouritesPanel::_instance) FavouritesPanel::_instance->Rebuild();
  const std::string folder = JsonManager::JsonSavePath();
  const bool ok = Files::CreateDirectory(folder) && Files::WriteAtomic(Path(), Text(list));
  if (!ok) {
    LogError() << "cannot write the favourites to " << Path();
    if (SmallTools::_instance) SmallTools::_instance->ShowToast("Your favourites could not be saved", 0);
  }
  return ok;
}
}  // namespace favourites

namespace seen {
namespace {
// An ordered set holds each id once and makes Mark write them in ascending order.
std::set<int>& Ids() {
  static std::set<int> ids;
  return ids;
}
}  // namespace

// Splits the text at each '_' and skips a part that is not one to six digits, without giving up
// the rest: "12_x_7" gives 7 and 12. The length limit also keeps stoi within int.
void Load() {
  Ids().clear();
  const std::string text = Prefs::GetString(kKey);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('_', start);
    // The last id has no '_' behind it; taking the text's end here puts start past it below, which
    // ends the loop.
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    if (!part.empty() && part.size() <= 6 &&
        std::all_of(part.begin(), part.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
      Ids().insert(std::stoi(part));
    start = end + 1;
  }
}

bool Has(int dressupID) {
  return Ids().count(dressupID) != 0;
}

void Mark(int dressupID) {
  // An id already in the set returns here, so the preference is rewritten only for a new one.
  if (!Ids().insert(dressupID).second) return;
  std::string text;
  for (int id : Ids()) text += (text.empty() ? "" : "_") + std::to_string(id);
  Prefs::SetString(kKey, text);
}
}  // namespace seen

void FavouriteCell::Awake() {
  if (auto* button = node()->GetComponent<Button>())
    button->onClick.AddListener([this] {
      // A long press has already toggled the favourite when the button is released; GridMarks sets
      // this flag so that the click of that release does not also wear the item.
      if (swallowClick_) {
        swallowClick_ = false;
        return;
      }
      // Worn as its own grid would wear it (a locked one offers itself).
      if (BodySmallItem* cell = target.get()) cell->OnClickButton();
    });
}

// Runs each frame while the tab is open, so a property is written only where it differs. When the
// target is gone, the cell keeps its last look.
void FavouriteCell::Follow() {
  BodySmallItem* cell = target.get();
  if (!cell) return;
  auto show = [](Image* image, bool on) {
    if (image && image->enabled() != on) image->enabled(on);
  };
  show(lock.get(), cell->locked());
  show(worn.get(), cell->worn());
  show(heart.get(), cell->favourite());
  if (Image* f = frame.get()) {
    auto& want = cell->selected() ? selected : unselected;
    if (f->sprite != want) f->sprite = want;
  }
  // The picture is compared each time too, so one that the real cell gets later still arrives
  // here.
  if (thumb && cell->childImage && thumb->sprite != cell->childImage->sprite) thumb->sprite = cell->childImage->sprite;
}

FavouritesPanel* FavouritesPanel::_instance = nullptr;

FavouritesPanel::~FavouritesPanel() {
  // A newer panel may have registered itself already; its pointer must survive the end of the old
  // one.
  if (_instance == this) _instance = nullptr;
}

void FavouritesPanel::Awake() {
  _instance = this;
  favourites::Load();
}

bool FavouritesPanel::shown() const {
  // Being the current tab is not enough: the group starts at alpha 0 and counts as shown only
  // above one half.
  return PanelManager::Instance().currentType == kFavourites && group && group->alpha > 0.5f;
}

void FavouritesPanel::Rebuild() {
  Node* grid = content.get();
  if (!grid) return;
  std::vector<int> ids;
  // An id without a cell at present is left out of the grid but stays in the saved list.
  for (int id : favourites::All())
    if (BodySmallItem::ForId(id)) ids.push_back(id);
  if (hint) hint->SetActive(ids.empty());
  // Same ids in the same order: the cells stay. The hint is set before this, because with nothing
  // to show the first call already matches the empty built_ and goes no further.
  if (ids == built_) return;
  built_ = ids;
  std::vector<Node*> old;
  // The pointers are copied first so that the children are not walked while nodes are being
  // destroyed. Each is hidden as well, as a node can remain a child while its destruction is
  // pending.
  for (auto& child : grid->children()) old.push_back(child.get());
  for (Node* child : old) {
    child->SetActive(false);
    Destroy(child);
  }
  for (int id : ids) {
    BodySmallItem* target = BodySmallItem::ForId(id);
    Node* node = grid->AddChild("Item" + std::to_string(id));
    CellLook look = BuildCellLook(*node);
    auto* cell = node->AddComponent<FavouriteCell>();
    cell->target = target;
    cell->thumb = look.thumb;
    cell->lock = look.lock;
    cell->worn = look.worn;
    cell->heart = look.heart;
    cell->frame = node->GetComponent<Image>();
    cell->selected = look.selected;
    cell->unselected = look.unselected;
    cell->Follow();
  }
}

void FavouritesPanel::LateUpdate() {
  const bool now = PanelManager::Instance().currentType == kFavourites;
  // Opened: the cells made since the last showing (the grids fill after start) join in.
  if (now && !wasShown_) Rebuild();
  wasShown_ = now;
  if (!now || !content) return;
  for (auto& child : content->children())
    if (auto* cell = child->GetComponent<FavouriteCell>()) cell->Follow();
}

FavouritesPanel* BuildFavouritesPanel(Node* area) {
  Node* panel = Fill(area, "Panel_" + std::to_string(static_cast<int>(kFavourites)));
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  // Until the group is turned on it must not take touches meant for another tab's grid.
  group->interactable = false;
  group->blocksRaycasts = false;
  AddImage(panel, nullptr, style::kClear);  // takes the drags between cells
  Node* content = Box(panel, "Content", {0.5f, 1}, {0, 0}, {1080, 100});
  // Four cells of 220 and the side padding of 128 take 1008 of the 1080 width, which leaves 72 for
  // the three gaps.
  Grid(content, {.cell = {kCellSize, kCellSize},
                 .pad = {.left = 64, .right = 64, .top = 16, .bottom = 40},
                 .count = 4});
  auto* scroll = panel->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->horizontal = false;
  scroll->vertical = true;
  auto* item = panel->AddComponent<ScrollItem>();
  item->myEquipType = kFavourites;
  item->targetParent = content;

  // While nothing is marked: how to mark.
  Node* hint = Box(panel, "Hint", {0.5f, 0.5f}, {0, 10}, {860, 220});
  AddImage(hint, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCard)), style::kWhite,
           true)
      ->raycastTarget = false;
  Node* title = Box(hint, "Title", {0.5f, 1}, {0, -36}, {800, 70});
  AddText(title, "No favourites yet", style::text::kButton, style::kInk, TextAnchor::MiddleCenter, true);
  Node* line = Box(hint, "Line", {0.5f, 0}, {0, 36}, {800, 80});
  Text* how = AddText(line, "Press and hold an item, or right-click it, to keep it here", style::text::kBody,
                      style::kSoftInk);
  how->wrap = true;

  auto* favourites = panel->AddComponent<FavouritesPanel>();
  favourites->content = content;
  favourites->hint = hint;
  favourites->group = group;
  return favourites;
}

}  // namespace dressup
