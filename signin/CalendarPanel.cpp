#include "signin/CalendarPanel.h"

#include <string>

#include "platform/io/assert.h"
#include "platform/io/i18n.h"
#include "platform/io/resources.h"
#include "platform/ui/translated.h"
#include "platform/ui/tween.h"
#include "platform/ui/ui.h"
#include "shell/screen/ReturnButton.h"
#include "shell/ui/Kit.h"
#include "shell/ui/PanelFader.h"
#include "shell/ui/UiArt.h"
#include "shell/ui/UiKit.h"
#include "signin/NetQiandao.h"
#include "signin/Ports.h"
#include "signin/QiandaoRegister.h"

using namespace platform;
using namespace ui_kit;

namespace signin {
namespace {

constexpr Vec2 kCardSize{980, 1080};
// The video icon at the bonus button's left end; its label keeps to the right of it.
constexpr float kVideoLeft = 34, kVideoSize = 96;
constexpr Vec2 kCellSize{200, 240};
constexpr Vec2 kBigCellSize{400, 240};
// Top edge of each row of cards and the centre of each card, from the card's top middle.
constexpr float kRowTop[2] = {-230, -500};
constexpr float kCellX[NetQiandao::kDays] = {-330, -110, 110, 330, -320, -100, 220};

std::shared_ptr<Sprite> Picture(const std::string& path, Color fill, Color rim) {
  return ui_art::Or(path, ui_art::RingPanel(fill, rim, style::radius::kCell, 6));
}

std::shared_ptr<Sprite> RewardIcon(bool diamonds) {
  return diamonds ? ui_art::Or("StaticImage/Diamond", ui_art::Disc(96, style::kSky))
                  : ui_art::Or("StaticImage/Gold", ui_art::Disc(96, style::kButter));
}

// One day card: child 0 holds what it pays, child 1 is the mark shown once the day is signed.
Button* DayCell(Node* card, NetQiandao* calendar, int index) {
  const bool big = index == NetQiandao::kDays - 1;
  const Vec2 size = big ? kBigCellSize : kCellSize;
  Node* cell =
      Box(card, "Day" + std::to_string(index + 1), {0.5f, 1}, {kCellX[index], kRowTop[index / 4]}, size);
  calendar->cellSprite[index] = big ? Picture("UI/Calendar/cell_big", style::kCream, style::kLilac)
                                    : Picture("UI/Calendar/cell", style::kCream, style::kLilac);
  calendar->todaySprite[index] = big ? Picture("UI/Calendar/cell_big_today", style::kCream, style::kButter)
                                     : Picture("UI/Calendar/cell_today", style::kCream, style::kButter);
  AddImage(cell, calendar->cellSprite[index]);
  auto* button = AddButton(cell);
  // Display only: keep the card's colours while it takes no taps.
  button->disabledColor = button->normalColor;
  button->interactable = false;

  Node* content = Fill(cell, "Content");
  Node* title = Box(content, "Title", {0.5f, 1}, {0, -8}, {size.x - 20, 48});
  Text* day = AddText(title, "", style::text::kBody, style::kWhite, TextAnchor::MiddleCenter, true);
  ShowComposed(day, [index] {
    return i18n::Fill(i18n::Tr("Day {day}"), {{"day", std::to_string(index + 1)}});
  });
  const int entry = NetQiandao::Award(index);
  const bool diamonds = entry <= 10;
  const int amount = diamonds ? entry * 10 : entry;
  const float iconSize = big ? 120 : 92;
  Node* icon = Box(content, "Icon", {0.5f, 0.5f}, {0, -6}, {iconSize, iconSize});
  AddImage(icon, RewardIcon(diamonds))->raycastTarget = false;
  Node* label = Box(content, "Amount", {0.5f, 0}, {0, 14}, {size.x - 20, 50});
  AddText(label, std::to_string(amount), style::text::kLabel, style::kInk, TextAnchor::MiddleCenter, true);

  Node* mark = Fill(cell, "Mark", 6, 6, 6, 6);
  // A signed day is veiled, its check over it.
  AddImage(mark, ui_art::Panel(style::kWhite, style::radius::kCell), style::WithAlpha(style::kWhite, 0.62f),
           true)
      ->raycastTarget = false;
  Node* check = Box(mark, "Check", {0.5f, 0.5f}, {0, -4}, {104, 104});
  AddImage(check, ui_art::Or("UI/Badge/check", ui_art::Disc(104, style::kMint)))->raycastTarget = false;
  mark->SetActive(false);
  return button;
}

// A pill button along the card's foot, off until the calendar knows the day; iconRoom makes room for an
// icon.
Button* FootButton(Node* card, const std::string& name, float x, Tone tone, const std::string& text,
                   float iconRoom = 0) {
  Button* button = PillButton(card, {.name = name,
                                     .label = text,
                                     .tone = tone,
                                     .pos = {x, 60},
                                     .anchor = {0.5f, 0},
                                     .textSize = style::text::kLabel,
                                     .iconRoom = iconRoom});
  button->interactable = false;
  return button;
}

}  // namespace

// Must match the names given in DayCell: day 1 is index 0 and is called Day1.
std::string DayCellPath(int day) {
  return std::string(kPanelPath) + "/Card/Day" + std::to_string(day);
}

void BuildSignInUi(Node* canvas) {
  if (!LUMORIA_ASSERT(canvas)) return;
  // Left tool column, under the shop: opens the calendar again. Made first, so the panel covers it.
  Node* open = Box(canvas, kOpenButtonPath, {0, 1}, {60, -390}, {132, 140});
  AddImage(open, ui_art::Or("UI/Icon/signin", ui_art::Disc(132, style::kPink)));
  AddButton(open);
  auto* reg = open->AddComponent<QiandaoRegister>();

  Node* panel = Fill(canvas, kPanelPath);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  AddDim(panel);
  auto* fade = panel->AddComponent<TweenAnimation>();
  fade->kind = TweenAnimation::Kind::Fade;
  fade->endValue = {1, 0, 0};
  fade->duration = kPanelSeconds;
  auto* calendar = panel->AddComponent<NetQiandao>();
  calendar->qianDao = fade;

  Node* card = Box(panel, "Card", {0.5f, 0.5f}, {0, -40}, kCardSize);
  AddImage(card, ui_art::Or("UI/Panel/cream", ui_art::Panel(style::kCream, style::radius::kCard)),
           style::kWhite, true);
  auto* fader = panel->AddComponent<PanelFader>();
  fader->card = card;
  fader->modal = true;

  // Narrow enough to stay clear of the close button in the card's corner, whatever the language.
  Node* title = Box(card, "Title", {0.5f, 1}, {0, -48}, {kCardSize.x - 2 * (style::kCloseSize.x + 40), 80});
  AddText(title, "Daily Gifts", style::text::kHeadline, style::kInk, TextAnchor::MiddleCenter, true);
  Node* sub = Box(card, "Subtitle", {0.5f, 1}, {0, -130}, {800, 56});
  AddText(sub, "Sign in each day for a gift!", style::text::kBody, style::kSoftInk);

  for (int i = 0; i < NetQiandao::kDays; ++i) calendar->signInButton[i] = DayCell(card, calendar, i);

  Node* hint = Box(card, "Hint", {0.5f, 0}, {0, 220}, {860, 60});
  calendar->hintText = AddText(hint, "Checking today's date…", style::text::kBody, style::kSoftInk);

  calendar->Signin = FootButton(card, "Signin", -215, Tone::Pink, N_("Sign in"));
  // Worded by the day: the coins its video pays (three times the day's gift, in coins).
  Button* twice = FootButton(card, "DoubleSignin", 215, Tone::Butter,
                             NetQiandao::CoinsText(NetQiandao::DoubleCoins(0)), kVideoLeft + kVideoSize);
  calendar->doubleText = twice->node()->Find("Text")->GetComponent<Text>();
  Node* video = Box(twice->node(), "Video", {0, 0.5f}, {kVideoLeft, 4}, {kVideoSize, kVideoSize});
  AddImage(video, ui_art::Or("UI/Icon/video_coin", ui_art::Disc(96, style::kSky)))->raycastTarget = false;
  auto* pulse = twice->node()->AddComponent<TweenAnimation>();
  pulse->kind = TweenAnimation::Kind::Scale;
  pulse->endValue = {1.06f, 1.06f, 1};
  pulse->duration = style::motion::kPulse;
  pulse->ease = Ease::InOutSine;
  pulse->loops = -1;
  pulse->loopType = LoopType::Yoyo;
  pulse->ambient = true;
  calendar->DoubleSignin = twice;
  Ref<NetQiandao> self(calendar);
  calendar->Signin->onClick.AddListener([self] {
    if (self) self->ToSignIn();
  });
  // Signs in; the video that pays the bonus coins is the button's own (a video button set to the coin
  // double, which the adverts put on it), asked for after this.
  twice->onClick.AddListener([self] {
    if (self && self->signInDue()) self->ToSignInDouble();
  });

  auto* back = CloseButton(card)->node()->AddComponent<ReturnButton>();
  back->doBack1 = fade;
  reg->rbButton = back;
  reg->panelTween = fade;
}

}  // namespace signin
