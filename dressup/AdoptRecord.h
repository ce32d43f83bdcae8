// The character's fixed layers and the catalogue's shared records.
#pragma once
#include "data/BodyJsonObject.h"

namespace dressup {

// The character's fixed layers start on copies of their records, made before the catalogue is in the
// store. Once the store holds the shared record, the layer takes it, so a tint written through the layer
// is the one every cell of that item shows (its colour carried over).
void AdoptSharedRecord(const BodyJsonObjectPtr& record);

}  // namespace dressup
