/*
 * Runs the daily challenge from a tap to a stored picture. BuildChallengeCard makes two panels and
 * hands their parts to one ChallengeCard, whose Open calls Refresh to take the day from the ports
 * and show its theme. When no day is known, Update polls until one arrives or the card closes.
 * Submit judges the look worn for the day on show, pays through PayChallenge, then lets KeepLook
 * decide whether it enters the gallery. The gallery lives in gallery_, read once in Awake; files
 * are written behind it on the write queue, and FillGallery builds its cells from the memory copy.
 */
#include "dressup/ChallengeCard.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/DataManager.h"
#include "dressup/Ports.h"
#include "dressup/TryOn.h"
#include "platform/core/routines.h"
#include "platform/io/files.h"
#include "platform/io/i18n.h"
#include "platform/io/log.h"
#include "platform/io/prefs.h"
#include "platform/io/write_queue.h"
#include "platform/render/capture.h"
#include "platform/ui/translated.h"
#include "shell/screen/PlayerManager.h"
#include "shell/screen/ReturnButton.h"
#include "shell/screen/SmallTools.h"
#include "shell/ui/Kit.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"

using namespace platform;
using namespace ui_kit;

namespace dressup {

namespace {
constexpr Vec2 kCardSize{900, 1240};
constexpr Vec2 kGalleryCard{980, 1500};
// A gallery picture: her whole, small, cut from the camera drawn at kDrawScale of the reference screen
// around where she stands.
constexpr int kPictureW = 216, kPictureH = 384;
constexpr int kDrawW = 432, kDrawH = 768;
// This ties the drawing to the camera: 768 pixels at 40 a unit span 19.2 world units from top to
// bottom. If the camera's view or the drawing size changes, this must change too, or KeepLook cuts
// its window beside her.
constexpr float kDrawPixelsPerUnit = 40;  // 100 reference pixels a world unit, at 0.4
constexpr Vec2 kGalleryCell{280, 420};

using i18n::Tr;
using i18n::TrN;

// "A or B" and "A, B and C", in the language in use.
std::string Either(const std::vector<std::string>& words) {
  // No words give an empty text and one word stands alone; each further word wraps the text so
  // far, so three read "A or B or C".
  std::string text = words.empty() ? "" : words.front();
  for (std::size_t i = 1; i < words.size(); ++i)
    text = i18n::Fill(Tr("{a} or {b}"), {{"a", text}, {"b", words[i]}});
  return text;
}
std::string All(const std::vector<std::string>& words) {
  std::string text = words.empty() ? "" : words.front();
  // With three words the first pass gives "A, B" and the second, being the last, "A, B and C". The
  // same word is passed as both "last" and "next", since the two templates name it differently.
  for (std::size_t i = 1; i < words.size(); ++i)
    text = i18n::Fill(i + 1 == words.size() ? Tr("{list} and {last}") : Tr("{list}, {next}"),
                      {{"list", text}, {"last", words[i]}, {"next", words[i]}});
  return text;
}

std::string Wanted(const Theme& theme) {
  std::vector<std::string> styles, pieces;
  for (const auto& tag : theme.tags) styles.push_back(StyleWord(tag));
  for (BigEquipTypeID type : theme.wanted) pieces.push_back(Tr(KindNoun(type)));
  // A theme that asks for no particular pieces takes the shorter sentence, so no dangling "with"
  // is left at its end.
  if (pieces.empty()) return i18n::Fill(Tr("Wear something {styles}"), {{"styles", Either(styles)}});
  return i18n::Fill(Tr("Wear something {styles}, with {pieces}"),
                    {{"styles", Either(styles)}, {"pieces", All(pieces)}});
}

std::string StarsText(int stars) {
  return i18n::Fill(TrN("{n} star", "{n} stars", stars), {{"n", std::to_string(stars)}});
}

// "+40 coins" and, for five stars, ", +35 diamonds".
std::string PayText(const ChallengePay& pay) {
  std::string what =
      i18n::Fill(TrN("+{n} coin", "+{n} coins", pay.coins), {{"n", std::to_string(pay.coins)}});
  if (pay.diamonds)
    what = i18n::Fill(Tr("{coins}, {diamonds}"),
                      {{"coins", what},
                       {"diamonds", i18n::Fill(TrN("+{n} diamond", "+{n} diamonds", pay.diamonds),
                                               {{"n", std::to_string(pay.diamonds)}})}});
  return what;
}
}  // namespace

// The stored day is the guard against paying twice: an equal day returns an empty pay before
// anything is computed. The returned pay is what was really stored, so the caller can tell the
// player about it.
ChallengePay PayChallenge(const std::string& day, int stars) {
  if (Prefs::GetString(kChallengePaidDay) == day) return {};
  const ChallengePay pay = PayFor(stars);
  DataManager& store = DataManager::Instance();
  // The batch stores whole balances, not increments, so the new totals are worked out first.
  // Saturating addition keeps a nearly full balance from overflowing.
  const int coins = DataManager::SaturatingAdd(store.Coin(), pay.coins);
  const int diamonds = DataManager::SaturatingAdd(store.Diamond(), pay.diamonds);
  // The pay and the day it pays for land together: a kill in between neither pays twice nor loses it.
  PrefsBatch batch;
  batch.SetString(DataManager::BalanceKey(CoinType::Gold), DataManager::StoredBalance(coins));
  // The diamond balance is touched only when diamonds are paid, here and again after the commit;
  // the two tests must agree, or the store and the preferences would differ.
  if (pay.diamonds)
    batch.SetString(DataManager::BalanceKey(CoinType::Diamond), DataManager::StoredBalance(diamonds));
  batch.SetString(kChallengePaidDay, day);
  if (!Prefs::Commit(batch)) {
    LogError() << "the challenge's pay for " << day << " could not be stored";
    if (SmallTools::_instance)
      SmallTools::_instance->ShowToast("The prize could not be saved. Try again.", 0);
    return {};
  }
  // The store learns the new totals only after the commit succeeded, so a failed write leaves it
  // with the old balance.
  store.BalanceCommitted(CoinType::Gold, coins);
  if (pay.diamonds) store.BalanceCommitted(CoinType::Diamond, diamonds);
  if (SmallTools::_instance)
    SmallTools::_instance->ShowToast(i18n::Fill(Tr("Challenge: {pay}"), {{"pay", PayText(pay)}}), 0);
  return pay;
}

ChallengeCard* ChallengeCard::_instance = nullptr;

ChallengeCard::~ChallengeCard() {
  // Another card may have taken over the pointer in its own Awake; the test keeps this one's end
  // from clearing it.
  if (_instance == this) _instance = nullptr;
}

void ChallengeCard::Awake() {
  _instance = this;
  // From here on the memory copy leads. Reading the record again later could miss a look whose
  // write is still queued.
  gallery_ = ReadGallery();
}

void ChallengeCard::Update() {
  // Polls on every thirtieth frame, about twice a second at 60 frames a second, and only after
  // Refresh found no day.
  if (!waiting_ || (Time::frameCount() % 30) != 0) return;
  // A close action that is no longer registered means the card was shut, so polling stops. Opening
  // it again runs Refresh, which starts the wait anew if the day is still unknown.
  if (!close || !close->registered()) {
    waiting_ = false;  // closed meanwhile
    return;
  }
  // Refresh asks for the day each time it finds none, so it is held back until the port has one;
  // empty polls send no further requests.
  if (ports.challengeDay()) Refresh();
}

// Puts the card back to its unjudged state for the current day. It runs on each opening, so an
// earlier verdict and its stars are gone when the card is seen again.
void ChallengeCard::Refresh() {
  day_ = ports.challengeDay();
  verdict_.reset();
  // Five stars to win, none won yet.
  for (auto& s : stars)
    if (s) {
      s->sprite = starOff;
      s->enabled(true);
    }
  if (lineText) lineText->text("");
  if (payText) payText->text("");
  // A day text that DayNumber cannot read counts as no day at all: day_ is emptied, the button is
  // disabled and the wait begins.
  const auto number = day_ ? DayNumber(*day_) : std::nullopt;
  if (!number) {
    day_.reset();
    if (themeText) ShowTranslated(themeText, N_("Go online to see today's challenge."));
    if (wantText) wantText->text("");
    if (submit) submit->interactable = false;
    waiting_ = true;
    ports.askForDay();
    return;
  }
  waiting_ = false;
  const Theme& theme = ThemeOfDay(*number);
  if (themeText) ShowTranslated(themeText, theme.name);
  // The lambda keeps just the theme's address, as it can run after this method has returned.
  // ThemeOfDay must therefore hand out a reference to a Theme that outlasts the text.
  if (wantText) ShowComposed(wantText, [t = &theme] { return Wanted(*t); });
  if (submit) submit->interactable = true;
  if (payText) {
    // The same key that PayChallenge writes decides the line: a paid day can still be judged for
    // the gallery, but promises no more coins.
    if (Prefs::GetString(kChallengePaidDay) == *day_)
      ShowTranslated(payText, N_("Today's prize is yours. Try for a better look!"));
    else
      ShowComposed(payText, [] {
        const ChallengePay best = PayFor(5);
        return i18n::Fill(TrN("Up to {n} coin and {diamonds} diamonds today",
                              "Up to {n} coins and {diamonds} diamonds today", best.coins),
                          {{"n", std::to_string(best.coins)}, {"diamonds", std::to_string(best.diamonds)}});
      });
  }
}

void ChallengeCard::Open() {
  Refresh();
  if (fade) fade->DOPlayForward();
  if (close) close->Register();
}

void ChallengeCard::ShowVerdict(const Verdict& v, const Theme& theme) {
  // The first v.stars images are lit: with 3 stars, indexes 0 to 2 get starOn, and 3 and 4 get
  // starOff.
  for (int i = 0; i < 5; ++i)
    if (stars[i]) {
      stars[i]->enabled(true);
      stars[i]->sprite = i < v.stars ? starOn : starOff;
    }
  // The verdict is copied into the lambda because verdict_ can be reset while the line is still
  // showing; the theme is held by address, as in Refresh.
  if (lineText) ShowComposed(lineText, [v, t = &theme] { return VerdictLine(v, *t); });
}

void ChallengeCard::Submit() {
  // Works with the day the card shows rather than asking the port again, so a look handed in just
  // after the day turns is judged and paid for the theme the player was reading.
  const auto number = day_ ? DayNumber(*day_) : std::nullopt;
  if (!number) return;
  Node* character = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (!character) return;
  const Theme& theme = ThemeOfDay(*number);
  verdict_ = Judge(ReadLook(character), theme, GameJudgeData());
  ShowVerdict(*verdict_, theme);
  const ChallengePay paid = PayChallenge(*day_, verdict_->stars);
  // Both lambdas copy the star count, since the next Refresh empties verdict_.
  if (payText) {
    if (paid.coins)
      ShowComposed(payText, [stars = verdict_->stars, paid] {
        return i18n::Fill(Tr("{stars}: {pay}"), {{"stars", StarsText(stars)}, {"pay", PayText(paid)}});
      });
    else
      ShowComposed(payText, [stars = verdict_->stars] {
        return i18n::Fill(Tr("{stars}. Today's prize is already yours."), {{"stars", StarsText(stars)}});
      });
  }
  // Called whether or not anything was paid, so a better second look on the same day can still
  // replace the first in the gallery.
  KeepLook(*day_, theme, verdict_->stars);
}

// The day's best look goes into the gallery: her picture first, then the record that names it, both on
// the write queue (the record is replaced whole).
void ChallengeCard::KeepLook(const std::string& day, const Theme& theme, int starCount) {
  std::vector<std::string> dropped;
  bool kept = false;
  // The picture is named after its day, so a better look for the same day writes over the earlier
  // file.
  const GalleryEntry look{day, theme.name, starCount, day + ".png"};
  auto entries = WithLook(gallery_, look, &dropped, &kept);
  // WithLook reports through kept whether the look earned a place; if not, neither the picture nor
  // the record is touched.
  if (!kept) return;
  gallery_ = entries;
  Picture picture;
  Node* her = PlayerManager::Instance ? PlayerManager::Instance->PlayerTransform.get() : nullptr;
  if (camera && her) {
    // The window of the drawing that holds her, wherever she stands (aside for the palette, say).
    const Vec3 at = her->position() - camera->node()->position();
    // Turns her offset from the camera into drawing pixels, from the middle. Standing 2 units to
    // the right gives cx = 216 + 80 = 296 and a left edge of 296 - 108 = 188. At 5 units the edge
    // would be 308, which the clamp below brings back to 216, so the window stays inside the
    // drawing.
    const int cx = int(std::lround(kDrawW / 2.0f + at.x * kDrawPixelsPerUnit));
    const int cy = int(std::lround(kDrawH / 2.0f + at.y * kDrawPixelsPerUnit));
    const RectInt read{std::clamp(cx - kPictureW / 2, 0, kDrawW - kPictureW),
                       std::clamp(cy - kPictureH / 2, 0, kDrawH - kPictureH), kPictureW, kPictureH};
    // The canvas is switched off for the capture so that the card itself is not in the picture,
    // and switched on again only if it was on before.
    const bool shown = hideWhileDrawn && hideWhileDrawn->activeSelf();
    if (shown) hideWhileDrawn->SetActive(false);
    picture = Capture::CaptureCamera(camera.get(), kDrawW, kDrawH, read);
    if (shown) hideWhileDrawn->SetActive(true);
  }
  const std::string folder = GalleryFolder();
  Files::CreateDirectory(folder);
  // The queued task shares ownership of the picture, since this method returns before the task
  // need have run. Encoding to PNG is left to the task as well.
  auto shared = std::make_shared<const Picture>(std::move(picture));
  const std::string path = folder + "/" + look.picture;
  WriteQueue::Post([shared, path] {
    // With no camera or no character nothing was captured, and the task ends without writing a
    // file.
    if (shared->empty()) return false;
    const std::string bytes = Capture::EncodeToPNG(*shared);
    return !bytes.empty() && Files::WriteAtomic(path, bytes);
  });
  // The record's text is made now, so the task works on its own copy and a later look cannot
  // change it halfway.
  const std::string text = GalleryText(entries);
  WriteQueue::Post(
      [folder, text, dropped] {
        // Dropped pictures are deleted only after the new record is stored. If that write fails,
        // the old record stays and the pictures it names are still there.
        const bool ok = Files::WriteAtomic(folder + "/gallery.json", text);
        if (ok)
          for (const auto& name : dropped) Files::Delete(folder + "/" + name);
        return ok;
      },
      [](bool ok) {
        if (!ok && SmallTools::_instance) SmallTools::_instance->ShowToast("The look could not be kept", 0);
      });
}

// Rebuilds all the cells from gallery_ at each opening, so a look kept since the last one appears
// without further notice.
void ChallengeCard::FillGallery() {
  Node* grid = galleryGrid.get();
  if (!grid) return;
  // Destroy takes effect at the end of the frame, so the child list can be walked while its
  // members are being given up.
  for (auto& child : grid->children()) Destroy(child.get());
  if (galleryEmpty) galleryEmpty->enabled(gallery_.empty());
  for (const auto& e : gallery_) {
    Node* cell = Box(grid, "Day " + e.day, {0.5f, 0.5f}, {0, 0}, kGalleryCell);
    AddImage(cell, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCell)),
             style::kWhite, true);
    Node* pic = Box(cell, "Picture", {0.5f, 1}, {0, -10}, {kGalleryCell.x - 60, kGalleryCell.y - 120});
    Image* image = AddImage(pic, nullptr, style::kWhite);
    image->preserveAspect = true;
    image->raycastTarget = false;
    // The picture arrives later through a coroutine. The cell may have been rebuilt by then, so
    // the callback goes through a Ref and drops the sprite when the image is gone.
    StartCoroutine(PlayerManager::LoadPicture(GalleryFolder() + "/" + e.picture, kPictureW, kPictureH,
                                              [ref = Ref<Image>(image)](std::shared_ptr<Sprite> sprite) {
                                                if (Image* i = ref.get()) i->sprite = std::move(sprite);
                                              }));
    // The record keeps the theme's English name; it reads in the player's language here.
    Node* label = Box(cell, "Label", {0.5f, 0}, {0, 8}, {kGalleryCell.x - 16, 100});
    Text* name = AddText(Box(label, "Theme", {0.5f, 0.5f}, {0, 20}, {kGalleryCell.x - 16, 60}), "",
                         style::text::kTiny, style::kInk, TextAnchor::MiddleCenter, true);
    ShowTranslated(name, e.theme);
    Text* when = AddText(Box(label, "When", {0.5f, 0.5f}, {0, -30}, {kGalleryCell.x - 16, 40}), "",
                         style::text::kTiny, style::kInk, TextAnchor::MiddleCenter, true);
    // Leaves out the first five characters, the year and its dash: "2031-04-09" reads "04-09". The
    // day must have at least five characters, or substr throws.
    ShowComposed(when, [day = e.day.substr(5), stars = e.stars] { return day + " · " + StarsText(stars); });
  }
}

void ChallengeCard::OpenGallery() {
  FillGallery();
  if (galleryFade) galleryFade->DOPlayForward();
  if (galleryClose) galleryClose->Register();
}

Button* ChallengeButton(Node* panel, Vec2 pos) {
  // It rides on the item panel, moving with it as it folds.
  return IconButton(panel, {.name = "Challenge",
                            .art = "challenge",
                            .glyph = ui_art::Glyph::Sparkle,
                            .pos = pos,
                            .anchor = {1, 1}});
}

void BuildChallengeCard(Node* canvas, Button* open, Camera* camera) {
  // Without a button to open it the card would be out of reach, so nothing is built.
  if (!open) return;

  Panel p = Modal(canvas, {.name = "ChallengePanel", .cardSize = kCardSize});
  auto* card = p.root->AddComponent<ChallengeCard>();
  card->fade = p.tween;
  card->camera = camera;
  // The whole canvas, this card included, is what KeepLook switches off while it draws her.
  card->hideWhileDrawn = canvas;
  card->close = CloseAction(CloseButton(p.card)->node(), p.tween);
  Node* title = Box(p.card, "Title", {0.5f, 1}, {0, -50}, {760, 80});
  AddText(title, "Daily challenge", style::text::kHeadline, style::kInk, TextAnchor::MiddleCenter, true);
  Node* theme = Box(p.card, "Theme", {0.5f, 1}, {0, -170}, {800, 90});
  card->themeText = AddText(theme, "", style::text::kTitle, style::kPink, TextAnchor::MiddleCenter, true);
  Node* want = Box(p.card, "Wanted", {0.5f, 1}, {0, -270}, {800, 110});
  card->wantText = AddText(want, "", style::text::kBody, style::kSoftInk, TextAnchor::MiddleCenter);
  card->starOn = ui_art::Or("UI/Badge/star_on", ui_art::Disc(110, style::kButter));
  card->starOff = ui_art::Or("UI/Badge/star_off", ui_art::Disc(110, style::kCream));
  for (int i = 0; i < 5; ++i) {
    // The centres lie 150 apart around the middle: -300, -150, 0, 150 and 300.
    Node* star =
        Box(p.card, "Star" + std::to_string(i + 1), {0.5f, 0.5f}, {-300.0f + 150 * i, 130}, {130, 130});
    card->stars[i] = AddImage(star, card->starOff);
    card->stars[i]->raycastTarget = false;
    // Hidden until the first Refresh, which shows the row with no star won.
    card->stars[i]->enabled(false);
  }
  Node* line = Box(p.card, "Line", {0.5f, 0.5f}, {0, -40}, {800, 160});
  card->lineText = AddText(line, "", style::text::kLabel, style::kInk, TextAnchor::MiddleCenter, true);
  Node* pay = Box(p.card, "Pay", {0.5f, 0.5f}, {0, -180}, {800, 80});
  card->payText = AddText(pay, "", style::text::kBody, style::kSoftInk, TextAnchor::MiddleCenter);
  card->submit = PillButton(p.card, {.name = "Submit",
                                     .label = N_("Judge my look"),
                                     .pos = {-200, 200},
                                     .size = {420, 124},
                                     .anchor = {0.5f, 0},
                                     .textSize = style::text::kLabel});
  Button* gallery = PillButton(p.card, {.name = "Gallery",
                                        .label = N_("Gallery"),
                                        .tone = Tone::Lilac,
                                        .pos = {230, 200},
                                        .size = {320, 124},
                                        .anchor = {0.5f, 0},
                                        .textSize = style::text::kLabel});
  Node* hint = Box(p.card, "Hint", {0.5f, 0}, {0, 60}, {800, 70});
  AddText(hint, "Dress her for the theme, then tap to have her judged.", style::text::kSmall, style::kSoftInk,
          TextAnchor::MiddleCenter);

  Panel g = Modal(canvas, {.name = "ChallengeGallery", .cardSize = kGalleryCard, .dim = style::kDimOver});
  card->galleryFade = g.tween;
  card->galleryClose = CloseAction(CloseButton(g.card)->node(), g.tween);
  Node* gTitle = Box(g.card, "Title", {0.5f, 1}, {0, -50}, {760, 80});
  AddText(gTitle, "Challenge gallery", style::text::kHeadline, style::kInk, TextAnchor::MiddleCenter, true);
  Node* view = Fill(g.card, "View", 30, 40, 30, 160);
  AddImage(view, nullptr, style::kClear);
  Node* content = Box(view, "Content", {0.5f, 1}, {0, 0}, {kGalleryCard.x - 60, 100});
  // Three cells of 280 and two gaps of 20 take 880, which fits the content's width of 980 - 60 =
  // 920. A wider cell or a fourth column needs a wider card.
  Grid(content, {.cell = kGalleryCell, .spacing = {20, 20}, .pad = {.top = 10, .bottom = 10}, .count = 3});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  card->galleryGrid = content;
  Node* empty = Box(g.card, "Empty", {0.5f, 0.5f}, {0, 0}, {800, 200});
  card->galleryEmpty = AddText(empty, "Your best looks of each day will show here.", style::text::kBody,
                               style::kSoftInk, TextAnchor::MiddleCenter);

  Ref<ChallengeCard> ref(card);
  // The listeners hold a Ref, not a bare pointer, so a tap after the card is gone does nothing.
  open->onClick.AddListener([ref] {
    if (ref) ref->Open();
  });
  // A look with try-ons on is not hers yet: they are bought or taken off before it is judged and kept.
  card->submit->onClick.AddListener([ref] {
    // The Ref is tested again inside the callback, because the card may go away while the try-ons
    // are being settled.
    if (ref)
      SettleTryOns([ref] {
        if (ref) ref->Submit();
      });
  });
  gallery->onClick.AddListener([ref] {
    if (ref) ref->OpenGallery();
  });
}

}  // namespace dressup
