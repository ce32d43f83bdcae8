// Trying on: a locked item put on her from the purchase dialog. She wears it like a bought one, with its
// lock still on its cell, and it is never kept: not in a slot, a photo or any file. What she tries on is
// known from her layers alone (an item whose cell is still locked), so it holds however the item came on
// (the dialog, undo) and is gone with a restart, which restores only what was saved.
#pragma once
#include <functional>
#include <vector>

#include "data/BodyJsonObject.h"
#include "platform/core/scene.h"
#include "platform/io/i18n.h"

class BodySmallItem;
class Confirm;

namespace dressup {

// Whether an item of this record can be put on before it is bought (anything she wears or stands
// before; not a text style).
bool CanBeTriedOn(const BodyJsonObjectPtr& record);
// The main character shows this item now: on one of her layers, or as her backdrop.
bool WornOnHer(const BodyJsonObjectPtr& record);
// She shows this record only as a try-on: its grid cell is still locked.
bool IsTryOn(const BodyJsonObjectPtr& record);
// The cells of what she tries on now, in her layers' order, the backdrop last.
std::vector<BodySmallItem*> TryOnsWorn();

// Puts a locked cell's item on her. What it covers is remembered, so taking it off puts that back.
void PutOnTryOn(BodySmallItem* cell);
// Takes one try-on off (what it covered comes back), or all of them.
void TakeOffTryOn(BodySmallItem* cell);
void TakeOffTryOns();
// A cell's item was bought: it goes on her unless it is on already (a try-on stays on, now hers).
void PutOnBought(BodySmallItem* cell);
// Opens the purchase dialog for what she tries on (the newest), as a tap on its cell does.
void OfferTryOn();

// The look is about to leave the screen (saved into a slot, photographed). With nothing tried on, then
// runs at once. Otherwise the player is asked: "Buy" opens the purchase dialog for the first try-on
// (then does not run: the player buys and goes on from there), "Take off" takes them all off and runs
// then a frame later, once the layers are gone; the back key leaves everything as it was.
void SettleTryOns(std::function<void()> then);
// Takes the try-ons out of a list of worn records (what a save is given).
void DropTryOns(std::vector<BodyJsonObjectPtr>& outfit);

// The question asked by SettleTryOns, on the canvas (drawn over it when asked).
Confirm* BuildTryOnQuestion(platform::Node* canvas);
inline constexpr const char* kTryOnQuestionPath = "Canvas/TryOnQuestion";
inline constexpr const char* kTryOnTitle = N_("Only trying on");
inline constexpr const char* kTryOnLine =
    N_("She is trying on things you haven't bought yet. Buy them, or take them off first?");

}  // namespace dressup
