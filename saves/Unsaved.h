// Whether the player has work that no slot holds: her look since it was last saved or put on from a
// slot, the room since it was last saved or rebuilt from a slot. Before the first of those (the
// start-up restore) nothing counts as unsaved: nothing the player made is on screen yet.
#pragma once
#include <string>

#include "platform/core/routines.h"
#include "platform/io/i18n.h"

namespace saves {

// What she wears now, and what the room holds now, as text that differs when they differ.
std::string LookSignature();
std::string RoomSignature();

// The look or the room on screen is the one a slot holds (just saved, just restored).
void MarkLookSaved();
void MarkRoomSaved();
// Marks the room once a rebuild has run to its end (and its objects have had their first frame).
platform::Routine MarkRoomAfter(platform::RoutineHandle rebuild);

bool LookUnsaved();
bool RoomUnsaved();

// Forgets both marks (a new scene).
void ForgetMarks();

// The questions asked before unsaved work would be lost, and their answers.
inline constexpr const char* kEmptySlotQuestion = N_("Start a new look here? What she wears now isn't saved.");
inline constexpr const char* kOtherRoomQuestion = N_("Open this room? Your changes to this one aren't saved.");
inline constexpr const char* kQuitQuestion = N_("Quit without saving? Your latest changes will be lost.");
inline constexpr const char* kYes = N_("Yes");
inline constexpr const char* kNo = N_("No");

}  // namespace saves
